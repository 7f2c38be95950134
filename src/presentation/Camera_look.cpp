#include "presentation/Camera_look.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderPose.h"
#include "storage/LoadPrefs.h"

engine::Transform* Camera_look::target = nullptr;

void Camera_look::start()
{
    LoadPrefs prefs("CamPrefs");
    if (camera) {
        float zoom = prefs.loadFloat("camera_zoom", defaultFieldOfView);
        // The range limit cannot pull a NaN back, and the picture would stay black.
        if (std::isnan(zoom)) {
            engine::Log::warning("CamPrefs: camera_zoom is not a number; using " +
                                 std::to_string(static_cast<int>(defaultFieldOfView)));
            zoom = defaultFieldOfView;
        }
        camera->fieldOfView = zoom;
    }
    prefs.close();
    fieldOfView = camera ? camera->fieldOfView : defaultFieldOfView;
}

void Camera_look::lateUpdate()
{
    if (!target)
        return;
    // Aim at the helicopter where it is drawn this frame.
    glm::vec3 aim = engine::renderPosition(*target);
    transform().lookAt(aim, glm::vec3(0, 1, 0));
    if (camera)
        camera->focusDistance = glm::length(aim - transform().position());

    zoomGesture();

    float wheel = wheelAxis_.read(wheelAxisName_);
    if (wheel > 0.0f)
        fieldOfView -= 1.0f;
    if (wheel < 0.0f)
        fieldOfView += 1.0f;

    if (fieldOfView > maxFieldOfView)
        fieldOfView = maxFieldOfView;
    else if (fieldOfView < minFieldOfView)
        fieldOfView = minFieldOfView;

    // After the limit: a held key can take the view half a degree past it for one frame.
    if (engine::Input::getKey(engine::KeyCode::Minus))
        fieldOfView += 0.5f;
    if (engine::Input::getKey(engine::KeyCode::Equals))
        fieldOfView -= 0.5f;

    if (camera)
        camera->fieldOfView = fieldOfView;
}

void Camera_look::onDestroy()
{
    if (target && &target->gameObject().scene() == &gameObject().scene())
        target = nullptr;
}

void Camera_look::zoomGesture()
{
    if (engine::Input::touchCount() != 2)
        return;
    if (enableJoyStick && enableJoyStick())
        return;
    engine::Touch zero = engine::Input::getTouch(0);
    engine::Touch one = engine::Input::getTouch(1);
    glm::vec2 zeroPrev = zero.position - zero.deltaPosition;
    glm::vec2 onePrev = one.position - one.deltaPosition;
    float a = glm::length(zeroPrev - onePrev) - glm::length(zero.position - one.position);

    if (a > 0.0f && a < 0.02f)
        a = 0.02f;
    if (a < 0.0f && a > -0.02f)
        a = -0.02f;

    // Two separate tests: a pinch of more than 5 pixels with the view between 5 and 90
    // degrees is applied twice.
    if (fieldOfView < maxFieldOfView && a > 5.0f)
        fieldOfView += a * ZoomSpeed / 100.0f;
    if (a < 90.0f && fieldOfView > minFieldOfView)
        fieldOfView += a * ZoomSpeed / 100.0f;
}
