#pragma once
// Replays a recorded flight: its recorded channels and throttle fed, step by step, through the
// flight model of a scene built like the flight scene (physics only, off screen), from the
// recorded settings and process-wide values. Each step's body state is compared bit for bit
// with the recorded one. The program's own process-wide values and physics step are put back
// afterwards, so a replay between flights changes nothing the next flight starts from.
#include <cstddef>
#include <functional>

#include "recorder/FlightRecording.h"

class Heli_physics;

namespace app {

struct ReplayResult {
    bool exact = true;         // every step equal to the recorded one
    std::size_t diverged = 0;  // 1-based step of the first difference, 0 when exact
    std::size_t steps = 0;     // steps replayed
};

// onStep(index, flight) after every replayed step (index from 0). A recording of another
// program version, or one holding values no flight starts from or is given (not finite, channels
// beyond -1..1: a damaged file), is not replayed (exact false, steps 0): show its recorded states.
ReplayResult replayFlight(const recorder::Recording& recording,
                          const std::function<void(std::size_t, const Heli_physics&)>& onStep = {});

}  // namespace app
