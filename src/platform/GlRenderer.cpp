#include "platform/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderPose.h"
#include "engine/render/RenderSettings.h"
#include "platform/GlProgram.h"

namespace engine {
namespace {

// Lighting and haze are worked out per vertex; every pixel then only takes its interpolated
// colour, which keeps a software rasteriser's cost per pixel at its floor.
const char* litVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProj;
uniform vec4 uColor;
uniform vec3 uEmissive;
uniform int uUnlit;
uniform float uSpecular;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform float uFogDensity;
out vec4 vColor;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vec4 base = uColor * aColor;
    vec3 toEye = uCameraPos - world.xyz;
    float distance = length(toEye);
    toEye /= max(distance, 1e-4);
    vec3 color = base.rgb;
    if (uUnlit == 0) {
        vec3 n = normalize(uNormalMatrix * aNormal);
        // Both sides of a surface are lit: the one towards the eye is the one seen.
        if (dot(n, toEye) < 0.0)
            n = -n;
        vec3 toSun = -uSunDir;
        float diffuse = max(dot(n, toSun), 0.0);
        vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
        float highlight = 0.0;
        if (uSpecular > 0.0 && diffuse > 0.0)
            highlight = uSpecular * pow(max(dot(n, normalize(toSun + toEye)), 0.0), 24.0);
        color = base.rgb * (ambient + uSunColor * diffuse) + uSunColor * highlight + uEmissive;
    }
    float fog = clamp(1.0 - exp(-distance * uFogDensity), 0.0, 1.0);
    vColor = vec4(mix(color, uFogColor, fog), clamp(base.a, 0.0, 1.0));
    gl_Position = uViewProj * world;
}
)";

// Shared by the lit, shadow and sky programs, whose vertex shaders all hand over a finished colour
// in vColor.
const char* colorFragment = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Shadows on the ground: a caster's mesh flattened onto the ground plane along the sun's
// direction, multiplied into the colour there (the haze takes it back with distance).
const char* shadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform vec3 uSunDir;
uniform float uGroundY;
uniform vec3 uShade;
uniform vec3 uCameraPos;
uniform float uFogDensity;
out vec4 vColor;
void main() {
    vec3 world = (uModel * vec4(aPosition, 1.0)).xyz;
    vec3 ground = world + uSunDir * ((world.y - uGroundY) / -uSunDir.y);
    ground.y = uGroundY;
    float fog = clamp(1.0 - exp(-length(ground - uCameraPos) * uFogDensity), 0.0, 1.0);
    vColor = vec4(mix(uShade, vec3(1.0), fog), 1.0);
    gl_Position = uViewProj * vec4(ground, 1.0);
}
)";

// The sky: a grid over the screen on the far plane, coloured per vertex by the direction it
// looks in; drawn after the opaque meshes, it covers only what they left empty. The second
// form is a small square around the sun with its disc and halo worked out per pixel.
const char* skyVertex = R"(#version 330 core
layout(location = 0) in vec2 aNdc;
uniform mat4 uInverseViewRotProj;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform float uExponent;
uniform vec3 uSunTowards;
uniform vec3 uSunColor;
uniform float uSunGlow;
uniform int uSunPass;
uniform vec4 uSunRect;
out vec4 vColor;
out vec3 vDir;
void main() {
    vec2 p = aNdc;
    if (uSunPass != 0)
        p = uSunRect.xy + vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1)) * 2.0 * uSunRect.zw - uSunRect.zw;
    vec4 d = uInverseViewRotProj * vec4(p, 1.0, 1.0);
    vec3 dir = normalize(d.xyz / d.w);
    vDir = dir;
    vec3 color;
    if (dir.y >= 0.0)
        color = mix(uHorizon, uZenith, pow(dir.y, uExponent));
    else
        color = mix(uHorizon, uGround, pow(min(-dir.y * 8.0, 1.0), 0.6));
    float c = dot(dir, uSunTowards);
    if (c > 0.0)
        color += uSunColor * uSunGlow * pow(c, 24.0) * 0.35;
    vColor = vec4(color, 1.0);
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Linked with the sky's vertex shader. uSunDisc is the cosine of the disc's angular radius, so a
// larger value gives a smaller disc. The direction is normalised again because interpolation
// between the corners shortens it.
const char* sunFragment = R"(#version 330 core
in vec3 vDir;
uniform vec3 uSunTowards;
uniform vec3 uSunColor;
uniform float uSunGlow;
uniform float uSunDisc;
out vec4 fragColor;
void main() {
    // Blended as source + destination * (1 - alpha): the halo adds, the disc covers.
    float c = dot(normalize(vDir), uSunTowards);
    vec3 halo = uSunColor * uSunGlow * pow(max(c, 0.0), 600.0) * 1.5;
    float disc = c > uSunDisc ? 0.9 : 0.0;
    fragColor = vec4(halo * (1.0 - disc) + vec3(1.0, 0.98, 0.92) * disc, disc);
}
)";

// The sky grid's cells across and down the screen.
constexpr int skyColumns = 12, skyRows = 24;

