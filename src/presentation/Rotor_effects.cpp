#include "presentation/Rotor_effects.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Truncate.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "flight/Heli_physics.h"
#include "rotor/CollisionDetector.h"
#include "rotor/Motor.h"

namespace {

void setColor(const std::shared_ptr<engine::Material>& material, const glm::vec3& rgb, float alpha)
{
    if (material)
        material->color = glm::vec4(rgb, alpha);
}

std::shared_ptr<engine::Material> materialOf(engine::MeshRenderer* renderer)
{
    return renderer ? renderer->material : nullptr;
}

}  // namespace

void Rotor_effects::start()
{
    rotor_rend = main_rotor ? main_rotor->getComponent<engine::MeshRenderer>() : nullptr;
    if (auto material = materialOf(rotor_rend))
        rotor_color = material->color;
    if (mrotor_disc_mat)
        mrotor_disc_color = mrotor_disc_mat->color;
}

void Rotor_effects::update()
{
    const float T = fadeThreshold;
    deltaTime = deltaTime + (engine::Time::unscaledDeltaTime() - deltaTime) * 0.1f;
    rpm = Motor::rpm_r;
    rpm_tail = rpm * 4.0f;
    const glm::vec3 blade(rotor_color);
    const glm::vec3 disc(mrotor_disc_color);

    const float s = rpm / 60.0f;
    float d;
    if (s > T) {
        setColor(mrotor_mat1, glm::vec3(0.0f), 0.2f);
        setColor(materialOf(rotor_rend), blade, 0.2f);
        d = 0.2f;
    } else {
        setColor(mrotor_mat1, glm::vec3(0.0f), 1.2f - s / T);
        setColor(materialOf(rotor_rend), blade, 1.2f - s / T);
        d = 0.2f * s / T;
    }
    setColor(mrotor_disc_mat, disc, d);

    const float st = rpm_tail / 60.0f;
    float dt;
    if (st > T) {
        setColor(materialOf(trotor_rend), blade, 0.2f);
        dt = 0.2f;
    } else {
        setColor(materialOf(trotor_rend), blade, 1.2f - st / T);
        dt = 0.2f * st / T;
    }
    setColor(trotor_disc_mat, disc, dt);

    if (CollisionDetector::crash_main_rotor)
        setColor(mrotor_disc_mat, disc, 0.0f);

    pwm = Motor::pwm;
    // The readouts are written again only when a value shown or the text itself changed.
    if (text) {
        const Readout now{engine::truncateToInt(rpm), pwm, Heli_physics::thr};
        if (text != shownText_ || now != shown_ || text->text != shownLine_) {
            text->text = ("rpm=" + std::to_string(now.rpm) + " / pwm=" + std::to_string(now.pwm) +
                          "/ THR=" + std::to_string(now.thr));
            shownText_ = text;
            shown_ = now;
            shownLine_ = text->text;
        }
    }
    if (fps_text) {
        float fps = deltaTime > 0.0f ? 1.0f / deltaTime : 0.0f;
        const std::int64_t shownFps = engine::truncateToInt(fps);
        if (fps_text != shownFpsText_ || shownFps != shownFps_ || fps_text->text != shownFpsLine_) {
            fps_text->text = ("FPS=" + std::to_string(shownFps));
            shownFpsText_ = fps_text;
            shownFps_ = shownFps;
            shownFpsLine_ = fps_text->text;
        }
    }
}
