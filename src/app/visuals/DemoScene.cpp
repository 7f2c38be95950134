/*
 * Builds a scene that shows both fields and both helicopters in a scripted flight repeating every
 * 20 s. The builder creates the scenery, camera and models, hands them to one component and picks
 * the starting pair from the settings. Each frame that component advances its clock, swaps field
 * or helicopter when a period ends, then derives rotor speed, position and blade fading from the
 * time within the period. Camera and shadow follow the shown helicopter through static pointers,
 * which have to be reset for each new scene.
 */
#include "app/visuals/DemoScene.h"

#include <cmath>
#include <vector>

#include "app/visuals/FlyingField.h"
#include "app/visuals/HeliModels.h"
#include "engine/GameObject.h"
#include "engine/Platform.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "presentation/Camera_look.h"
#include "presentation/shadowLookAt.h"
#include "storage/LoadPrefs.h"

namespace app::visuals {
namespace {

constexpr float pi = 3.14159265f;

// Needs a filled `helis` before show() or update() runs: `heli` indexes it unchecked, and its size
// is the divisor when switching.
class DemoFlight : public engine::Component {
public:
    std::vector<HeliVisual> helis;
    std::shared_ptr<engine::SkyMaterial> sky1, sky2;
    int heli = 0;
    bool secondField = false;
    float t = 0.0f;
    float angle = 0.0f, tailAngle = 0.0f;

    void start() override { show(); }

    void show()
    {
        // Switches the body's parent, so everything below it appears or disappears together.
        for (std::size_t i = 0; i < helis.size(); ++i)
            helis[i].body->transform().parent()->gameObject().setActive(static_cast<int>(i) == heli);
        Camera_look::target = &helis[static_cast<std::size_t>(heli)].body->transform();
        shadowLookAt::obj = Camera_look::target;
        engine::RenderSettings::skybox = secondField ? sky2 : sky1;
        engine::RenderSettings::updateEnvironment();
    }

