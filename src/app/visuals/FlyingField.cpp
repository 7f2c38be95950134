#include "app/visuals/FlyingField.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "app/visuals/Shapes.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "presentation/Windsock.h"

namespace app::visuals {
namespace {

using engine::Mesh;
using glm::vec3;
using glm::vec4;

constexpr float innerHalf = 150.0f;   // m, detailed ground
constexpr float outerHalf = 2500.0f;  // m, plain ground out to the haze
constexpr int treeLineSectors = 12;
constexpr int hillCount = 7;
constexpr float hillFirstDeg = -70.0f, hillStepDeg = 25.0f;  // directions of the hills from the field's centre

glm::quat about(const vec3& axis, float degrees) { return glm::angleAxis(glm::radians(degrees), axis); }
glm::mat4 at(const vec3& p) { return glm::translate(glm::mat4(1.0f), p); }

struct Look {
    unsigned seed;
    vec3 grass, grassDark, grassLight;  // ground patches
    vec3 farGround;
    vec3 stripA, stripB;  // mown stripes
    float stripHalfLength, stripNear, stripFar;
    vec3 pad, stand;
    vec3 trunk, crown;
    vec3 treeLine;
};

const Look midday{
    11u,
    {0.27f, 0.50f, 0.17f},
    {0.20f, 0.40f, 0.13f},
    {0.36f, 0.56f, 0.20f},
    {0.25f, 0.45f, 0.17f},
    {0.37f, 0.61f, 0.23f},
    {0.32f, 0.55f, 0.19f},
    45.0f,
    -5.0f,
    13.0f,
    {0.70f, 0.60f, 0.45f},
    {0.55f, 0.52f, 0.47f},
    {0.36f, 0.26f, 0.18f},
    {0.18f, 0.40f, 0.14f},
    {0.14f, 0.30f, 0.13f},
};

const Look evening{
    29u,
    {0.52f, 0.50f, 0.24f},
    {0.42f, 0.42f, 0.20f},
    {0.62f, 0.56f, 0.30f},
    {0.46f, 0.45f, 0.23f},
    {0.44f, 0.56f, 0.24f},
    {0.38f, 0.50f, 0.21f},
    40.0f,
    -4.0f,
    11.0f,
    {0.55f, 0.42f, 0.28f},
    {0.50f, 0.44f, 0.36f},
    {0.33f, 0.24f, 0.17f},
    {0.22f, 0.33f, 0.13f},
    {0.18f, 0.26f, 0.14f},
};

float smooth(float e0, float e1, float x)
{
    float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Cell edges across the detailed ground along one axis, close together near `near` (where the
// pilot stands) and further apart away from it, where a cell covers fewer pixels.
std::vector<float> groundLines(float near)
{
    std::vector<float> lines{-innerHalf};
    for (float c = -innerHalf; c < innerHalf;) {
        c = std::min(c + std::clamp(std::abs(c - near) * 0.15f, 3.0f, 18.0f), innerHalf);
        lines.push_back(c);
    }
    return lines;
}

// Adds `extra` to a sorted set of cell edges, dropping the old ones too close to a new one.
void addLines(std::vector<float>& lines, const std::vector<float>& extra)
{
    std::erase_if(lines, [&](float l) {
        return std::abs(l) < innerHalf &&
               std::any_of(extra.begin(), extra.end(), [l](float e) { return std::abs(l - e) < 1.0f; });
    });
    lines.insert(lines.end(), extra.begin(), extra.end());
    std::sort(lines.begin(), lines.end());
}

// The ground, with the mown strip's lanes (1.5 m wide along x, alternating in colour) as cells
// of it: no surface lies over another, and the lanes share the edges of the cells around them.
Mesh groundMesh(const Look& look)
{
    const float lane = 1.5f;
    const int lanes = static_cast<int>(std::round((look.stripFar - look.stripNear) / lane));
    const float stripX = look.stripHalfLength, stripZ0 = look.stripNear;
    const float stripZ1 = stripZ0 + lane * static_cast<float>(lanes);
    std::vector<float> xs = groundLines(pilotEyePosition.x), zs = groundLines(pilotEyePosition.z);
    addLines(xs, {-stripX, stripX});
    std::vector<float> laneLines;
    for (int k = 0; k <= lanes; ++k)
        laneLines.push_back(stripZ0 + lane * static_cast<float>(k));
    addLines(zs, laneLines);

    Mesh m;
    for (float z : zs)
        for (float x : xs) {
            m.positions.emplace_back(x, 0.0f, z);
            m.normals.emplace_back(0.0f, 1.0f, 0.0f);
        }
    const auto row = static_cast<std::uint32_t>(xs.size());
    Mesh strip;
    for (std::uint32_t j = 0; j + 1 < zs.size(); ++j)
        for (std::uint32_t i = 0; i + 1 < row; ++i) {
            const float x0 = xs[i], x1 = xs[i + 1], z0 = zs[j], z1 = zs[j + 1];
            if (x0 >= -stripX && x1 <= stripX && z0 >= stripZ0 && z1 <= stripZ1) {
                const int k = static_cast<int>(std::floor((z0 - stripZ0) / lane + 0.5f));
                Mesh cell = Mesh::plane(x1 - x0, z1 - z0);
                cell.tint(vec4(k % 2 ? look.stripA : look.stripB, 1.0f));
                strip.append(cell, {(x0 + x1) * 0.5f, 0.0f, (z0 + z1) * 0.5f});
                continue;
            }
            const std::uint32_t p00 = j * row + i, p10 = p00 + 1, p01 = p00 + row, p11 = p01 + 1;
            m.indices.insert(m.indices.end(), {p00, p01, p11, p00, p11, p10});
        }
    m.colors.resize(m.positions.size());
    for (std::size_t i = 0; i < m.positions.size(); ++i) {
        const vec3& p = m.positions[i];
        float big = valueNoise(p.x, p.z, 28.0f, look.seed);
        float small = valueNoise(p.x, p.z, 6.0f, look.seed + 7);
        vec3 c = glm::mix(look.grass, look.grassDark, smooth(0.55f, 0.8f, big));
        c = glm::mix(c, look.grassLight, smooth(0.6f, 0.9f, small) * 0.6f);
        // Towards the edge the grass blends into the far ground.
        float edge = smooth(innerHalf * 0.75f, innerHalf, std::max(std::abs(p.x), std::abs(p.z)));
        m.colors[i] = vec4(glm::mix(c, look.farGround, edge), 1.0f);
    }
    // Plain ground around the detailed square, in cells that grow with the distance: the haze
    // is worked out at their corners.
    const float steps[] = {-outerHalf, -1500.0f, -900.0f, -500.0f, -300.0f, -innerHalf,
                           innerHalf,  300.0f,   500.0f,  900.0f,  1500.0f, outerHalf};
    const int stepCount = static_cast<int>(std::size(steps));
    Mesh outer;
    for (int i = 0; i + 1 < stepCount; ++i)
        for (int j = 0; j + 1 < stepCount; ++j) {
            const float x0 = steps[i], x1 = steps[i + 1], z0 = steps[j], z1 = steps[j + 1];
            if (x0 >= -innerHalf && x1 <= innerHalf && z0 >= -innerHalf && z1 <= innerHalf)
                continue;
            outer.append(Mesh::plane(x1 - x0, z1 - z0), {(x0 + x1) * 0.5f, 0, (z0 + z1) * 0.5f});
        }
    outer.tint(vec4(look.farGround, 1.0f));
    m.append(outer, glm::mat4(1.0f));
    m.append(strip, glm::mat4(1.0f));
    return m;
}

// Trees as drawn, and the outlines they show the sun, which cast their shadows.
struct Trees {
    vec3 towardsSun{0, 1, 0};  // unit
    Mesh trunks, crowns;
    Mesh trunkShadows, crownShadows;
};

// Segments around a crown blob as drawn, and rings from bottom to top.
constexpr int crownSegments = 9, crownRings = 6;
constexpr int outlineSegments = 10;

// The outline of an ellipsoid seen from the sun: a flat ring through its centre, as a fan.
// Laid on the ground along the sun, it covers the ellipsoid's shadow exactly once.
Mesh sunOutline(const vec3& radii, const vec3& towardsSun)
{
    // On the unit sphere the outline is the great circle across the direction that the
    // ellipsoid's scaling turns the sun's into.
    const vec3 d = glm::normalize(towardsSun / radii);
    const vec3 e1 = glm::normalize(glm::cross(d, std::abs(d.y) < 0.9f ? vec3(0, 1, 0) : vec3(1, 0, 0)));
    const vec3 e2 = glm::cross(d, e1);
    Mesh m;
    m.positions.emplace_back(0.0f);
    for (int i = 0; i < outlineSegments; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / outlineSegments;
        m.positions.push_back(radii * (std::cos(a) * e1 + std::sin(a) * e2));
    }
    m.normals.assign(m.positions.size(), towardsSun);
    for (int i = 0; i < outlineSegments; ++i)
        m.indices.insert(m.indices.end(), {0u, static_cast<std::uint32_t>(1 + i),
                                           static_cast<std::uint32_t>(1 + (i + 1) % outlineSegments)});
    return m;
}

// The outline of a trunk from `a` (radius ra) to `b` (radius rb) seen from the sun: a flat strip.
Mesh sunOutline(const vec3& a, const vec3& b, float ra, float rb, const vec3& towardsSun)
{
    vec3 across = glm::cross(b - a, towardsSun);
    across = glm::length(across) > 1e-6f ? glm::normalize(across) : vec3(1, 0, 0);
    Mesh m;
    m.positions = {a - across * ra, a + across * ra, b + across * rb, b - across * rb};
    m.normals.assign(4, towardsSun);
    m.indices = {0, 1, 2, 0, 2, 3};
    return m;
}

// A broadleaf tree: trunk and a crown of a few blobs; both appended in world coordinates.
void addTree(Trees& trees, const vec3& base, float height, Scatter& rnd, const vec3& crownColor)
{
    float trunkH = height * 0.42f;
    float r = height * 0.045f;
    const vec3 trunkTop = base + vec3(0, trunkH + height * 0.15f, 0);
    trees.trunks.append(tube(base, trunkTop, r, r * 0.6f, 8), glm::mat4(1.0f));
    trees.trunkShadows.append(sunOutline(base, trunkTop, r, r * 0.6f, trees.towardsSun), glm::mat4(1.0f));
    float crownR = height * 0.32f;
    int blobs = 3;
    for (int b = 0; b < blobs; ++b) {
        vec3 offset(rnd.range(-0.35f, 0.35f) * crownR, trunkH + crownR * (0.8f + 0.35f * static_cast<float>(b)),
                    rnd.range(-0.35f, 0.35f) * crownR);
        float s = crownR * (1.0f - 0.18f * static_cast<float>(b));
        const vec3 radii(s * rnd.range(0.9f, 1.15f), s * 0.85f, s * rnd.range(0.9f, 1.15f));
        Mesh blob = Mesh::ellipsoid(radii, crownSegments, crownRings);
        float shade = rnd.range(0.85f, 1.12f);
        blob.tint(vec4(glm::clamp(crownColor * shade, vec3(0), vec3(1)), 1.0f));
        trees.crowns.append(blob, base + offset);
        trees.crownShadows.append(sunOutline(radii, trees.towardsSun), base + offset);
    }
}

// A poplar: a tall narrow crown.
void addPoplar(Trees& trees, const vec3& base, float height, Scatter& rnd, const vec3& crownColor)
{
    const vec3 top = base + vec3(0, height * 0.3f, 0);
    trees.trunks.append(tube(base, top, height * 0.025f, height * 0.018f, 8), glm::mat4(1.0f));
    trees.trunkShadows.append(sunOutline(base, top, height * 0.025f, height * 0.018f, trees.towardsSun),
                              glm::mat4(1.0f));
    const vec3 radii(height * 0.11f, height * 0.42f, height * 0.11f);
    Mesh crown = Mesh::ellipsoid(radii, crownSegments, crownRings + 2);
    crown.tint(vec4(glm::clamp(crownColor * rnd.range(0.85f, 1.1f), vec3(0), vec3(1)), 1.0f));
    trees.crowns.append(crown, base + vec3(0, height * 0.56f, 0));
    trees.crownShadows.append(sunOutline(radii, trees.towardsSun), base + vec3(0, height * 0.56f, 0));
}

// The mesh without the triangles lying wholly under the ground (y < 0), which the ground
// always hides: they would only be rasterised to fail the depth test.
Mesh aboveGround(const Mesh& mesh)
{
    Mesh m = mesh;
    m.indices.clear();
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const std::uint32_t* tri = &mesh.indices[t];
        if (std::max({mesh.positions[tri[0]].y, mesh.positions[tri[1]].y, mesh.positions[tri[2]].y}) >= 0.0f)
            m.indices.insert(m.indices.end(), tri, tri + 3);
    }
    // In one piece: without the vertices left unused.
    return std::move(splitMesh(m, 1, [](const vec3&) { return 0; }).front());
}

// Far blobs of forest all round, broken where `gapFrom..gapTo` (degrees) leaves the view open.
Mesh treeLineMesh(const Look& look, float radius, float depth, Scatter& rnd)
{
    Mesh m;
    for (float deg = 0.0f; deg < 360.0f; deg += rnd.range(2.5f, 4.5f)) {
        float a = glm::radians(deg);
        float r = radius + rnd.range(0.0f, depth);
        float s = rnd.range(7.0f, 13.0f);
        Mesh blob = Mesh::ellipsoid({s, s * rnd.range(0.7f, 1.2f), s}, 8, 5);
        blob.tint(vec4(look.treeLine * rnd.range(0.8f, 1.15f), 1.0f));
        m.append(blob, {r * std::sin(a), s * 0.35f, r * std::cos(a)});
    }
    return m;
}

void addFlag(engine::Scene& scene, engine::GameObject* parent, const vec3& base, float height, const vec3& color,
             const std::shared_ptr<engine::Material>& poleMat, const std::string& name)
{
    addPart(
        scene, parent, name + "_pole",
        [base, height] { return tube(base, base + vec3(0, height, 0), 0.03f, 0.02f, 8); }, poleMat);
    auto clothMat = solid(color, 0.1f, name);
    clothMat->cullBack = false;  // seen from both sides
    addPart(
        scene, parent, name + "_cloth",
        [base, height] {
            // A cloth blowing towards +x with a gentle wave.
            Mesh cloth = Mesh::plane(1.0f, 0.65f, 8, 1);
            for (auto& p : cloth.positions) {
                float u = p.x + 0.5f;  // 0 at the pole
                p = vec3(u, p.z, std::sin(u * 5.0f) * 0.06f * u);
            }
            for (auto& nrm : cloth.normals)
                nrm = vec3(0, 0, -1);
            return cloth.transformed(at(base + vec3(0.02f, height - 0.36f, 0)));
        },
        clothMat);
}

void addWindsock(engine::Scene& scene, engine::GameObject* parent, const vec3& base,
                 const std::shared_ptr<engine::Material>& poleMat)
{
    const float h = 5.0f;
    addPart(
        scene, parent, "windsock_pole", [base, h] { return tube(base, base + vec3(0, h, 0), 0.04f, 0.03f, 8); },
        poleMat);
    // Sock along +x, drooping a little, in orange and white rings.
    auto orange = solid({0.95f, 0.42f, 0.08f}, 0.1f, "windsock_orange");
    auto white = solid({0.92f, 0.92f, 0.9f}, 0.1f, "windsock_white");
    struct Sock {
        Mesh orange, white;
    };
    auto sock = std::make_shared<MadeOnce<Sock>>([base, h] {
        Mesh o, w;
        const int rings = 5;
        for (int i = 0; i < rings; ++i) {
            float r0 = 0.28f - 0.035f * static_cast<float>(i), r1 = r0 - 0.035f;
            float x0 = 0.25f * static_cast<float>(i), x1 = x0 + 0.25f;
            Mesh ring = tube({x0, -0.04f * x0 * x0, 0}, {x1, -0.04f * x1 * x1, 0}, r0, r1, 14);
            (i % 2 ? w : o).append(ring, glm::mat4(1.0f));
        }
        glm::mat4 place = at(base + vec3(0.05f, h - 0.3f, 0)) * glm::mat4_cast(about({0, 1, 0}, -25.0f));
        return Sock{o.transformed(place), w.transformed(place)};
    });
    // Each part's builder runs once, so each takes its mesh out.
    auto* sockComponent = scene.createObject("windsock", parent)->addComponent<Windsock>();
    sockComponent->height = h - 0.3f;
    sockComponent->still = {
        addPart(
            scene, parent, "windsock_orange", [sock] { return std::move(sock->get().orange); }, orange),
        addPart(
            scene, parent, "windsock_white", [sock] { return std::move(sock->get().white); }, white)};

    // The sock that moves with the wind (shown while it blows): rings hinged at their fronts.
    engine::GameObject* live = scene.createObject("windsock_live", parent);
    live->transform().setLocalPosition(base + vec3(0.05f, h - 0.3f, 0));
    live->setActive(false);
    sockComponent->live = live;
    engine::GameObject* holder = live;
    for (int i = 0; i < Windsock::ringCount; ++i) {
        const float r0 = 0.28f - 0.035f * static_cast<float>(i), r1 = r0 - 0.035f;
        engine::GameObject* ring = scene.createObject("windsock_ring" + std::to_string(i), holder);
        ring->transform().setLocalPosition(vec3(i == 0 ? 0.0f : 0.25f, 0, 0));
        addPart(
            scene, ring, "windsock_ring" + std::to_string(i) + "_mesh",
            [r0, r1] {
                return tube({0, 0, 0}, {0.25f, 0, 0}, r0, r1, 14);
            },
            i % 2 ? white : orange);
        sockComponent->rings[i] = &ring->transform();
        holder = ring;
    }
}

void addFenceRun(Mesh& posts, Mesh& rails, float z, float fromX, float toX, float step, float height)
{
    int count = std::max(1, static_cast<int>(std::round((toX - fromX) / step)));
    for (int i = 0; i <= count; ++i)
        posts.append(Mesh::box({0.08f, height, 0.08f}),
                     {fromX + (toX - fromX) * static_cast<float>(i) / static_cast<float>(count), height * 0.5f, z});
    rails.append(Mesh::box({toX - fromX, 0.03f, 0.03f}), {(fromX + toX) * 0.5f, height * 0.85f, z});
    rails.append(Mesh::box({toX - fromX, 0.03f, 0.03f}), {(fromX + toX) * 0.5f, height * 0.45f, z});
}

// A fence across the field at z, open in the middle (|x| < gap) where the pilots stand.
void addFence(Mesh& posts, Mesh& rails, float z, float halfLength, float gap, float step, float height)
{
    if (gap <= 0.0f) {
        addFenceRun(posts, rails, z, -halfLength, halfLength, step, height);
        return;
    }
    addFenceRun(posts, rails, z, -halfLength, -gap, step, height);
    addFenceRun(posts, rails, z, gap, halfLength, step, height);
}

// Gable-roofed hut with its door facing the field (-z side faces the pilot's back).
void addHut(engine::Scene& scene, engine::GameObject* parent, const vec3& base, const vec3& size, const vec3& wall,
            const vec3& roof, const std::string& name)
{
    addPart(
        scene, parent, name + "_walls",
        [base, size] { return Mesh::box(size).transformed(at(base + vec3(0, size.y * 0.5f, 0))); }, solid(wall, 0.05f));
    addPart(
        scene, parent, name + "_roof",
        [base, size] {
            Mesh r;
            float pitch = 28.0f;
            float half = size.z * 0.5f / std::cos(glm::radians(pitch)) + 0.25f;
            float rise = size.z * 0.5f * std::tan(glm::radians(pitch));
            for (float side : {-1.0f, 1.0f})
                r.append(Mesh::box({size.x + 0.5f, 0.08f, half}),
                         base + vec3(0, size.y + rise * 0.5f, side * size.z * 0.25f), about({1, 0, 0}, side * pitch));
            return r;
        },
        solid(roof, 0.1f));
    addPart(
        scene, parent, name + "_door",
        [base, size] {
            return Mesh::box({0.9f, 1.9f, 0.05f})
                .transformed(at(base + vec3(size.x * 0.2f, 0.95f, size.z * 0.5f + 0.02f)));
        },
        solid(wall * 0.45f, 0.05f));
}

void scatterTrees(Trees& trees, const Look& look, Scatter& rnd, int count, bool poplarMix)
{
    int placed = 0;
    for (int tries = 0; placed < count && tries < count * 40; ++tries) {
        vec3 p(rnd.range(-140.0f, 140.0f), 0.0f, rnd.range(-60.0f, 140.0f));
        // Keep the strip, its approaches and the pilot's surroundings clear.
        if (std::abs(p.x) < 70.0f && p.z > -35.0f && p.z < 35.0f)
            continue;
        if (std::abs(p.x) < 25.0f && p.z < 60.0f)
            continue;
        float h = rnd.range(8.0f, 15.0f);
        if (poplarMix && rnd.next() < 0.35f)
            addPoplar(trees, p, h * 1.5f, rnd, look.crown);
        else
            addTree(trees, p, h, rnd, look.crown);
        ++placed;
    }
}

// Everything the field's scatter places, in the order it draws its numbers.
struct Scattered {
    Trees trees;
    Mesh treeLine, bales, hills;
};

Scattered scatterScenery(const Look& look, bool second, const vec3& towardsSun)
{
    Scatter rnd(look.seed);
    Scattered out;
    Trees& trees = out.trees;
    trees.towardsSun = towardsSun;
    scatterTrees(trees, look, rnd, second ? 26 : 40, second);
    if (second) {
        // A windbreak of poplars across the far end of the field.
        for (float x = -110.0f; x <= 110.0f; x += rnd.range(6.0f, 9.0f))
            addPoplar(trees, {x, 0, 95.0f + rnd.range(-2.0f, 2.0f)}, rnd.range(17.0f, 23.0f), rnd, look.crown);
    }
    out.treeLine = aboveGround(treeLineMesh(look, second ? 190.0f : 230.0f, 60.0f, rnd));
    if (second) {
        // Round hay bales lying in the meadow.
        for (int i = 0; i < 9; ++i) {
            vec3 p(rnd.range(-55.0f, 55.0f), 0.65f, rnd.range(22.0f, 42.0f));
            out.bales.append(Mesh::cylinder(0.65f, 1.2f, 18), p,
                             about({0, 1, 0}, rnd.range(0, 180)) * about({1, 0, 0}, 90.0f));
        }
        // Low hills far away in the haze.
        for (int i = 0; i < hillCount; ++i) {
            float a = glm::radians(hillFirstDeg + hillStepDeg * static_cast<float>(i) + rnd.range(-6.0f, 6.0f));
            float r = rnd.range(800.0f, 1300.0f);
            out.hills.append(
                Mesh::ellipsoid({rnd.range(250.0f, 420.0f), rnd.range(60.0f, 120.0f), rnd.range(150.0f, 250.0f)}, 20,
                                8),
                {r * std::sin(a), -10.0f, r * std::cos(a)});
        }
        out.hills = aboveGround(out.hills);
    }
    return out;
}

struct Fence {
    Mesh posts, rails;
};

Fence fenceMeshes(bool second)
{
    Fence f;
    if (second) {
        addFence(f.posts, f.rails, -8.0f, 30.0f, 4.0f, 3.0f, 1.0f);
        addFence(f.posts, f.rails, 45.0f, 60.0f, 0.0f, 4.0f, 1.1f);
    } else {
        addFence(f.posts, f.rails, -8.0f, 24.0f, 4.0f, 2.5f, 0.8f);
    }
    return f;
}

}  // namespace

std::shared_ptr<engine::SkyMaterial> makeFieldSky(int field)
{
    auto sky = std::make_shared<engine::SkyMaterial>();
    if (field == 2) {
        sky->zenithColor = {0.26f, 0.34f, 0.56f};
        sky->horizonColor = {0.97f, 0.72f, 0.50f};
        sky->groundColor = {0.42f, 0.36f, 0.24f};
        sky->gradientExponent = 0.65f;
        sky->sunDirection = {0.78f, 0.2f, -0.52f};
        sky->sunColor = {1.0f, 0.70f, 0.42f};
        sky->sunIntensity = 1.05f;
        sky->sunGlow = 0.6f;
        sky->ambientIntensity = 0.7f;
        sky->fogDensity = 0.0024f;
        sky->groundReach = outerHalf;
    } else {
        sky->zenithColor = {0.16f, 0.36f, 0.74f};
        sky->horizonColor = {0.70f, 0.81f, 0.93f};
        sky->groundColor = {0.30f, 0.36f, 0.25f};
        sky->gradientExponent = 0.45f;
        sky->sunDirection = {-0.35f, 0.85f, -0.40f};
        sky->sunColor = {1.0f, 0.97f, 0.90f};
        sky->sunIntensity = 0.95f;
        sky->sunGlow = 0.3f;
        sky->ambientIntensity = 0.62f;
        sky->fogDensity = 0.0007f;
        sky->groundReach = outerHalf;
    }
    return sky;
}

engine::GameObject* buildFieldScenery(engine::Scene& scene, int field, engine::GameObject* parent)
{
    const bool second = field == 2;
    const Look& look = second ? evening : midday;
    const std::string n = second ? "field2" : "field1";
    engine::GameObject* root = scene.createObject(n, parent);

    // The bigger parts in pieces, each left out while outside the view: the ground and the trees
    // in tiles, the tree line in sectors around the field, the hills one by one.
    auto tileOf = [](std::initializer_list<float> xs, std::initializer_list<float> zs) {
        return [xs = std::vector<float>(xs), zs = std::vector<float>(zs)](const vec3& p) {
            auto index = [](const std::vector<float>& lines, float v) {
                return static_cast<int>(std::upper_bound(lines.begin(), lines.end(), v) - lines.begin());
            };
            return index(zs, p.z) * static_cast<int>(xs.size() + 1) + index(xs, p.x);
        };
    };
    auto sectorOf = [](float firstDeg, float stepDeg, int count) {
        return [=](const vec3& p) {
            const float deg = glm::degrees(std::atan2(p.x, p.z));
            return std::clamp(static_cast<int>(std::floor((deg - firstDeg) / stepDeg)), 0, count - 1);
        };
    };
    // Ground with the strip in it, and the markings lying on it (drawn in layers, no shadows of their own).
    auto underlay = [](std::shared_ptr<engine::Material> m) {
        m->underlay = true;
        return m;
    };
    auto layer = [](std::shared_ptr<engine::Material> m, int depthLayer) {
        m->depthLayer = depthLayer;
        return m;
    };
    addSplitPart(
        scene, root, n + "_ground", [&look] { return groundMesh(look); }, 9,
        tileOf({-40.0f, 40.0f}, {pilotEyePosition.z, 60.0f}), underlay(solid({1, 1, 1}, 0.0f, n + "_ground")));
    addPart(
        scene, root, n + "_pad", [] { return Mesh::plane(1.3f, 1.3f); }, layer(solid(look.pad, 0.05f, n + "_pad"), 2),
        false);
    addPart(
        scene, root, n + "_stand",
        [] {
            return Mesh::plane(5.0f, 3.0f).transformed(at({0, 0, -10.5f}));
        },
        layer(solid(look.stand, 0.0f, n + "_stand"), 1), false);

    // Trees and the other scattered things, made on first need; each part's builder runs
    // once, so each takes its mesh out.
    const vec3 towardsSun = glm::normalize(makeFieldSky(field)->sunDirection);
    auto scattered = std::make_shared<MadeOnce<Scattered>>(
        [&look, second, towardsSun] { return scatterScenery(look, second, towardsSun); });
    addSplitPart(
        scene, root, n + "_trunks", [scattered] { return std::move(scattered->get().trees.trunks); }, 6,
        tileOf({0.0f}, {-10.0f, 50.0f}), solid(look.trunk, 0.0f, n + "_trunks"),
        [scattered] { return std::move(scattered->get().trees.trunkShadows); });
    addSplitPart(
        scene, root, n + "_crowns", [scattered] { return std::move(scattered->get().trees.crowns); }, 6,
        tileOf({0.0f}, {-10.0f, 50.0f}), solid({1, 1, 1}, 0.05f, n + "_crowns"),
        [scattered] { return std::move(scattered->get().trees.crownShadows); });
    addSplitPart(
        scene, root, n + "_tree_line", [scattered] { return std::move(scattered->get().treeLine); }, treeLineSectors,
        sectorOf(-180.0f, 360.0f / treeLineSectors, treeLineSectors), solid({1, 1, 1}, 0.0f, n + "_tree_line"));

    // Flags at the strip's corners, a windsock, a fence before the pilots' stand.
    auto poleMat = solid({0.85f, 0.85f, 0.85f}, 0.4f, "pole");
    const vec3 flagColors[2][4] = {
        {{0.85f, 0.1f, 0.08f}, {0.98f, 0.85f, 0.1f}, {0.1f, 0.25f, 0.8f}, {0.95f, 0.95f, 0.95f}},
        {{0.1f, 0.55f, 0.75f}, {0.9f, 0.35f, 0.6f}, {0.98f, 0.95f, 0.85f}, {0.2f, 0.7f, 0.3f}},
    };
    const float fx = look.stripHalfLength;
    const vec3 corners[4] = {{-fx, 0, look.stripNear - 1},
                             {fx, 0, look.stripNear - 1},
                             {-fx, 0, look.stripFar + 1},
                             {fx, 0, look.stripFar + 1}};
    for (int i = 0; i < 4; ++i)
        addFlag(scene, root, corners[i], 4.0f, flagColors[second ? 1 : 0][i], poleMat, n + "_flag" + std::to_string(i));
    addWindsock(scene, root, second ? vec3(-28.0f, 0, 22.0f) : vec3(26.0f, 0, 20.0f), poleMat);

    auto fence = std::make_shared<MadeOnce<Fence>>([second] { return fenceMeshes(second); });
    auto posts = [fence] { return std::move(fence->get().posts); };
    auto rails = [fence] { return std::move(fence->get().rails); };
    if (second) {
        addPart(scene, root, n + "_fence_posts", posts, solid({0.40f, 0.29f, 0.19f}));
        addPart(scene, root, n + "_fence_rails", rails, solid({0.46f, 0.34f, 0.22f}));
        addPart(
            scene, root, n + "_bales", [scattered] { return std::move(scattered->get().bales); },
            solid({0.80f, 0.66f, 0.36f}, 0.05f));
        addHut(scene, root, {34.0f, 0, -22.0f}, {6.0f, 3.0f, 4.0f}, {0.55f, 0.36f, 0.24f}, {0.25f, 0.22f, 0.22f},
               n + "_barn");
    } else {
        addPart(scene, root, n + "_fence_posts", posts, solid({0.92f, 0.92f, 0.9f}));
        addPart(scene, root, n + "_fence_rails", rails, solid({0.92f, 0.3f, 0.1f}));
        addHut(scene, root, {-30.0f, 0, -20.0f}, {5.0f, 2.6f, 3.5f}, {0.88f, 0.86f, 0.80f}, {0.55f, 0.15f, 0.12f},
               n + "_clubhouse");
        // A table and two benches by the stand.
        addPart(
            scene, root, n + "_furniture",
            [] {
                Mesh furniture;
                furniture.append(Mesh::box({1.8f, 0.05f, 0.8f}), {-6.0f, 0.74f, -12.0f});
                for (float x : {-6.8f, -5.2f})
                    furniture.append(Mesh::box({0.06f, 0.72f, 0.7f}), {x, 0.36f, -12.0f});
                for (float z : {-12.7f, -11.3f})
                    furniture.append(Mesh::box({1.8f, 0.05f, 0.3f}), {-6.0f, 0.45f, z});
                return furniture;
            },
            solid({0.50f, 0.36f, 0.22f}));
    }
    if (second)
        addSplitPart(
            scene, root, n + "_hills", [scattered] { return std::move(scattered->get().hills); }, hillCount,
            sectorOf(hillFirstDeg - hillStepDeg * 0.5f, hillStepDeg, hillCount), solid({0.30f, 0.36f, 0.24f}));
    return root;
}

void FieldSceneryBySky::update()
{
    const bool second = sky2 && engine::RenderSettings::skybox == sky2;
    if (scenery1 && scenery1->activeSelf() == second)
        scenery1->setActive(!second);
    if (scenery2 && scenery2->activeSelf() != second)
        scenery2->setActive(second);
}

Fields buildFields(engine::Scene& scene, engine::GameObject* parent)
{
    Fields f;
    f.root = scene.createObject("Fields", parent);
    f.sky1 = makeFieldSky(1);
    f.sky2 = makeFieldSky(2);
    auto* pick = f.root->addComponent<FieldSceneryBySky>();
    pick->sky1 = f.sky1;
    pick->sky2 = f.sky2;
    pick->scenery1 = buildFieldScenery(scene, 1, f.root);
    pick->scenery2 = buildFieldScenery(scene, 2, f.root);
    pick->update();
    return f;
}

engine::GameObject* buildSun(engine::Scene& scene)
{
    engine::GameObject* sun = scene.createObject("Sun");
    auto* light = sun->addComponent<engine::Light>();
    light->shadowStrength = 0.75f;
    sun->transform().setEulerAngles({50, 30, 0});
    return sun;
}

engine::GameObject* buildPilotCamera(engine::Scene& scene, const glm::vec3& eye)
{
    engine::GameObject* pilot = scene.createObject("Pilot");
    pilot->transform().setPosition(eye);
    pilot->transform().lookAt({0.0f, 0.3f, 0.0f});
    auto* cam = pilot->addComponent<engine::Camera>();
    cam->fieldOfView = 30.0f;
    cam->nearClipPlane = 0.1f;
    cam->farClipPlane = 3000.0f;
    cam->focusDistance = glm::length(eye);
    return pilot;
}

}  // namespace app::visuals