// How much of the light a horizontal surface keeps in the sun's shadow, per channel.
glm::vec3 groundShade(const glm::vec3& ambient, const glm::vec3& sun, float sunHeight, float strength)
{
    // Worked example for one channel: ambient 0.4, sun 1.0, sunHeight 0.6 and strength 0.5 give
    // 0.6 direct light and 1.0 in all. The shadow takes away half of the direct part, so shade is
    // (0.4 + 0.3) / 1.0 = 0.7, the factor the ground's colour is multiplied by.
    const glm::vec3 direct = sun * std::max(sunHeight, 0.0f);
    const glm::vec3 lit = ambient + direct;
    // A channel that receives no light keeps the factor 1, which also avoids dividing by zero.
    glm::vec3 shade(1.0f);
    for (int i = 0; i < 3; ++i)
        if (lit[i] > 1e-4f)
            shade[i] = (ambient[i] + direct[i] * (1.0f - strength)) / lit[i];
    return shade;
}

// Some part of a mesh's bounds, moved by `model`, may lie inside the view of `viewProj`: no
// clip plane has all eight corners behind it.
bool inView(const glm::mat4& viewProj, const glm::mat4& model, const Bounds& bounds)
{
    // The corners stay in clip space, without the division by w, so that corners behind the camera
    // are still judged correctly.
    const glm::mat4 m = viewProj * model;
    glm::vec4 corners[8];
    // The bits of i pick the maximum or minimum per axis: i = 5 has bits 0 and 2 set and takes
    // max.x, min.y, max.z.
    for (int i = 0; i < 8; ++i)
        corners[i] = m * glm::vec4(i & 1 ? bounds.max.x : bounds.min.x, i & 2 ? bounds.max.y : bounds.min.y,
                                   i & 4 ? bounds.max.z : bounds.min.z, 1.0f);
    // Side 1 tests against the plane at -w and side -1 against the one at +w. A corner with x = -3
    // and w = 2 gives -1 for the first, so it is outside on the left, and 5 for the second. The
    // test errs towards drawing: a box just past an edge of the view, behind no single plane as a
    // whole, is kept.
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {1.0f, -1.0f}) {
            bool allOut = true;
            for (const glm::vec4& c : corners)
                if (c.w + side * c[axis] >= 0.0f) {
                    allOut = false;
                    break;
                }
            if (allOut)
                return false;
        }
    return true;
}

// Bounds in the mesh's own space around its own and its shadow's on the ground at y = 0
// along `sunDir` (pointing down), for meshes placed by `model`.
Bounds shadowBounds(const glm::mat4& model, const Bounds& bounds, const glm::vec3& sunDir)
{
    // The result goes back into the mesh's own space because inView applies model to the bounds
    // once more.
    const glm::mat4 toLocal = glm::inverse(model);
    Bounds out = bounds;
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner(i & 1 ? bounds.max.x : bounds.min.x, i & 2 ? bounds.max.y : bounds.min.y,
                               i & 4 ? bounds.max.z : bounds.min.z);
        glm::vec3 world = glm::vec3(model * glm::vec4(corner, 1.0f));
        // Moves the corner along the light until it meets the ground. With sunDir (0.6, -0.8, 0) a
        // corner 10 high travels 12.5 and lands 7.5 further along x. sunDir.y must be below zero;
        // shadowPass sees to that before calling.
        world += sunDir * (world.y / -sunDir.y);
        // Removes the rounding error left by the step above.
        world.y = 0.0f;
        const glm::vec3 local = glm::vec3(toLocal * glm::vec4(world, 1.0f));
        out.min = glm::min(out.min, local);
        out.max = glm::max(out.max, local);
    }
    return out;
}

}  // namespace

// One mesh to draw in this frame. The renderer is a borrowed pointer into the scene, so an item
// must not outlive the render call that gathered it.
struct GlRenderer::DrawItem {
    const MeshRenderer* renderer;
    glm::mat4 model;
    // Distance of the bounds' centre along the view axis, larger being farther. It stays 0 in the
    // casters list, which is not sorted.
    float viewDepth;
};

// The GL buffers of one mesh. Owning them here means that erasing the cache entry frees them,
// which has to happen while the context is current.
struct GlRenderer::GpuMesh {
    // Weak, so the cache does not keep a mesh alive. It also tells upload and pruneMeshes when the
    // mesh behind an address is gone.
    std::weak_ptr<const Mesh> source;
    unsigned vao = 0, vbo = 0, ebo = 0;
    int indexCount = 0;
    Bounds bounds;
    ~GpuMesh()
    {
        glDeleteBuffers(1, &vbo);
        glDeleteBuffers(1, &ebo);
        glDeleteVertexArrays(1, &vao);
    }
};

// The linked programs with their uniform locations, and the sky grid's buffers. The destructor
// also copes with a half-built set, as when init gives up after a failed link, because GL ignores
// the name 0 in its delete calls.
struct GlRenderer::Programs {
    unsigned lit = 0, shadow = 0, sky = 0, sun = 0;
    struct {
        int model, normalMatrix, viewProj, color, emissive, unlit, specular, sunDir, sunColor, ambientSky,
            ambientGround, cameraPos, fogColor, fogDensity;
    } litU{};
    struct {
        int model, viewProj, sunDir, groundY, shade, cameraPos, fogDensity;
    } shadowU{};
    struct {
        int inverseViewRotProj, zenith, horizon, ground, exponent, sunTowards, sunColor, sunGlow, sunPass, sunRect;
    } skyU{};
    // Locations belong to a program, so the sun program needs its own even though it shares the
    // sky's vertex shader. The remaining uniforms of that shader feed only vColor, which the sun's
    // fragment shader does not read.
    struct {
        int inverseViewRotProj, sunTowards, sunColor, sunGlow, sunDisc, sunPass, sunRect;
    } sunU{};
    unsigned skyVao = 0, skyVbo = 0, skyEbo = 0;
    int skyIndexCount = 0;
    ~Programs()
    {
        glDeleteProgram(lit);
        glDeleteProgram(shadow);
        glDeleteProgram(sky);
        glDeleteProgram(sun);
        glDeleteBuffers(1, &skyVbo);
        glDeleteBuffers(1, &skyEbo);
        glDeleteVertexArrays(1, &skyVao);
    }
};

