#include "presentation/FlightCamera.h"

#include <cmath>
#include <system_error>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "presentation/Camera_look.h"
#include "storage/LoadPrefs.h"
#include "storage/SavePrefs.h"

const char* FlightCamera::viewName(View v) { return v == View::Pilot ? "Pilot cam" : "Chase cam"; }

namespace {

constexpr const char* viewFile = "View";

}  // namespace

void FlightCamera::start()
{
    if (camera)
        pilotEye_ = camera->transform().position();
    // Read only when the pilot has chosen a view once: a flight without it reads no file.
    if (LoadPrefs::fileExists(viewFile)) {
        LoadPrefs prefs(viewFile);
        view_ = prefs.loadString("view", "pilot") == "chase" ? View::Chase : View::Pilot;
        prefs.close();
    }
    if (onViewChanged)
        onViewChanged(view_);
}

void FlightCamera::switchView()
{
    view_ = view_ == View::Pilot ? View::Chase : View::Pilot;
    SavePrefs prefs(viewFile);
    prefs.save("view", view_ == View::Chase ? "chase" : "pilot");
    prefs.close();
    if (onViewChanged)
        onViewChanged(view_);
}

void FlightCamera::lateUpdate()
{
    if (!camera)
        return;
    engine::Transform& eye = camera->transform();
    const engine::Transform* target = Camera_look::target;
    if (view_ == View::Pilot || !target || !heli) {
        if (eye.position() != pilotEye_) {
            eye.setPosition(pilotEye_);
            if (target)
                eye.lookAt(target->position());
        }
        return;
    }
    const glm::vec3 position = target->position();
    // The nose points along the body's -x.
    const glm::vec3 nose = heli->rotation() * glm::vec3(-1, 0, 0);
    glm::vec3 ahead(nose.x, 0.0f, nose.z);
    ahead = glm::length(ahead) > 1e-4f ? glm::normalize(ahead) : glm::vec3(0, 0, 1);
    const float half = glm::radians(std::clamp(camera->fieldOfView, 1.0f, 179.0f) * 0.5f);
    const float scale = std::tan(glm::radians(settings.referenceFieldOfView * 0.5f)) / std::tan(half);
    eye.setPosition(position - ahead * settings.distance * scale + glm::vec3(0, settings.height * scale, 0));
    eye.lookAt(position);
}
