#include "app/TraceSample.h"

#include "engine/SceneManager.h"
#include "engine/Time.h"

namespace app {

bool sampleFlight(TraceSample& sample)
{
    sample.t = engine::Time::fixedTime();
    sample.scene = engine::SceneManager::activeSceneName();
    return false; // the flight scene fills the rest once it exists
}

} // namespace app