// Defined below GpuMesh and Programs because the owning pointers need those types complete in
// order to destroy them.
GlRenderer::GlRenderer() = default;
GlRenderer::~GlRenderer()
{
    // GL objects need the context; shutdown() frees them while it is current.
    if (ready_)
        shutdown();
}

bool GlRenderer::init()
{
    shutdown();
    auto programs = std::make_unique<Programs>();
    programs->lit = linkGlProgram(litVertex, colorFragment, "Renderer", "lit");
    programs->shadow = linkGlProgram(shadowVertex, colorFragment, "Renderer", "shadow");
    programs->sky = linkGlProgram(skyVertex, colorFragment, "Renderer", "sky");
    programs->sun = linkGlProgram(skyVertex, sunFragment, "Renderer", "sun");
    if (!programs->lit || !programs->shadow || !programs->sky || !programs->sun)
        return false;
    auto& l = programs->litU;
    const unsigned lit = programs->lit;
    l.model = glGetUniformLocation(lit, "uModel");
    l.normalMatrix = glGetUniformLocation(lit, "uNormalMatrix");
    l.viewProj = glGetUniformLocation(lit, "uViewProj");
    l.color = glGetUniformLocation(lit, "uColor");
    l.emissive = glGetUniformLocation(lit, "uEmissive");
    l.unlit = glGetUniformLocation(lit, "uUnlit");
    l.specular = glGetUniformLocation(lit, "uSpecular");
    l.sunDir = glGetUniformLocation(lit, "uSunDir");
    l.sunColor = glGetUniformLocation(lit, "uSunColor");
    l.ambientSky = glGetUniformLocation(lit, "uAmbientSky");
    l.ambientGround = glGetUniformLocation(lit, "uAmbientGround");
    l.cameraPos = glGetUniformLocation(lit, "uCameraPos");
    l.fogColor = glGetUniformLocation(lit, "uFogColor");
    l.fogDensity = glGetUniformLocation(lit, "uFogDensity");
    auto& sh = programs->shadowU;
    const unsigned shadow = programs->shadow;
    sh.model = glGetUniformLocation(shadow, "uModel");
    sh.viewProj = glGetUniformLocation(shadow, "uViewProj");
    sh.sunDir = glGetUniformLocation(shadow, "uSunDir");
    sh.groundY = glGetUniformLocation(shadow, "uGroundY");
    sh.shade = glGetUniformLocation(shadow, "uShade");
    sh.cameraPos = glGetUniformLocation(shadow, "uCameraPos");
    sh.fogDensity = glGetUniformLocation(shadow, "uFogDensity");
    auto& k = programs->skyU;
    const unsigned sky = programs->sky;
    k.inverseViewRotProj = glGetUniformLocation(sky, "uInverseViewRotProj");
    k.zenith = glGetUniformLocation(sky, "uZenith");
    k.horizon = glGetUniformLocation(sky, "uHorizon");
    k.ground = glGetUniformLocation(sky, "uGround");
    k.exponent = glGetUniformLocation(sky, "uExponent");
    k.sunTowards = glGetUniformLocation(sky, "uSunTowards");
    k.sunColor = glGetUniformLocation(sky, "uSunColor");
    k.sunGlow = glGetUniformLocation(sky, "uSunGlow");
    k.sunPass = glGetUniformLocation(sky, "uSunPass");
    k.sunRect = glGetUniformLocation(sky, "uSunRect");
    auto& n = programs->sunU;
    const unsigned sun = programs->sun;
    n.inverseViewRotProj = glGetUniformLocation(sun, "uInverseViewRotProj");
    n.sunTowards = glGetUniformLocation(sun, "uSunTowards");
    n.sunColor = glGetUniformLocation(sun, "uSunColor");
    n.sunGlow = glGetUniformLocation(sun, "uSunGlow");
    n.sunDisc = glGetUniformLocation(sun, "uSunDisc");
    n.sunPass = glGetUniformLocation(sun, "uSunPass");
    n.sunRect = glGetUniformLocation(sun, "uSunRect");

    // The sky grid: corners in normalised device coordinates.
    std::vector<float> corners;
    std::vector<std::uint16_t> cells;
    for (int y = 0; y <= skyRows; ++y)
        for (int x = 0; x <= skyColumns; ++x) {
            corners.push_back(-1.0f + 2.0f * static_cast<float>(x) / skyColumns);
            corners.push_back(-1.0f + 2.0f * static_cast<float>(y) / skyRows);
        }
    for (int y = 0; y < skyRows; ++y)
        for (int x = 0; x < skyColumns; ++x) {
            auto at = [](int cx, int cy) { return static_cast<std::uint16_t>(cy * (skyColumns + 1) + cx); };
            cells.insert(cells.end(),
                         {at(x, y), at(x + 1, y), at(x + 1, y + 1), at(x, y), at(x + 1, y + 1), at(x, y + 1)});
        }
    programs->skyIndexCount = static_cast<int>(cells.size());
    glGenVertexArrays(1, &programs->skyVao);
    glBindVertexArray(programs->skyVao);
    glGenBuffers(1, &programs->skyVbo);
    glBindBuffer(GL_ARRAY_BUFFER, programs->skyVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(corners.size() * sizeof(float)), corners.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &programs->skyEbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, programs->skyEbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(cells.size() * sizeof(std::uint16_t)), cells.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindVertexArray(0);

    programs_ = std::move(programs);
    glGenVertexArrays(1, &emptyVao_);
    ready_ = true;
    return true;
}

// Frees all GL objects and can be called repeatedly. With nothing created it makes no GL call, so
// it also works before a context exists.
void GlRenderer::shutdown()
{
    meshes_.clear();
    programs_.reset();
    if (emptyVao_)
        glDeleteVertexArrays(1, &emptyVao_);
    emptyVao_ = 0;
    ready_ = false;
}

// Returns the GL buffers of a non-null mesh, filling them on first use. The data is copied once,
// so later changes to the same Mesh object do not reach the screen. The cache keeps ownership; the
// pointer holds until the entry is erased, which pruneMeshes does only at the start of a frame,
// before any pass uses one.
GlRenderer::GpuMesh* GlRenderer::upload(const std::shared_ptr<const Mesh>& mesh)
{
    auto it = meshes_.find(mesh.get());
    if (it != meshes_.end()) {
        // A freed mesh's address can come back for a new one.
        if (it->second->source.lock() == mesh)
            return it->second.get();
        meshes_.erase(it);
    }
    auto gpu = std::make_unique<GpuMesh>();
    gpu->source = mesh;
    gpu->bounds = mesh->bounds();
    gpu->indexCount = static_cast<int>(mesh->indices.size());

    const std::size_t n = mesh->positions.size();
    // Ten floats per vertex, interleaved: position 3, normal 3, colour 4.
    std::vector<float> data(n * 10);
    float* out = data.data();
    for (std::size_t i = 0; i < n; ++i, out += 10) {
        const glm::vec3& p = mesh->positions[i];
        // A mesh with too few normals or colours is filled up with an upward normal and white, so
        // the reads stay in range and white leaves the material's colour unchanged.
        glm::vec3 nrm = i < mesh->normals.size() ? mesh->normals[i] : glm::vec3(0, 1, 0);
        glm::vec4 c = i < mesh->colors.size() ? mesh->colors[i] : glm::vec4(1.0f);
        const float v[10] = {p.x, p.y, p.z, nrm.x, nrm.y, nrm.z, c.r, c.g, c.b, c.a};
        std::copy(v, v + 10, out);
    }
    glGenVertexArrays(1, &gpu->vao);
    glBindVertexArray(gpu->vao);
    glGenBuffers(1, &gpu->vbo);
    glBindBuffer(GL_ARRAY_BUFFER, gpu->vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &gpu->ebo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu->ebo);
    // The 32-bit indices must match the GL_UNSIGNED_INT of the draw calls for meshes.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(std::uint32_t)),
                 mesh->indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = 10 * sizeof(float);
    // Attribute numbers follow the layout locations in litVertex, at byte offsets 0, 12 and 24 of
    // a 40-byte vertex. The shadow shader uses the same vertex array and reads location 0 alone.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    glBindVertexArray(0);

    GpuMesh* raw = gpu.get();
    meshes_[mesh.get()] = std::move(gpu);
    return raw;
}

// Drops the buffers of meshes that nobody holds any more. upload notices a stale entry only when
// its address is used again, so without this the others would pile up.
void GlRenderer::pruneMeshes()
{
    for (auto it = meshes_.begin(); it != meshes_.end();)
        it = it->second->source.expired() ? meshes_.erase(it) : std::next(it);
}

void GlRenderer::clear(int width, int height)
{
    glViewport(0, 0, width, height);
    glClearColor(clearColor.r, clearColor.g, clearColor.b, 1.0f);
    glClearDepth(1.0);
    glClearStencil(0);
    // glClear obeys the write masks, so depth and stencil writing must be on for the clear to
    // reach those buffers.
    glDepthMask(GL_TRUE);
    glStencilMask(0xff);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void GlRenderer::renderActiveScene(int width, int height)
{
    Scene* scene = SceneManager::activeScene();
    Camera* camera = scene ? findRenderCamera(*scene) : nullptr;
    if (ready_ && scene && camera)
        render(*scene, *camera, width, height);
    else
        clear(width, height);
    if (!ready_ || !scene || !camera)
        return;
    for (Camera* inset : findOverlayCameras(*scene)) {
        const RenderStats main = stats_;
        render(*scene, *inset, width, height);
        stats_.drawCalls += main.drawCalls;
        stats_.triangles += main.triangles;
        stats_.transparent += main.transparent;
        stats_.shadowCasters += main.shadowCasters;
        stats_.shadowTriangles += main.shadowTriangles;
    }
}

// What one render() call works from: the view, the sun, the meshes to draw, and the lit
// program's state between draws.
struct GlRenderer::Frame {
    explicit Frame(const Scene& s) : scene(s) {}
    const Scene& scene;
    int x = 0, y = 0;  // the viewport's bottom left, pixels
    int width = 0, height = 0;
    bool part = false;  // an overlay's part of the screen: cleared and drawn within a scissor
    glm::mat4 view{1.0f}, proj{1.0f}, viewProj{1.0f};
    glm::vec3 camPos{0.0f};
    const SkyMaterial* sky = nullptr;
    const Light* sun = nullptr;
    glm::vec3 sunDir{0.0f, -1.0f, 0.0f};
    glm::vec3 sunColor{0.0f};
    std::vector<DrawItem> opaque, transparent, casters;
    const Material* lastMaterial = nullptr;
    bool culling = false;
};

void GlRenderer::render(const Scene& scene, const Camera& camera, int width, int height)
{
    stats_ = {};
    if (!ready_ || width <= 0 || height <= 0)
        return;
    if (++frames_ % 120 == 0)
        pruneMeshes();

    Frame frame(scene);
    frame.width = width;
    frame.height = height;
    if (camera.overlay) {
        // Its part of the screen, whole pixels.
        const glm::vec4 v = glm::clamp(camera.viewport, glm::vec4(0.0f), glm::vec4(1.0f));
        frame.x = static_cast<int>(std::lround(v.x * static_cast<float>(width)));
        frame.y = static_cast<int>(std::lround(v.y * static_cast<float>(height)));
        frame.width = std::min(static_cast<int>(std::lround(v.z * static_cast<float>(width))), width - frame.x);
        frame.height = std::min(static_cast<int>(std::lround(v.w * static_cast<float>(height))), height - frame.y);
        frame.part = true;
        if (frame.width <= 0 || frame.height <= 0)
            return;
    }
    const float aspect = static_cast<float>(frame.width) / static_cast<float>(frame.height);
    frame.view = camera.viewMatrix();
    frame.proj = camera.projectionMatrix(aspect);
    frame.viewProj = frame.proj * frame.view;
    frame.camPos = camera.viewPosition();
    frame.sky = RenderSettings::skybox.get();

    gather(frame);
    findSun(frame);
    clearTargets(frame);
    litPass(frame);
    shadowPass(frame);
    skyPass(frame);
    transparentPass(frame);
    endFrame();
    if (frame.part) {
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, width, height);
    }
}

// What is drawn, in drawing order; what lies outside the view is left out (but may cast a
// shadow into it).
void GlRenderer::gather(Frame& frame) const
{
    std::vector<MeshRenderer*> renderers;
    for (const auto& object : frame.scene.objects()) {
        if (object->destroyed() || !object->activeInHierarchy())
            continue;
        object->getComponents(renderers);
        for (const MeshRenderer* r : renderers) {
            if (!r->enabled() || !r->mesh || !r->material || r->mesh->empty())
                continue;
            const Material& m = *r->material;
            DrawItem item{r, renderWorldMatrix(object->transform()), 0.0f};
            const Bounds bounds = r->mesh->bounds();
            // Casters are collected before the view test, because an object off screen can still
            // throw its shadow into the picture. A transparent material casts from an alpha of 0.5
            // upwards.
            if (r->castShadows && (!m.transparent || m.color.a >= 0.5f))
                frame.casters.push_back(item);
            if (!inView(frame.viewProj, item.model, bounds))
                continue;
            // One depth per mesh, taken at the centre of its bounds, is what both sorts compare.
            glm::vec3 center = glm::vec3(item.model * glm::vec4(bounds.center(), 1.0f));
            item.viewDepth = (frame.view * glm::vec4(center, 1.0f)).z;
            (m.transparent ? frame.transparent : frame.opaque).push_back(item);
        }
    }
    // Farthest first, as blending needs. The stable sort keeps scene order between equal depths,
    // so such meshes do not swap places from frame to frame.
    std::stable_sort(frame.transparent.begin(), frame.transparent.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.viewDepth > b.viewDepth; });
    // Surfaces lying on others first, the highest layer first: they win the depth test either
    // way, and what they cover is then not shaded underneath them. Then near to far.
    // The flat ground before everything, written without testing what is not drawn yet.
    std::stable_sort(frame.opaque.begin(), frame.opaque.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.renderer->material->underlay != b.renderer->material->underlay)
            return a.renderer->material->underlay;
        // Layer outranks distance: a mesh of layer 2 at depth 50 is drawn before one of layer 0 at
        // depth 5.
        if (a.renderer->material->depthLayer != b.renderer->material->depthLayer)
            return a.renderer->material->depthLayer > b.renderer->material->depthLayer;
        return a.viewDepth < b.viewDepth;
    });
}

