/*
 * Builds the helicopter models and the flying field as real scenes and measures what comes out.
 * The model test turns mesh vertices into world boxes with worldBounds and compares them with the
 * rotor radii, skid depth and axes that attachHeliModel reports. The field tests change the global
 * skybox to see which scenery becomes active, and read the meshes of two equally built scenes in
 * opposite orders. That last comparison pairs renderers by index, so both scenes must be built by
 * the same sequence of calls.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "app/visuals/FlyingField.h"
#include "app/visuals/HeliModels.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"

using namespace engine;
using namespace app::visuals;

namespace {

// World bounds of every mesh under an object (itself included).
Bounds worldBounds(GameObject& root, const std::function<bool(const MeshRenderer&)>& include = nullptr)
{
    // The box starts inside out, so the first vertex replaces both corners. If no mesh is included
    // it is returned that way, with a negative size.
    Bounds b{glm::vec3(1e9f), glm::vec3(-1e9f)};
    // A std::function rather than auto, because the lambda has to call itself by name for the
    // children.
    std::function<void(GameObject&)> visit = [&](GameObject& o) {
        for (MeshRenderer* r : o.getComponents<MeshRenderer>()) {
            if (include && !include(*r))
                continue;
            glm::mat4 m = o.transform().localToWorldMatrix();
            for (const glm::vec3& p : r->mesh->positions) {
                glm::vec3 w = glm::vec3(m * glm::vec4(p, 1.0f));
                b.min = glm::min(b.min, w);
                b.max = glm::max(b.max, w);
            }
        }
        for (Transform* child : o.transform().children())
            visit(child->gameObject());
    };
    visit(root);
    return b;
}

// Every mesh renderer of the objects in creation order.
std::vector<MeshRenderer*> renderersOf(const Scene& scene)
{
    // The pointers belong to the scene's objects and are usable only while that scene lives. Equal
    // build calls give equal positions in this list.
    std::vector<MeshRenderer*> all;
    for (const auto& o : scene.objects())
        for (MeshRenderer* r : o->getComponents<MeshRenderer>())
            all.push_back(r);
    return all;
}

}  // namespace

TEST(HeliModels, SizesAxesAndRotorPartsAsTheFlightSceneExpects)
{
    struct Case {
        HeliModel model;
        bool noseAlongPlusX;
        float length, rotorDiameter;  // m, about
    };
    // The length may be off by 6 %, so 1.3 m allows about 0.08 m and 0.8 m about 0.05 m. The rotor
    // diameter must match to 0.01 m. Each model is tried facing both ways, and its sizes must not
    // change.
    const Case cases[] = {
        {HeliModel::Logo600, true, 1.3f, 1.35f},
        {HeliModel::Logo600, false, 1.3f, 1.35f},
        {HeliModel::Goblin380, true, 0.8f, 0.85f},
        {HeliModel::Goblin380, false, 0.8f, 0.85f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(heliModelName(c.model)) + (c.noseAlongPlusX ? " nose +x" : " nose -x"));
        Scene scene("models");
        GameObject* holder = scene.createObject(heliModelName(c.model));
        // The holder gets no position or rotation of its own, so the world coordinates below are
        // read as the model's coordinates, with the main shaft near x = 0.
        HeliVisual v = attachHeliModel(scene, holder, c.model, {c.noseAlongPlusX});

        // The first child is what the camera follows.
        ASSERT_GT(holder->transform().childCount(), 0);
        EXPECT_EQ(&holder->transform().getChild(0)->gameObject(), v.body);

        // Size: nose to the tail rotor's sweep along x, the skids' bottom at -skidDepth.
        Bounds all = worldBounds(*holder, [&](const MeshRenderer& r) { return r.material != v.mainDiscMaterial; });
        // Only the body's subtree is measured here. The tail rotor's reach is added from its hub
        // and radius, so the length covers the full sweep whatever angle the blades rest at.
        Bounds airframe = worldBounds(*v.body);
        float hubX = v.tailRotorHub->transform().position().x;
        // The hub enters both ends because the tail may be at either. With the nose along +x the
        // minimum comes from hubX minus the radius and the maximum from the nose; facing -x the
        // two swap.
        float length =
            std::max(airframe.max.x, hubX + v.tailRotorRadius) - std::min(airframe.min.x, hubX - v.tailRotorRadius);
        EXPECT_NEAR(length, c.length, c.length * 0.06f);
        EXPECT_NEAR(all.min.y, -v.skidDepth, 1e-3f);
        EXPECT_NEAR(2.0f * v.mainRotorRadius, c.rotorDiameter, 0.01f);
        // The opposite filter to the one above: only the disc's mesh counts, so the blades cannot
        // make up for a disc of the wrong size.
        Bounds disc =
            worldBounds(*v.mainRotor, [&](const MeshRenderer& r) { return r.material == v.mainDiscMaterial; });
        EXPECT_NEAR(disc.size().x, c.rotorDiameter, 0.01f);

        // Nose direction: the canopy lies forward of the shaft, the tail rotor behind it.
        Bounds canopy = worldBounds(*scene.findAnyWithName(v.name + "_canopy"));
        // Multiplying x by this sign makes forward positive for both directions, so one inequality
        // serves each check. The tail rotor must lie at least 0.39 m behind the shaft for a length
        // of 1.3 m, and 0.24 m for 0.8 m.
        float nose = c.noseAlongPlusX ? 1.0f : -1.0f;
        EXPECT_GT(canopy.center().x * nose, 0.0f);
        EXPECT_LT(v.tailRotor->transform().position().x * nose, -0.3f * c.length);

        // Main rotor: hub above the airframe, blades in the plane of its own y axis.
        EXPECT_GT(v.mainRotor->transform().position().y, canopy.max.y);
        // A box less than 2 cm high but a full diameter long in x means that the blades rest level
        // and lie along the x axis.
        Bounds blades = worldBounds(*v.mainBlades);
        EXPECT_LT(blades.size().y, 0.02f);
        EXPECT_NEAR(blades.size().x, c.rotorDiameter, 0.01f);
        EXPECT_NEAR(glm::dot(v.mainRotor->transform().up(), glm::vec3(0, 1, 0)), 1.0f, 1e-5f);
        // Tail rotor: its right (x) axis is the lateral shaft, and the hub is its origin.
        EXPECT_NEAR(std::abs(glm::dot(v.tailRotor->transform().right(), glm::vec3(0, 0, 1))), 1.0f, 1e-5f);
        // The hub must be the direct parent and share the rotor's origin; otherwise a spin about
        // the rotor's own axis would swing it around the hub.
        EXPECT_EQ(v.tailRotor->transform().parent(), &v.tailRotorHub->transform());
        EXPECT_LT(glm::length(v.tailRotor->transform().position() - v.tailRotorHub->transform().position()), 1e-5f);

        // Materials the rotor effects fade.
        ASSERT_NE(v.mainBladesRenderer, nullptr);
        ASSERT_NE(v.tailRotorRenderer, nullptr);
        EXPECT_EQ(v.mainBladesRenderer, v.mainBlades->getComponent<MeshRenderer>());
        // Blades start opaque and the discs below start invisible, yet all are flagged
        // transparent, so a change of alpha alone can fade one into the other.
        for (const auto& m : {v.mainBladesRenderer->material, v.mrotor_mat1, v.tailRotorRenderer->material})
            EXPECT_TRUE(m->transparent && m->color.a == 1.0f);
        // Separate material objects let the main and tail rotors fade independently; a shared one
        // would change both at once.
        EXPECT_NE(v.tailRotorRenderer->material, v.mainBladesRenderer->material);
        EXPECT_LT(v.mrotor_mat1->color.r + v.mrotor_mat1->color.g + v.mrotor_mat1->color.b, 0.2f);
        for (const auto& m : {v.mainDiscMaterial, v.tailDiscMaterial})
            EXPECT_TRUE(m->transparent && m->color.a == 0.0f);
        EXPECT_NE(v.mainDiscMaterial, v.tailDiscMaterial);
    }
}

TEST(FlyingField, TheCurrentSkyChoosesTheSceneryAndPilotView)
{
    Scene scene("field");
    Fields fields = buildFields(scene);
    auto* pick = fields.root->getComponent<FieldSceneryBySky>();
    ASSERT_NE(pick, nullptr);
    ASSERT_NE(fields.sky1, fields.sky2);
    struct Case {
        std::shared_ptr<SkyMaterial> sky;
        bool second;
    };
    // Starting with the second sky makes the step to the first a real switch. A null skybox must
    // also give the first scenery.
    for (const Case& c : {Case{fields.sky2, true}, Case{fields.sky1, false}, Case{nullptr, false}}) {
        RenderSettings::skybox = c.sky;
        // No scene loop runs in this test, so the component is updated by hand after each change
        // of sky.
        pick->update();
        EXPECT_EQ(pick->scenery2->activeSelf(), c.second);
        EXPECT_EQ(pick->scenery1->activeSelf(), !c.second);
    }
    // The skybox is process-wide state, so it is put back before other tests can see it.
    RenderSettings::reset();

    GameObject* pilot = buildPilotCamera(scene);
    EXPECT_EQ(pilot->transform().position(), glm::vec3(0.0f, 1.7f, -10.0f));
    Camera* cam = pilot->getComponent<Camera>();
    ASSERT_NE(cam, nullptr);
    // The z of a screen point is its depth in front of the camera. The spot lies 10 m ahead and
    // 1.4 m below the eye, about 10.1 m in a straight line, so the tolerance leaves room for a
    // slight downward tilt.
    glm::vec3 spot = cam->worldToScreenPoint({0, 0.3f, 0});
    EXPECT_NEAR(spot.z, 10.0f, 0.2f);
}

TEST(FlyingField, MeshesAreMadeOnFirstReadAndDoNotDependOnTheOrderOfReading)
{
    // The scattered parts of a field share one sequence of pseudo-random numbers.
    Scene forward("forward"), backward("backward");
    for (Scene* scene : {&forward, &backward}) {
        buildFields(*scene);
        GameObject* heli = scene->createObject("heli");
        attachHeliModel(*scene, heli, HeliModel::Logo600);
        attachHeliModel(*scene, heli, HeliModel::Goblin380);
    }
    std::vector<MeshRenderer*> a = renderersOf(forward), b = renderersOf(backward);
    ASSERT_EQ(a.size(), b.size());
    // Guards the loops below against passing on nearly empty scenes.
    ASSERT_GT(a.size(), 40u);
    // built() is asked of the handle itself, while the arrow reads the mesh and makes it. This
    // check therefore has to come before any read.
    for (MeshRenderer* r : a)
        EXPECT_TRUE(!r->mesh.built() && (!r->shadowMesh || !r->shadowMesh.built()));
    // Reads one scene from last to first, and each shadow mesh before its main mesh. The
    // test-then-decrement form visits index 0 and stops without the unsigned counter wrapping.
    for (std::size_t i = b.size(); i-- > 0;) {
        if (b[i]->shadowMesh)
            EXPECT_FALSE(b[i]->shadowMesh->empty());
        EXPECT_FALSE(b[i]->mesh->empty());
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE(a[i]->gameObject().name());
        // The other scene is first read here, in creation order and main mesh first. Pointers to
        // the handles are paired so that a missing shadow mesh can be compared as well: both must
        // lack it, and then it is skipped.
        for (auto [x, y] : {std::pair{&a[i]->mesh, &b[i]->mesh}, std::pair{&a[i]->shadowMesh, &b[i]->shadowMesh}}) {
            ASSERT_EQ(static_cast<bool>(*x), static_cast<bool>(*y));
            if (!*x)
                continue;
            // Compared exactly, without a tolerance, since a part that drew different numbers from
            // the sequence would land elsewhere.
            EXPECT_EQ((*x)->positions, (*y)->positions);
            EXPECT_EQ((*x)->normals, (*y)->normals);
            EXPECT_EQ((*x)->colors, (*y)->colors);
            EXPECT_EQ((*x)->indices, (*y)->indices);
        }
    }
}
