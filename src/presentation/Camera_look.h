#pragma once
// The pilot's-eye camera: stands still, turns to follow the helicopter and zooms by changing
// the camera's field of view (mouse wheel, minus/equals keys, two-finger pinch).
//
// "CamPrefs" settings file (no folder), written by the flight scene controller:
//   camera_zoom=<float>   field of view in degrees (default 30, also for NaN), read at scene start
//   joysticks_on=<flag>   the on-screen joysticks are on (default false), read by the controller
#include <functional>
#include <string>

#include "engine/AxisReader.h"
#include "engine/Component.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

class Camera_look : public engine::Component {
public:
    // What the camera looks at: the first child of the active helicopter model, set by
    // Heli_change. While it is null the camera does nothing. It is cleared when this camera's
    // scene ends with the target in it, so it never points into a destroyed scene.
    static engine::Transform* target;

    engine::Camera* camera = nullptr;
    // The on state of the on-screen joystick toggle; pinch zoom is off while it is on.
    // Empty: the joysticks count as off.
    std::function<bool()> enableJoyStick;
    float fieldOfView = 0.0f;  // degrees
    float ZoomSpeed = 0.0002f;

    static constexpr float defaultFieldOfView = 30.0f;  // degrees, with no stored zoom
    static constexpr float minFieldOfView = 5.0f;       // degrees
    static constexpr float maxFieldOfView = 90.0f;      // degrees

    void start() override;
    void lateUpdate() override;
    void onDestroy() override;
    void zoomGesture();

private:
    const std::string wheelAxisName_{"Mouse ScrollWheel"};
    engine::AxisReader wheelAxis_;
};