// The scene's sun: the one of the render settings while it shines in this scene, else the
// scene's first light, if it shines.
void GlRenderer::findSun(Frame& frame) const
{
    const Light* sun = RenderSettings::sun;
    // A sun that belongs to another scene is passed over as well, even while it is enabled.
    if (sun && (!sun->isActiveAndEnabled() || &sun->gameObject().scene() != &frame.scene))
        sun = nullptr;
    if (!sun)
        sun = frame.scene.findComponent<Light>();
    // Only one light is tried as the fallback: if it is switched off, the frame has no sun and
    // later lights are not searched.
    if (sun && !sun->isActiveAndEnabled())
        sun = nullptr;
    frame.sun = sun;
    // The direction is the way the light travels, which is why the shader negates it. Without a
    // sun the black colour removes its share of the light, and the downward vector merely keeps
    // the value valid.
    frame.sunDir = sun ? glm::normalize(sun->direction()) : glm::vec3(0, -1, 0);
    frame.sunColor = sun ? sun->color * sun->intensity : glm::vec3(0.0f);
}

// Where the sky covers what the meshes leave empty, the colour needs no clearing.
void GlRenderer::clearTargets(const Frame& frame) const
{
    glViewport(frame.x, frame.y, frame.width, frame.height);
    if (frame.part) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(frame.x, frame.y, frame.width, frame.height);
    }
    glClearColor(clearColor.r, clearColor.g, clearColor.b, 1.0f);
    glClearDepth(1.0);
    glClearStencil(0);
    glDepthMask(GL_TRUE);
    glStencilMask(0xff);
    glClear((frame.sky ? 0 : GL_COLOR_BUFFER_BIT) | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

// The opaque meshes, lit.
void GlRenderer::litPass(Frame& frame)
{
    glEnable(GL_DEPTH_TEST);
    // With GL_LESS, the surface drawn first keeps a pixel when a later one has equal depth.
    glDepthFunc(GL_LESS);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDisable(GL_STENCIL_TEST);
    glFrontFace(GL_CW);  // front sides wind clockwise on screen in the left-handed view
    glUseProgram(programs_->lit);
    const auto& u = programs_->litU;
    glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, glm::value_ptr(frame.viewProj));
    glUniform3fv(u.sunDir, 1, glm::value_ptr(frame.sunDir));
    glUniform3fv(u.sunColor, 1, glm::value_ptr(frame.sunColor));
    glUniform3fv(u.ambientSky, 1, glm::value_ptr(RenderSettings::ambientSkyColor));
    glUniform3fv(u.ambientGround, 1, glm::value_ptr(RenderSettings::ambientGroundColor));
    glUniform3fv(u.cameraPos, 1, glm::value_ptr(frame.camPos));
    glUniform3fv(u.fogColor, 1, glm::value_ptr(RenderSettings::fogColor));
    // Haze grows as 1 - exp(-distance * density): a density of 0.001 hides about 63 percent of the
    // colour at distance 1000. A negative density counts as no haze.
    glUniform1f(u.fogDensity, std::max(RenderSettings::fogDensity, 0.0f));

    // Null makes the first draw send its material's values, whatever the program held before.
    frame.lastMaterial = nullptr;
    frame.culling = false;
    for (const DrawItem& item : frame.opaque)
        drawLit(item, frame);

    // Off again for the shadow pass, where the flattened triangles may wind either way and must
    // all be drawn.
    glDisable(GL_CULL_FACE);
    frame.culling = false;
}

