#pragma once
// Shows a video advert after every 300 s spent in the screens that hold it. The count is the
// process-wide `counter`, carried across screen loads by the "timer" settings file:
//   file "timer" in the settings folder, one line "counter=<number>", the seconds counted
//   toward the next video. The main menu writes 0 at its start; the flight scene writes the
//   current `counter` when it is left or restarted; this component reads it at its start
//   (default 0; a non-finite value counts as 0).
#include <string>

#include "ads/VideoAdComponent.h"

class AdsPlacement : public VideoAdComponent {
public:
    static constexpr float videoInterval = 300.0f;  // s between video requests

    // Seconds counted toward the next video, shared by every instance for the whole process.
    static inline float counter = 0.0f;

    std::string gameId;
    bool testMode = false;

    AdsPlacement();

    void start() override;
    void update() override;

    // Loads the main menu.
    void goToGAame();
};
