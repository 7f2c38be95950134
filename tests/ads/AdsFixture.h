#pragma once
// A fresh data folder, a reset advertising service and a frame loop on a bare scene.
#include <functional>

#include "ads/AdService.h"
#include "ads/AdsPlacement.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "support/TestSupport.h"

class AdsTest : public testsupport::DataDirTest {
protected:
    static constexpr float dt = 0.02f;  // s, one frame

    void SetUp() override
    {
        settings.readyDelay = 0.0f;
        settings.videoLength = 15.0f;
        settings.skipAfter = 5.0f;
        resetService();
        AdsPlacement::counter = 0.0f;
        engine::Time::reset();
    }

    void TearDown() override
    {
        engine::SceneManager::unload();
        engine::SceneManager::clearRegistry();
        ads::AdService::instance().reset({});
    }

    void resetService() { ads::AdService::instance().reset(settings); }
    ads::AdService& service() { return ads::AdService::instance(); }

    // One frame: engine time, the components' update, the service's clock, deferred destruction.
    void frame(engine::Scene& scene)
    {
        engine::Time::beginFrame(dt, dt);
        scene.update();
        service().tick(dt);
        scene.processDestroyed();
        now += dt;
    }

    // Frames until `seconds` have passed or `stop` holds after a frame; true when it held.
    bool runUntil(engine::Scene& scene, double seconds, const std::function<bool()>& stop = {})
    {
        double end = now + seconds;
        while (now + 1e-6 < end) {
            frame(scene);
            if (stop && stop())
                return true;
        }
        return false;
    }

    ads::AdSettings settings;
    double now = 0.0;  // s of frame time run so far
};