// One mesh with the lit program, its material's state set.
void GlRenderer::drawLit(const DrawItem& item, Frame& frame)
{
    // Expects the lit program to be in use with its view, sun and haze values set. Both litPass
    // and transparentPass draw through here.
    const auto& u = programs_->litU;
    const MeshRenderer& r = *item.renderer;
    const Material& m = *r.material;
    GpuMesh* gpu = upload(r.mesh);
    // The inverse transpose keeps normals perpendicular under uneven scaling. Stretching x by 2
    // turns the normal (1, 1, 0) into (0.5, 1, 0), still at right angles to the surface direction
    // (1, -1, 0), which becomes (2, -1, 0).
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
    glUniformMatrix4fv(u.model, 1, GL_FALSE, glm::value_ptr(item.model));
    glUniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    // Draws in a row with the same material set its values once.
    if (&m != frame.lastMaterial) {
        glUniform4fv(u.color, 1, glm::value_ptr(m.color));
        glUniform3fv(u.emissive, 1, glm::value_ptr(m.emissive));
        glUniform1i(u.unlit, m.unlit ? 1 : 0);
        glUniform1f(u.specular, m.specular);
        frame.lastMaterial = &m;
    }
    if (m.cullBack != frame.culling) {
        frame.culling = m.cullBack;
        frame.culling ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
    }
    if (m.depthLayer != 0) {
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Negative offsets pull the surface towards the eye, so it wins over the one it lies on
        // without moving on screen. Layer 2 gets -2 and -8.
        glPolygonOffset(-1.0f * static_cast<float>(m.depthLayer), -4.0f * static_cast<float>(m.depthLayer));
    }
    // The sort puts underlays ahead of the other opaque meshes, so they can skip the depth
    // comparison and still write their depth. A transparent mesh is drawn after them all and has
    // to be tested.
    const bool underlay = m.underlay && !m.transparent;
    if (underlay)
        glDepthFunc(GL_ALWAYS);
    glBindVertexArray(gpu->vao);
    glDrawElements(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr);
    // Back to the comparison that the other draws of this pass expect.
    if (underlay)
        glDepthFunc(GL_LESS);
    if (m.depthLayer != 0)
        glDisable(GL_POLYGON_OFFSET_FILL);
    ++stats_.drawCalls;
    stats_.triangles += gpu->indexCount / 3;
}

