#pragma once
// Settings of the local advertising service, read once per process from the settings file
// "ads" in the settings folder (lines name=value):
//   gameId=<text>         game identifier the components initialise with ("helisim-local")
//   testMode=True|False   the service shows test adverts (True)
//   readyDelay=<number>   seconds of frame time from an initialisation until its side is ready (2)
//   videoLength=<number>  seconds a video advert runs (15)
//   skipAfter=<number>    seconds into a video after which it can be skipped (5)
//   placements=<mode>     "ready": placements behave normally (the default);
//                         "never_ready": neither the service nor any placement ever gets ready;
//                         "not_a_video": video placements hold content that is not a video;
//                         "fail": every video fails to show
// A missing file or name gives the default in brackets; a negative or non-finite number too.
#include <string>

namespace ads {

enum class PlacementMode { Ready, NeverReady, NotAVideo, Fail };

struct AdSettings {
    std::string gameId = "helisim-local";
    bool testMode = true;
    float readyDelay = 2.0f;    // s of frame time
    float videoLength = 15.0f;  // s
    float skipAfter = 5.0f;     // s after the video starts
    PlacementMode placements = PlacementMode::Ready;

    // Reads the "ads" settings file.
    static AdSettings load();
};

}  // namespace ads
