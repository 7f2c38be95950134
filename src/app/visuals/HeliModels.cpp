/*
 * Builds a model helicopter from boxes, tubes, ellipsoids and discs, driven by a constant table of
 * dimensions and colours per model. attachHeliModel picks the table and hands it to build, which
 * creates three sibling groups under the parent: the fixed body, the main rotor and the tail rotor
 * hub. Geometry is written with the nose along +x; the choice of nose direction is applied only to
 * the transforms of those three groups. Meshes are deferred: the lambdas keep a reference to the
 * table and read it later. The returned HeliVisual gathers the rotor objects, renderers and
 * materials along with the sizes a caller needs.
 */
#include "app/visuals/HeliModels.h"

#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "app/visuals/Shapes.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/render/MeshRenderer.h"

namespace app::visuals {
namespace {

using engine::Mesh;
using glm::vec3;

// The quaternion takes w first, so this is the identity rotation.
const glm::quat noTurn(1, 0, 0, 0);

// The axis must have unit length, since angleAxis does not normalise it; the calls here pass
// coordinate axes.
glm::quat about(const vec3& axis, float degrees) { return glm::angleAxis(glm::radians(degrees), axis); }

// Dimensions (m) and colours of one model, nose along +x.
struct Design {
    // The designs below are filled by position, so a new field needs its value at the same place
    // in both tables. Neighbouring floats can shift without a compile error: bladeChord and
    // bladeRoot, for example, are both 0.055 in logo600.
    const char* name;
    // Also scales the tail case and the mast: their sizes are multiplied by length / 1.34, which
    // is 1 for Logo600 and about 0.61 for Goblin380, plus a small fixed margin.
    float length;
    // Main rotor.
    float hubHeight, rotorRadius, bladeChord, bladeRoot, blackTo;
    // Canopy, windscreen and a band along the canopy sides.
    vec3 canopyCenter, canopyRadii, screenCenter, screenRadii;
    bool band;
    // The band is a flat ellipsoid through the canopy, seen only where it sticks out. Its z radius
    // must therefore exceed the canopy's: 0.094 against 0.092 for Logo600.
    vec3 bandCenter, bandRadii;
    // Frame side plates, boom from boomFrom to boomTo (x) at height boomY.
    vec3 frameCenter, frameSize;
    // The tail lies towards -x, so boomTo is below boomFrom. boomFrom sits inside the frame to
    // hide the joint: -0.20 for Logo600, whose frame ends at -0.08 - 0.36 / 2 = -0.26.
    float boomFrom, boomTo, boomY, boomRadiusFront, boomRadiusRear;
    // Fins: upper and lower vertical fins (size, centre, sweep in degrees), horizontal stabiliser.
    vec3 finSize, finCenter;
    // The lower fin turns by half this angle in the opposite sense: -18 gives it +9.
    float finSweep;
    vec3 lowerFinSize, lowerFinCenter;
    // When false, the size and centre that follow are not read.
    bool stabiliser;
    vec3 stabiliserSize, stabiliserCenter;
    // Tail rotor hub (on the left side, +z) and radius.
    vec3 tailHub;
    float tailRadius, tailChord;
    // Skids.
    float skidY, skidZ, skidFront, skidRear, skidRadius, strutX, strutTopY, strutTopZ;
    // Colours.
    vec3 canopyColor, bandColor, screenColor, frameColor, boomColor, finColor, skidColor, headColor, bladeColor;
    vec3 discColor;
};

const Design logo600{
    "Logo600",
    1.34f,
    0.27f,
    0.675f,
    0.055f,
    0.055f,
    0.13f,
    {0.12f, 0.02f, 0.0f},
    {0.30f, 0.135f, 0.092f},
    {0.25f, 0.068f, 0.0f},
    {0.16f, 0.082f, 0.079f},
    true,
    {0.115f, -0.005f, 0.0f},
    {0.305f, 0.028f, 0.094f},
    {-0.08f, -0.01f, 0.0f},
    {0.36f, 0.17f, 0.085f},
    -0.20f,
    -0.78f,
    0.05f,
    0.020f,
    0.014f,
    {0.13f, 0.15f, 0.005f},
    {-0.80f, 0.135f, 0.0f},
    -18.0f,
    {0.07f, 0.07f, 0.005f},
    {-0.79f, -0.01f, 0.0f},
    true,
    {0.07f, 0.005f, 0.21f},
    {-0.60f, 0.05f, 0.0f},
    {-0.80f, 0.06f, 0.04f},
    0.125f,
    0.028f,
    -0.225f,
    0.12f,
    0.26f,
    -0.25f,
    0.0075f,
    0.09f,
    -0.09f,
    0.045f,
    {0.96f, 0.74f, 0.06f},
    {0.08f, 0.08f, 0.09f},
    {0.06f, 0.08f, 0.11f},
    {0.12f, 0.12f, 0.13f},
    {0.09f, 0.09f, 0.10f},
    {0.96f, 0.74f, 0.06f},
    {0.10f, 0.10f, 0.11f},
    {0.62f, 0.64f, 0.68f},
    {0.93f, 0.93f, 0.91f},
    {0.80f, 0.81f, 0.83f},
};

// The two empty braces stand in for the unused stabiliser vectors. They must stay, because without
// them the tail hub and everything after it would move into the wrong fields.
const Design goblin380{
    "Goblin380",
    0.82f,
    0.175f,
    0.425f,
    0.034f,
    0.036f,
    0.08f,
    {0.05f, 0.01f, 0.0f},
    {0.22f, 0.085f, 0.056f},
    {0.15f, 0.04f, 0.0f},
    {0.10f, 0.05f, 0.049f},
    true,
    {0.05f, 0.012f, 0.0f},
    {0.222f, 0.026f, 0.0575f},
    {-0.05f, -0.012f, 0.0f},
    {0.20f, 0.10f, 0.052f},
    -0.14f,
    -0.46f,
    0.03f,
    0.016f,
    0.011f,
    {0.10f, 0.12f, 0.004f},
    {-0.475f, 0.085f, 0.0f},
    -28.0f,
    {0.07f, 0.075f, 0.004f},
    {-0.47f, -0.02f, 0.0f},
    false,
    {},
    {},
    {-0.475f, 0.035f, 0.028f},
    0.08f,
    0.02f,
    -0.148f,
    0.075f,
    0.17f,
    -0.15f,
    0.0055f,
    0.06f,
    -0.06f,
    0.03f,
    {0.82f, 0.07f, 0.05f},
    {0.95f, 0.95f, 0.95f},
    {0.06f, 0.07f, 0.09f},
    {0.14f, 0.14f, 0.15f},
    {0.92f, 0.92f, 0.94f},
    {0.82f, 0.07f, 0.05f},
    {0.16f, 0.16f, 0.17f},
    {0.78f, 0.12f, 0.10f},
    {0.22f, 0.22f, 0.24f},
    {0.78f, 0.79f, 0.81f},
};

// Each blade spans from..to measured from the hub: 0.13 to 0.675 gives a length of 0.545 centred
// at 0.4025.
Mesh bladePair(float from, float to, float chord, float thickness)
{
    Mesh m;
    float len = to - from;
    // Two blades along +x and -x; the trailing edge a little thinner looking through a slight twist.
    m.append(Mesh::box({len, thickness, chord}), {from + len * 0.5f, 0, 0}, about({1, 0, 0}, 4.0f));
    // The opposite angle makes this blade the first one turned half a turn about y, so both have
    // the same pitch relative to their direction of rotation.
    m.append(Mesh::box({len, thickness, chord}), {-(from + len * 0.5f), 0, 0}, about({1, 0, 0}, -4.0f));
    return m;
}

// `d` must outlive the meshes, because the lambdas refer to it after this function has returned. A
// local or temporary Design would leave them with a dangling reference.
HeliVisual build(engine::Scene& scene, engine::GameObject* parent, const Design& d, const HeliModelOptions& options)
{
    HeliVisual v;
    v.name = d.name;
    v.mainRotorRadius = d.rotorRadius;
    v.tailRotorRadius = d.tailRadius;
    v.length = d.length;
    // Positive distance from the model origin down to the underside of the skids: 0.225 + 0.0075 =
    // 0.2325 for Logo600.
    v.skidDepth = -(d.skidY - d.skidRadius);
    const std::string n = d.name;
    // Nose along -x: the whole model turned half a turn about y.
    const glm::quat yaw = options.noseAlongPlusX ? noTurn : about({0, 1, 0}, 180.0f);

    // Airframe.
    v.body = scene.createObject(n + "_body", parent);
    // The rotors are not children of the body, so this turn does not reach them; each applies yaw
    // to its own position and rotation.
    v.body->transform().setLocalRotation(yaw);

    auto canopyMat = solid(d.canopyColor, 0.35f, n + "_canopy");
    auto screenMat = solid(d.screenColor, 0.9f, n + "_windscreen");
    auto frameMat = solid(d.frameColor, 0.15f, n + "_frame");
    auto boomMat = solid(d.boomColor, 0.4f, n + "_boom");
    auto finMat = solid(d.finColor, 0.3f, n + "_fins");
    auto skidMat = solid(d.skidColor, 0.2f, n + "_skids");
    // Shared by the mast, the rotor head and the tail hub.
    auto metalMat = solid(d.headColor, 0.6f, n + "_metal");

    // The meshes are made when a renderer first reads them; `d` is one of the designs above.
    addPart(
        scene, v.body, n + "_canopy",
        [&d] {
            return Mesh::ellipsoid(d.canopyRadii, 28, 16).transformed(glm::translate(glm::mat4(1.0f), d.canopyCenter));
        },
        canopyMat);
    addPart(
        scene, v.body, n + "_windscreen",
        [&d] {
            return Mesh::ellipsoid(d.screenRadii, 24, 12).transformed(glm::translate(glm::mat4(1.0f), d.screenCenter));
        },
        screenMat);
    if (d.band)
        addPart(
            scene, v.body, n + "_band",
            [&d] {
                return Mesh::ellipsoid(d.bandRadii, 28, 8).transformed(glm::translate(glm::mat4(1.0f), d.bandCenter));
            },
            solid(d.bandColor, 0.35f));

    addPart(
        scene, v.body, n + "_frame",
        [&d] {
            Mesh frame = Mesh::box(d.frameSize).transformed(glm::translate(glm::mat4(1.0f), d.frameCenter));
            // Tail case at the end of the boom.
            frame.append(Mesh::box({0.07f * d.length / 1.34f + 0.02f, 0.05f * d.length / 1.34f + 0.015f,
                                    0.04f * d.length / 1.34f + 0.01f}),
                         {d.boomTo - 0.02f, d.boomY, 0.0f});
            return frame;
        },
        frameMat);

    addPart(
        scene, v.body, n + "_boom",
        [&d] {
            Mesh boom = tube({d.boomFrom, d.boomY, 0}, {d.boomTo, d.boomY, 0}, d.boomRadiusFront, d.boomRadiusRear, 14);
            // Two boom struts from the frame's lower rear corner.
            vec3 strutFoot(d.frameCenter.x - d.frameSize.x * 0.45f, d.frameCenter.y - d.frameSize.y * 0.45f, 0.0f);
            // Where the struts meet the boom, 55 % of the way back: -0.20 - 0.58 * 0.55 = -0.519
            // for Logo600. Not the skid strut position d.strutX.
            float strutX = d.boomFrom + (d.boomTo - d.boomFrom) * 0.55f;
            for (float side : {-1.0f, 1.0f})
                boom.append(
                    tube(strutFoot + vec3(0, 0, side * d.frameSize.z * 0.45f), {strutX, d.boomY, 0}, 0.0045f, 10),
                    glm::mat4(1.0f));
            return boom;
        },
        boomMat);

    addPart(
        scene, v.body, n + "_fins",
        [&d] {
            Mesh fins;
            fins.append(Mesh::box(d.finSize), d.finCenter, about({0, 0, 1}, d.finSweep));
            fins.append(Mesh::box(d.lowerFinSize), d.lowerFinCenter, about({0, 0, 1}, -d.finSweep * 0.5f));
            if (d.stabiliser)
                fins.append(Mesh::box(d.stabiliserSize), d.stabiliserCenter);
            return fins;
        },
        finMat);

    addPart(
        scene, v.body, n + "_skids",
        [&d] {
            Mesh skids;
            // Each side gets a skid, its raised tip and two struts. The struts splay out
            // downwards: for Logo600 they run from x = 0.09, z = 0.045 at the top to x = 0.1035, z
            // = 0.12 at the skid.
            for (float side : {-1.0f, 1.0f}) {
                float z = side * d.skidZ;
                skids.append(tube({d.skidRear, d.skidY, z}, {d.skidFront, d.skidY, z}, d.skidRadius, 10),
                             glm::mat4(1.0f));
                // Upturned front end.
                float up = d.skidZ * 0.45f;
                skids.append(
                    tube({d.skidFront, d.skidY, z}, {d.skidFront + up * 0.6f, d.skidY + up, z}, d.skidRadius, 10),
                    glm::mat4(1.0f));
                for (float x : {-d.strutX, d.strutX})
                    skids.append(
                        tube({x * 1.15f, d.skidY, z}, {x, d.strutTopY, side * d.strutTopZ}, d.skidRadius * 1.1f, 10),
                        glm::mat4(1.0f));
            }
            return skids;
        },
        skidMat);

    addPart(
        scene, v.body, n + "_mast",
        [&d] {
            // Starts below the frame's top face so that no gap shows: 0.058 against 0.075 for
            // Logo600.
            Mesh mast = tube({0, d.frameCenter.y + d.frameSize.y * 0.4f, 0}, {0, d.hubHeight, 0},
                             0.011f * d.length / 1.34f + 0.002f, 12);
            mast.append(Mesh::cylinder(d.rotorRadius * 0.055f, d.rotorRadius * 0.03f, 12),
                        {0, d.hubHeight - d.rotorRadius * 0.17f, 0});  // swashplate
            return mast;
        },
        metalMat);

    // Main rotor: origin at the hub.
    v.mainRotor = scene.createObject(n + "_main_rotor", parent);
    // The blades, head and disc hang below this object, so turning it about its y axis turns them
    // together around the mast.
    v.mainRotor->transform().setLocalPosition(yaw * vec3(0, d.hubHeight, 0));
    v.mainRotor->transform().setLocalRotation(yaw);

    auto bladeMat = engine::Material::create(glm::vec4(d.bladeColor, 1.0f), true, n + "_blades");
    bladeMat->specular = 0.3f;
    v.mrotor_mat1 = engine::Material::create(glm::vec4(0.04f, 0.04f, 0.045f, 1.0f), true, n + "_blade_roots");
    const float thickness = d.bladeChord * 0.16f;
    v.mainBlades = addPart(
        scene, v.mainRotor, n + "_main_blades",
        [&d, thickness] { return bladePair(d.blackTo, d.rotorRadius, d.bladeChord, thickness); }, bladeMat);
    v.mainBladesRenderer = v.mainBlades->getComponent<engine::MeshRenderer>();
    // A child of the blades rather than of the rotor, so it follows their transform, but with its
    // own renderer and material: a material change through mainBladesRenderer does not reach the
    // roots. `thickness` is captured by value because the local is gone when the mesh is made.
    addPart(
        scene, v.mainBlades, n + "_blade_roots",
        [&d, thickness] { return bladePair(d.bladeRoot, d.blackTo, d.bladeChord, thickness * 1.05f); }, v.mrotor_mat1);

    addPart(
        scene, v.mainRotor, n + "_rotor_head",
        [&d] {
            Mesh head = Mesh::cylinder(d.rotorRadius * 0.035f, d.rotorRadius * 0.05f, 14);
            // Blade grips: centred at 0.55 of bladeRoot and 0.9 of it long, they end exactly at
            // bladeRoot, where the blade roots begin.
            for (float side : {-1.0f, 1.0f})
                head.append(Mesh::box({d.bladeRoot * 0.9f, d.rotorRadius * 0.026f, d.bladeChord * 0.55f}),
                            {side * d.bladeRoot * 0.55f, 0, 0});
            head.append(Mesh::cylinder(d.rotorRadius * 0.018f, d.rotorRadius * 0.03f, 10),
                        {0, d.rotorRadius * 0.035f, 0});
            return head;
        },
        metalMat);

    // The disc starts with alpha 0. Its material goes back to the caller, who can raise the alpha
    // without touching the geometry.
    v.mainDiscMaterial = engine::Material::create(glm::vec4(d.discColor, 0.0f), true, n + "_main_disc");
    addPart(
        scene, v.mainRotor, n + "_main_disc", [&d] { return Mesh::disc(d.rotorRadius, 48); }, v.mainDiscMaterial,
        false);

    // Tail rotor: the hub's x axis is the tail rotor shaft, pointing to the left side (+z).
    v.tailRotorHub = scene.createObject(n + "_tail_rotor_hub", parent);
    v.tailRotorHub->transform().setLocalPosition(yaw * d.tailHub);
    // A turn of -90 degrees about y takes the local x axis to the model's +z; yaw then turns it
    // with the rest of the model.
    v.tailRotorHub->transform().setLocalRotation(yaw * about({0, 1, 0}, -90.0f));
    addPart(
        scene, v.tailRotorHub, n + "_tail_hub",
        [&d] {
            Mesh hub = Mesh::cylinder(d.tailRadius * 0.1f, d.tailChord * 1.2f, 10)
                           .transformed(glm::mat4_cast(about({0, 0, 1}, 90.0f)));
            // Local x is the model's z here, so going back by tailHub.z brings the shaft to the
            // centre plane of the boom.
            hub.append(tube({0, 0, 0}, {-d.tailHub.z, 0, 0}, d.tailRadius * 0.035f, 8), glm::mat4(1.0f));  // shaft
            return hub;
        },
        metalMat);

    // The hub holds the fixed orientation and the rotor is a separate child, so spinning it about
    // its local x leaves the shaft direction alone. The hub mesh stays still, while the blades and
    // disc turn.
    v.tailRotor = scene.createObject(n + "_tail_rotor", v.tailRotorHub);
    auto tailMat = engine::Material::create(glm::vec4(d.bladeColor, 1.0f), true, n + "_tail_blades");
    v.tailRotorRenderer = v.tailRotor->addComponent<engine::MeshRenderer>(
        engine::LazyMesh::deferred([&d] {
            // Blades in the hub's y-z plane, along +y and -y.
            float from = d.tailRadius * 0.16f, len = d.tailRadius - from, t = d.tailChord * 0.18f;
            Mesh blades;
            // For Logo600 the blade runs from 0.02 to 0.125, centred at 0.0725. The x offset of
            // 0.3 chords is repeated for the tail disc, which keeps the disc in the plane of the
            // blades.
            blades.append(Mesh::box({t, len, d.tailChord}), {d.tailChord * 0.3f, from + len * 0.5f, 0});
            blades.append(Mesh::box({t, len, d.tailChord}), {d.tailChord * 0.3f, -(from + len * 0.5f), 0});
            return blades;
        }),
        tailMat);
    v.tailDiscMaterial = engine::Material::create(glm::vec4(d.discColor, 0.0f), true, n + "_tail_disc");
    addPart(
        scene, v.tailRotor, n + "_tail_disc",
        [&d] {
            return Mesh::disc(d.tailRadius, 32)
                .transformed(glm::translate(glm::mat4(1.0f), {d.tailChord * 0.3f, 0, 0}) *
                             glm::mat4_cast(about({0, 0, 1}, 90.0f)));
        },
        v.tailDiscMaterial, false);
    return v;
}

}  // namespace

// Any value other than Logo600 counts as Goblin380, here and in attachHeliModel, so a third model
// has to be added in both places.
const char* heliModelName(HeliModel model) { return model == HeliModel::Logo600 ? "Logo600" : "Goblin380"; }

HeliVisual attachHeliModel(engine::Scene& scene, engine::GameObject* parent, HeliModel model,
                           const HeliModelOptions& options)
{
    return build(scene, parent, model == HeliModel::Logo600 ? logo600 : goblin380, options);
}

}  // namespace app::visuals
