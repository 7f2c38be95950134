#pragma once
// The two flying fields, built from simple shapes, and what stands on them:
//   field 1: a green club field at clear blue midday, sun high behind the pilot's left;
//   field 2: a dry meadow on a warm hazy evening, sun low behind the pilot's right, long shadows.
// Each has a ground some hundred metres across (grass with patches, a mown runway strip along
// x through the take-off spot at the origin, the pilot's stand at z = -10), trees, flags and a
// windsock for depth, and a distant tree line; each has its own sky (SkyMaterial), which also
// carries its sun and haze (RenderSettings::updateEnvironment applies them).
#include <memory>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/render/RenderSettings.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace app::visuals {

// Eye position of the pilot: 1.7 m above the ground, 10 m behind the take-off spot.
inline constexpr glm::vec3 pilotEyePosition{0.0f, 1.7f, -10.0f};

std::shared_ptr<engine::SkyMaterial> makeFieldSky(int field);

// One field's ground and scenery under `parent` (or at the top level); `field` is 1 or 2.
engine::GameObject* buildFieldScenery(engine::Scene& scene, int field, engine::GameObject* parent = nullptr);

// Shows the scenery of the field whose sky is the current one (RenderSettings::skybox), so
// choosing the sky chooses the field. The first field shows while the sky is neither.
class FieldSceneryBySky : public engine::Component {
public:
    std::shared_ptr<engine::SkyMaterial> sky1, sky2;
    engine::GameObject* scenery1 = nullptr;
    engine::GameObject* scenery2 = nullptr;
    void awake() override { update(); }
    void update() override;
};

struct Fields {
    engine::GameObject* root = nullptr;  // carries FieldSceneryBySky
    std::shared_ptr<engine::SkyMaterial> sky1, sky2;
};

// Both fields' scenery under one root; the current sky picks the one shown.
Fields buildFields(engine::Scene& scene, engine::GameObject* parent = nullptr);

// The sun: a Light that follows the sky's sun.
engine::GameObject* buildSun(engine::Scene& scene);

// The pilot's camera at the pilot's eye position, looking at the take-off spot.
engine::GameObject* buildPilotCamera(engine::Scene& scene, const glm::vec3& eye = pilotEyePosition);

}  // namespace app::visuals
