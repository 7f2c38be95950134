#include "app/FlightReplay.h"

#include <cmath>
#include <string>

#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/render/RenderSettings.h"
#include "flight/Heli_physics.h"
#include "recorder/FlightRecorder.h"
#include "screens/field/FieldScene.h"

namespace app {
namespace {

bool finiteVector(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

} // namespace

ReplayResult replayFlight(const recorder::Recording& recording,
                          const std::function<void(std::size_t, const Heli_physics&)>& onStep)
{
    ReplayResult result;
    if (!recording.sameProgram()) {
        result.exact = false;
        return result;
    }
    const recorder::ProcessState own = recorder::ProcessState::capture();
    const float ownStep = engine::Time::fixedDeltaTime();
    const std::string ownLoad = engine::SceneManager::pendingLoad();
    const auto ownSky = engine::RenderSettings::skybox;
    engine::Time::setFixedDeltaTime(recording.physicsStep);

    {
        FlightControls controls;
        engine::Scene scene("Field");
        scene.beginBuilding();
        FieldSceneOptions options;
        options.record = false;
        options.replay = &recording.setup;
        options.controls = &controls;
        options.presentation = false;
        buildFieldScene(scene, options);
        scene.finishBuilding();
        scene.startPending();
        recording.start.apply();
        Heli_physics* flight = scene.findComponent<Heli_physics>();

        for (const recorder::StepRecord& recorded : recording.steps) {
            controls = recorded.controls;
            engine::Time::beginFixedStep();
            scene.fixedUpdate();
            scene.physicsStep(recording.physicsStep);
            scene.processDestroyed();
            engine::Time::endFixedStep();
            ++result.steps;
            if (onStep)
                onStep(result.steps - 1, *flight);
            const recorder::StepRecord replayed = recorder::sampleStep(*flight, recorded.controls.keys);
            const bool finite = finiteVector(replayed.position) && finiteVector(replayed.velocity);
            if (!finite || !replayed.sameState(recorded)) {
                result.exact = false;
                result.diverged = result.steps;
                break;
            }
        }
        scene.teardown();
    }

    engine::SceneManager::cancelPendingLoad();
    if (!ownLoad.empty())
        engine::SceneManager::loadScene(ownLoad);
    engine::RenderSettings::skybox = ownSky;
    engine::Time::setFixedDeltaTime(ownStep);
    own.apply();
    return result;
}

} // namespace app