    void update() override
    {
        float dt = engine::Time::deltaTime();
        float before = t;
        t += dt;
        // Comparing whole periods before and after the step catches the boundary at any frame
        // rate. Going from 39.99 to 40.01 changes 1 to 2 here and 0 to 1 below, so field and
        // helicopter both switch. The rotors stand still from 19.5 s, so the swap happens on the
        // ground.
        if (std::floor(before / 20.0f) != std::floor(t / 20.0f)) {
            secondField = !secondField;
            if (std::floor(before / 40.0f) != std::floor(t / 40.0f))
                heli = (heli + 1) % static_cast<int>(helis.size());
            show();
        }
        const HeliVisual& v = helis[static_cast<std::size_t>(heli)];
        float phase = std::fmod(t, 20.0f);

        // Rotor speed: spool up, fly, spool down.
        float rpm = 0.0f;
        // At 2 s this gives 900 rpm; on the way down 18.25 s gives 900 again, and the max holds
        // zero from 19.5 s.
        if (phase < 4.0f)
            rpm = 1800.0f * phase / 4.0f;
        else if (phase < 17.0f)
            rpm = 1800.0f;
        else
            rpm = 1800.0f * std::max(0.0f, (19.5f - phase) / 2.5f);

        // Path: lift-off at 4 s, a circuit in front of the pilot, landing by 17 s.
        glm::vec3 pos(0.0f, v.skidDepth, 0.0f);
        float heading = 0.0f, bank = 0.0f;
        if (phase > 4.0f && phase < 17.0f) {
            float k = (phase - 4.0f) / 13.0f;  // 0..1
            // Rises over the first quarter of the flight, stays at 1, and falls over the last, so
            // take-off and landing are both eased.
            float lift = std::sin(std::min(k * 4.0f, 1.0f) * pi * 0.5f) * std::sin(std::min((1.0f - k) * 4.0f, 1.0f) * pi * 0.5f);
            // Grows to a full turn at k = 0.5 and returns to 0 at k = 1, so position and heading
            // meet the parked pose at both ends. At k = 0.25 it is pi: x is 0, z is 12 m and the
            // height 4 m above the parked one.
            float a = std::sin(k * pi) * std::sin(k * pi) * 2.0f * pi;  // one smooth loop
            pos = glm::vec3(9.0f * std::sin(a), v.skidDepth + 2.5f * lift + 1.5f * std::sin(a * 0.5f) * lift,
                            6.0f * (1.0f - std::cos(a)));
            heading = glm::degrees(a);
            bank = 18.0f * std::sin(k * pi) * lift;
        }
        engine::Transform& root = v.body->transform().parent()->gameObject().transform();
        root.setLocalPosition(pos);
        root.setLocalEulerAngles({0.0f, -heading, bank});

        // Wrapped at 360 so the float keeps its precision over a long run. At 1800 rpm a 1/60 s
        // frame adds 180 degrees.
        angle = std::fmod(angle + rpm / 60.0f * dt * 360.0f, 360.0f);
        tailAngle = std::fmod(tailAngle + rpm * 4.0f / 60.0f * dt * 360.0f, 360.0f);
        v.mainRotor->transform().setLocalEulerAngles({0.0f, angle, 0.0f});
        v.tailRotor->transform().setLocalEulerAngles({tailAngle, 0.0f, 0.0f});

        // Blades fade out and discs fade in as the rotors speed up.
        const float threshold = 7.9f;  // revolutions per second
        // At rest the blades have alpha 1.2 and the disc 0; from 7.9 revolutions per second on,
        // both have 0.2. The main rotor gets there at 474 rpm, about 1.05 s into the spool-up, the
        // tail rotor at a quarter of that. `roots` may be null.
        auto fade = [&](float revs, const std::shared_ptr<engine::Material>& blades,
                        const std::shared_ptr<engine::Material>& disc, const std::shared_ptr<engine::Material>& roots) {
            float s = std::min(revs / threshold, 1.0f);
            blades->color.a = 1.2f - s;
            if (roots)
                roots->color.a = 1.2f - s;
            disc->color.a = 0.2f * s;
        };
        fade(rpm / 60.0f, v.mainBladesRenderer->material, v.mainDiscMaterial, v.mrotor_mat1);
        fade(rpm * 4.0f / 60.0f, v.tailRotorRenderer->material, v.tailDiscMaterial, nullptr);
    }
};

void buildDemo(engine::Scene& scene)
{
    // A target left from an earlier scene points into a destroyed scene.
    Camera_look::target = nullptr;
    shadowLookAt::obj = nullptr;
    engine::Platform::quality().targetFrameRate = 60;

    Fields fields = buildFields(scene);
    buildSun(scene);
    engine::GameObject* pilot = buildPilotCamera(scene);
    auto* look = pilot->addComponent<Camera_look>();
    look->camera = pilot->getComponent<engine::Camera>();
    scene.createObject("shadow_follower")->addComponent<shadowLookAt>();

    engine::GameObject* heli = scene.createObject("Heli");
    engine::GameObject* models = scene.createObject("Helis", heli);
    auto* flight = heli->addComponent<DemoFlight>();
    flight->sky1 = fields.sky1;
    flight->sky2 = fields.sky2;
    // The order fixes the indices: 0 is Logo600 and 1 is Goblin380, which the choice from the
    // settings below relies on.
    for (HeliModel m : {HeliModel::Logo600, HeliModel::Goblin380}) {
        engine::GameObject* holder = scene.createObject(heliModelName(m), models);
        flight->helis.push_back(attachHeliModel(scene, holder, m));
    }

    LoadPrefs field("Field");
    flight->secondField = field.loadBool("field_2", false);
    // Any name other than "Goblin380" selects the first helicopter.
    flight->heli = field.loadString("heliName", "Logo600") == "Goblin380" ? 1 : 0;
    field.close();
    // Sets the camera and shadow targets while the scene is being built, so they are not left null
    // until start() repeats the call.
    flight->show();
}

} // namespace

const char* registerDemoScene()
{
    engine::SceneManager::registerScene(demoSceneName, buildDemo);
    return demoSceneName;
}

} // namespace app::visuals