// Shadows on the ground at y = 0, each pixel darkened once (the stencil marks it), over
// whatever lies there, layers included.
void GlRenderer::shadowPass(const Frame& frame)
{
    const Light* sun = frame.sun;
    // A low sun stretches shadows without bound; at the limit of 0.05 they are already about 20
    // times as long as the caster is high. The limit also keeps the division by sunDir.y valid in
    // shadowBounds and in the shader. Here shadowCascades serves only as an on and off switch.
    if (!(sun && sun->shadows && frame.sunDir.y < -0.05f && !frame.casters.empty() &&
          Platform::quality().shadowCascades > 0))
        return;
    const float strength = std::clamp(sun->shadowStrength, 0.0f, 1.0f);
    const glm::vec3 shade = groundShade(RenderSettings::ambientSkyColor, frame.sunColor, -frame.sunDir.y, strength);
    glUseProgram(programs_->shadow);
    const auto& s = programs_->shadowU;
    glUniformMatrix4fv(s.viewProj, 1, GL_FALSE, glm::value_ptr(frame.viewProj));
    glUniform3fv(s.sunDir, 1, glm::value_ptr(frame.sunDir));
    glUniform1f(s.groundY, 0.0f);
    glUniform3fv(s.shade, 1, glm::value_ptr(shade));
    glUniform3fv(s.cameraPos, 1, glm::value_ptr(frame.camPos));
    glUniform1f(s.fogDensity, std::max(RenderSettings::fogDensity, 0.0f));
    glDepthFunc(GL_LEQUAL);
    // Shadows leave the depth buffer alone, so the sky pass still finds the far plane where no
    // mesh was drawn.
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // This is the offset drawLit would give depthLayer 4, which brings the shadow in front of the
    // ground and of lower layers lying on it.
    glPolygonOffset(-4.0f, -16.0f);
    glEnable(GL_STENCIL_TEST);
    // A pixel is drawn only while its stencil value is 0, and drawing it raises the value to 1.
    // Without this, two overlapping triangles with a shade of 0.7 would darken the ground to 0.49.
    glStencilFunc(GL_EQUAL, 0, 0xff);
    glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
    glEnable(GL_BLEND);
    // The result is the shade times the colour already there, so a shade of 1 changes nothing.
    glBlendFunc(GL_DST_COLOR, GL_ZERO);
    for (const DrawItem& item : frame.casters) {
        const MeshRenderer& r = *item.renderer;
        // A separate shadow mesh takes the place of the drawn one when it has content.
        const std::shared_ptr<const Mesh>& cast = r.shadowMesh && !r.shadowMesh->empty() ? r.shadowMesh : r.mesh;
        // The bounds tested cover the shadow as well as the mesh, so a caster beside the view is
        // kept while its shadow may reach in.
        if (!inView(frame.viewProj, item.model, shadowBounds(item.model, cast->bounds(), frame.sunDir)))
            continue;
        GpuMesh* gpu = upload(cast);
        glUniformMatrix4fv(s.model, 1, GL_FALSE, glm::value_ptr(item.model));
        glBindVertexArray(gpu->vao);
        glDrawElements(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats_.shadowCasters;
        stats_.shadowTriangles += gpu->indexCount / 3;
    }
    // The sky and transparent passes do not reset these states themselves, so they have to be
    // undone here.
    glDisable(GL_BLEND);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

namespace {

// The sky grid's rows [first, last] from the lowest to the highest one that may show above the
// ground's edge, seen through `inverse` (clip space to view directions) from `camPos`; empty
// when first > last.
std::pair<int, int> skyRowsShown(const SkyMaterial& sky, const glm::mat4& inverse, const glm::vec3& camPos)
{
    int firstRow = 0, lastRow = skyRows - 1;
    // Treats the ground as a disc around the origin and takes the distance from the camera to its
    // nearest edge. With groundReach 10000 and a camera 2000 from the origin and 80 high, reach is
    // 8000 and lowest becomes -0.01 - 0.01 = -0.02. A camera beyond the edge, or not above the
    // ground, gets all rows.
    const float reach = sky.groundReach - glm::length(glm::vec2(camPos.x, camPos.z));
    if (reach > 0.0f && camPos.y > 0.0f) {
        // A little below the elevation at which the ground ends.
        const float lowest = -camPos.y / reach - 0.01f;
        // Tells whether a horizontal grid line has a corner looking at or above that slope. The
        // small minimum prevents a division by zero when looking straight up or down.
        auto lineShows = [&](int y) {
            for (int x = 0; x <= skyColumns; ++x) {
                const glm::vec2 ndc(-1.0f + 2.0f * static_cast<float>(x) / skyColumns,
                                    -1.0f + 2.0f * static_cast<float>(y) / skyRows);
                const glm::vec4 d = inverse * glm::vec4(ndc, 1.0f, 1.0f);
                const glm::vec3 dir = glm::normalize(glm::vec3(d) / d.w);
                if (dir.y / std::max(glm::length(glm::vec2(dir.x, dir.z)), 1e-6f) >= lowest)
                    return true;
            }
            return false;
        };
        // Starts from an empty range, which is returned unchanged when no line shows; skyPass then
        // skips the grid.
        firstRow = skyRows;
        lastRow = -1;
        // A row lies between lines y and y + 1 and counts if either shows. In a rolled view the
        // range still runs unbroken from the lowest such row to the highest.
        for (int y = 0; y < skyRows; ++y)
            if (lineShows(y) || lineShows(y + 1)) {
                firstRow = std::min(firstRow, y);
                lastRow = y;
            }
    }
    return {firstRow, lastRow};
}

}  // namespace

// Sky, behind everything: where the depth buffer still holds the far plane.
void GlRenderer::skyPass(const Frame& frame)
{
    if (!frame.sky)
        return;
    const SkyMaterial& sky = *frame.sky;
    // The sky's vertices lie exactly on the far plane, at the depth the buffer was cleared to, so
    // GL_LESS would reject all of it.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glUseProgram(programs_->sky);
    const auto& k = programs_->skyU;
    // Keeping only the rotation of the view leaves the sky in place when the camera moves.
    const glm::mat4 viewRotProj = frame.proj * glm::mat4(glm::mat3(frame.view));
    const glm::mat4 inverse = glm::inverse(viewRotProj);
    const glm::vec3 towards =
        glm::length(sky.sunDirection) > 1e-6f ? glm::normalize(sky.sunDirection) : glm::vec3(0, 1, 0);
    const float glow = sky.sunIntensity > 0.0f ? sky.sunGlow : 0.0f;
    glUniformMatrix4fv(k.inverseViewRotProj, 1, GL_FALSE, glm::value_ptr(inverse));
    glUniform3fv(k.zenith, 1, glm::value_ptr(sky.zenithColor));
    glUniform3fv(k.horizon, 1, glm::value_ptr(sky.horizonColor));
    glUniform3fv(k.ground, 1, glm::value_ptr(sky.groundColor));
    // At the horizon the shader takes a power of 0, which GLSL leaves undefined for an exponent of
    // 0 or less.
    glUniform1f(k.exponent, std::max(sky.gradientExponent, 0.01f));
    glUniform3fv(k.sunTowards, 1, glm::value_ptr(towards));
    glUniform3fv(k.sunColor, 1, glm::value_ptr(sky.sunColor));
    glUniform1f(k.sunGlow, glow);
    glUniform1i(k.sunPass, 0);
    const auto [firstRow, lastRow] = skyRowsShown(sky, inverse, frame.camPos);
    if (firstRow <= lastRow) {
        const int cellIndices = 6 * skyColumns;
        // Rows 10 to 23, for example, are 14 * 72 = 1008 indices or 336 triangles, starting at
        // index 720, which is byte 1440 of the index buffer.
        const int count = (lastRow - firstRow + 1) * cellIndices;
        glBindVertexArray(programs_->skyVao);
        glDrawElements(
            GL_TRIANGLES, count, GL_UNSIGNED_SHORT,
            reinterpret_cast<void*>(static_cast<std::uintptr_t>(firstRow * cellIndices) * sizeof(std::uint16_t)));
        ++stats_.drawCalls;
        stats_.triangles += count / 3;
    }
    // Runs before the depth comparison is restored, because the square also lies on the far plane
    // and must be hidden by meshes in front of it.
    sunPass(frame, viewRotProj, inverse, towards, glow);
    glDepthFunc(GL_LESS);
}

// The sun's disc and halo, on a square around it while it is in front of the camera.
void GlRenderer::sunPass(const Frame& frame, const glm::mat4& viewRotProj, const glm::mat4& inverse,
                         const glm::vec3& towards, float glow)
{
    const SkyMaterial& sky = *frame.sky;
    // With w = 0 the sun is a direction rather than a point, so it projects as if infinitely far
    // away.
    const glm::vec4 clip = viewRotProj * glm::vec4(towards, 0.0f);
    if (!(clip.w > 0.0f))
        return;
    // Out to where the halo has faded (cosine 0.99, about 8 degrees), with a margin.
    const float reach = 1.5f * std::tan(std::acos(std::min(0.99f, sky.sunDiscSize)));
    const glm::vec2 center = glm::vec2(clip) / clip.w;
    // The projection's diagonal turns the tangent of an angle into screen units. At cosine 0.99
    // the tangent is 0.1425 and reach 0.214; a vertical field of view of 60 degrees scales that by
    // 1.732 to a half height of 0.37. A disc wider than the halo enlarges the square.
    const glm::vec2 half(frame.proj[0][0] * reach, frame.proj[1][1] * reach);
    // The square is skipped once it lies wholly beyond an edge of the screen, not as soon as its
    // centre does.
    if (!(std::abs(center.x) < 1.0f + half.x && std::abs(center.y) < 1.0f + half.y))
        return;
    glUseProgram(programs_->sun);
    const auto& n = programs_->sunU;
    glUniformMatrix4fv(n.inverseViewRotProj, 1, GL_FALSE, glm::value_ptr(inverse));
    glUniform3fv(n.sunTowards, 1, glm::value_ptr(towards));
    glUniform3fv(n.sunColor, 1, glm::value_ptr(sky.sunColor));
    glUniform1f(n.sunGlow, glow);
    glUniform1f(n.sunDisc, sky.sunDiscSize);
    // Makes the vertex shader place the corners from gl_VertexID: 0 is the lower left, 1 the lower
    // right, 2 the upper left and 3 the upper right, the order a triangle strip needs.
    glUniform1i(n.sunPass, 1);
    glUniform4f(n.sunRect, center.x, center.y, half.x, half.y);
    glEnable(GL_BLEND);
    // The source is already weighted. Inside the disc alpha is 0.9, so a tenth of the sky shows
    // through; in the halo alpha is 0 and its light is simply added.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDisable(GL_BLEND);
    ++stats_.drawCalls;
}

// Transparent meshes, back to front, over what is there.
void GlRenderer::transparentPass(Frame& frame)
{
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: a source of 0.5 over 1
    // gives 0.5 + 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Depth is still tested against the opaque meshes but not written, so transparent meshes do
    // not cut holes in one another.
    glDepthMask(GL_FALSE);
    // The program kept the view, sun and haze values set in litPass, so only the values of each
    // mesh and material are sent again.
    glUseProgram(programs_->lit);
    frame.lastMaterial = nullptr;
    for (const DrawItem& item : frame.transparent) {
        drawLit(item, frame);
        ++stats_.transparent;
    }
}

// Leaves the GL state as the frame found it.
void GlRenderer::endFrame()
{
    // Needed by the next clear, which would otherwise leave the old depth in place. Culling may
    // also still be on from the last transparent mesh, and the front-end's layers draw right after
    // this.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
    glUseProgram(0);
}

}  // namespace engine
