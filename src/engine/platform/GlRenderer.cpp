/*
 * Draws a scene through a camera with OpenGL 3.3. init() links three programs, and render() then
 * gathers the visible meshes, picks a sun, fills a depth map from the sun's side if shadows apply,
 * and draws opaque meshes, sky and transparent meshes in that order. Mesh buffers are made on
 * first use and cached by mesh address, and the shadow map is created when first needed. The
 * passes share GL state such as depth function, depth mask and bound program, so each sets what it
 * depends on. These calls need a current GL context, including shutdown(), which frees the GL
 * objects.
 */
#include "engine/platform/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>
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

namespace engine {
namespace {

// Positions go to world space once and serve lighting, fog and both projections. The shadow lookup
// point alone is shifted along the normal, so the drawn geometry does not move. Attribute
// locations 0 to 2 must match the layout set in upload().
const char* litVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform vec3 uSunDir;
uniform float uNormalOffset;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec4 vLightPos;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vec3 n = normalize(uNormalMatrix * aNormal);
    // Look the shadow up a little off the surface, on the side that faces the sun.
    vec3 towardsSun = dot(n, -uSunDir) >= 0.0 ? n : -n;
    vWorld = world.xyz;
    vNormal = n;
    vColor = aColor;
    vLightPos = uLightViewProj * vec4(world.xyz + towardsSun * uNormalOffset, 1.0);
    gl_Position = uViewProj * world;
}
)";

// Shades with ambient, sun diffuse and a highlight, then applies fog to lit and unlit meshes
// alike. Back faces flip their normal, since culling is off. sunVisibility() averages nine depth
// comparisons around the point: if six pass fully it returns 0.667, which at strength 0.75 leaves
// 0.75 of the sunlight. Points outside the map count as lit. Fog grows with distance from the
// camera: density 0.01 at 100 m gives 1 - exp(-1), about 0.63.
const char* litFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec4 vLightPos;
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
uniform sampler2DShadow uShadowMap;
uniform int uShadows;
uniform float uShadowStrength;
uniform float uShadowTexel;
out vec4 fragColor;

float sunVisibility() {
    vec3 p = vLightPos.xyz / vLightPos.w * 0.5 + 0.5;
    if (p.z >= 1.0 || p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0)
        return 1.0;
    float lit = 0.0;
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x)
            lit += texture(uShadowMap, vec3(p.xy + vec2(x, y) * uShadowTexel, p.z));
    return lit / 9.0;
}

void main() {
    vec4 base = uColor * vColor;
    vec3 color;
    if (uUnlit != 0) {
        color = base.rgb;
    } else {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing)
            n = -n;
        vec3 toSun = -uSunDir;
        float diffuse = max(dot(n, toSun), 0.0);
        float visible = 1.0;
        if (uShadows != 0 && diffuse > 0.0)
            visible = mix(1.0, sunVisibility(), uShadowStrength);
        vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
        vec3 toEye = normalize(uCameraPos - vWorld);
        float highlight = 0.0;
        if (uSpecular > 0.0 && diffuse > 0.0)
            highlight = uSpecular * pow(max(dot(n, normalize(toSun + toEye)), 0.0), 40.0);
        color = base.rgb * (ambient + uSunColor * diffuse * visible) + uSunColor * highlight * visible + uEmissive;
    }
    float fog = 1.0 - exp(-length(vWorld - uCameraPos) * uFogDensity);
    color = mix(color, uFogColor, clamp(fog, 0.0, 1.0));
    fragColor = vec4(color, clamp(base.a, 0.0, 1.0));
}
)";

// Reads only location 0, so the vertex arrays built for the lit program serve the shadow pass too.
const char* depthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * uModel * vec4(aPosition, 1.0); }
)";

// Empty because the shadow framebuffer has no colour attachment; depth is written without help
// from the shader.
const char* depthFragment = R"(#version 330 core
void main() {}
)";

// Corners come from gl_VertexID, with no vertex buffer: 0, 1 and 2 give (-1, -1), (3, -1) and (-1,
// 3), a triangle whose overhang is clipped away. Setting z equal to w puts its depth at exactly 1.
const char* skyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    // One triangle over the whole screen, on the far plane: drawn after the opaque meshes, it
    // is shaded only where they left the screen empty.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* skyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInverseViewRotProj;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform float uExponent;
uniform vec3 uSunTowards;
uniform vec3 uSunColor;
uniform float uSunDisc;
uniform float uSunGlow;
out vec4 fragColor;
void main() {
    vec4 p = uInverseViewRotProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(p.xyz / p.w);
    vec3 color;
    if (dir.y >= 0.0)
        color = mix(uHorizon, uZenith, pow(dir.y, uExponent));
    else
        color = mix(uHorizon, uGround, pow(min(-dir.y * 8.0, 1.0), 0.6));
    float c = dot(dir, uSunTowards);
    if (c > 0.0) {
        color += uSunColor * uSunGlow * (pow(c, 600.0) * 1.5 + pow(c, 24.0) * 0.35);
        if (c > uSunDisc)
            color = mix(color, vec3(1.0, 0.98, 0.92), 0.9);
    }
    fragColor = vec4(color, 1.0);
}
)";

// Returns 0 on failure, a name GL does not give to a shader, so callers can test the result
// directly. The name argument serves only the log message.
unsigned compile(GLenum type, const char* source, const char* name)
{
    unsigned shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    int ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char info[2048] = {};
        glGetShaderInfoLog(shader, sizeof info, nullptr, info);
        Log::error(std::string("Renderer - shader ") + name + " did not compile: " + info);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Both stages are compiled before either is checked, so errors in both reach the log in one run.
// Returns 0 on failure, with nothing left allocated.
unsigned link(const char* vertex, const char* fragment, const char* name)
{
    unsigned vs = compile(GL_VERTEX_SHADER, vertex, name);
    unsigned fs = compile(GL_FRAGMENT_SHADER, fragment, name);
    if (!vs || !fs) {
        // One of the two may be 0 here; glDeleteShader ignores 0.
        glDeleteShader(vs);
        glDeleteShader(fs);
        return 0;
    }
    unsigned program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // The shaders are only marked for deletion while attached; GL frees them along with the
    // program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    int ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char info[2048] = {};
        glGetProgramInfoLog(program, sizeof info, nullptr, info);
        Log::error(std::string("Renderer - program ") + name + " did not link: " + info);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// One mesh to draw in the current frame. The renderer pointer is borrowed from the scene, so items
// must not outlive the render() call that gathered them.
struct DrawItem {
    const MeshRenderer* renderer;
    glm::mat4 model;
    float viewDepth;
};

// Uniform locations of one program, looked up once.
class Uniforms {
public:
    // Call this before the first lookup. It does not empty the cache, so locations found for an
    // earlier program would stay.
    void bind(unsigned program) { program_ = program; }
    int operator()(const char* name)
    {
        auto it = cache_.find(name);
        if (it != cache_.end())
            return it->second;
        int loc = glGetUniformLocation(program_, name);
        // A name the program lacks gives -1, which is cached as well; glUniform calls ignore
        // location -1.
        cache_.emplace(name, loc);
        return loc;
    }

private:
    unsigned program_ = 0;
    std::map<std::string, int> cache_;
};

} // namespace

// GL buffers of one mesh. The destructor deletes them, so erasing a map entry needs the context to
// be current.
struct GlRenderer::GpuMesh {
    // Weak, so the cache does not keep a mesh alive; expiry marks the entry as stale.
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

// Owns the three programs with their uniform caches, so locations are dropped together with the
// programs they belong to. Zero names are ignored on deletion, which lets a partly linked set be
// destroyed.
struct GlRenderer::Programs {
    unsigned lit = 0, depth = 0, sky = 0;
    Uniforms litU, depthU, skyU;
    ~Programs()
    {
        glDeleteProgram(lit);
        glDeleteProgram(depth);
        glDeleteProgram(sky);
    }
};

GlRenderer::GlRenderer() = default;
GlRenderer::~GlRenderer()
{
    // GL objects need the context; shutdown() frees them while it is current.
    if (ready_)
        shutdown();
}

bool GlRenderer::init()
{
    // Frees what an earlier init() made, so calling it again rebuilds from nothing.
    shutdown();
    auto programs = std::make_unique<Programs>();
    programs->lit = link(litVertex, litFragment, "lit");
    programs->depth = link(depthVertex, depthFragment, "depth");
    programs->sky = link(skyVertex, skyFragment, "sky");
    // On failure the local set is destroyed with whatever did link, and ready_ stays false, so
    // renderActiveScene() just clears the screen.
    if (!programs->lit || !programs->depth || !programs->sky)
        return false;
    programs->litU.bind(programs->lit);
    programs->depthU.bind(programs->depth);
    programs->skyU.bind(programs->sky);
    programs_ = std::move(programs);
    // The core profile needs a vertex array bound even for the sky triangle, which has no
    // attributes.
    glGenVertexArrays(1, &emptyVao_);
    ready_ = true;
    return true;
}

void GlRenderer::shutdown()
{
    meshes_.clear();
    programs_.reset();
    if (emptyVao_)
        glDeleteVertexArrays(1, &emptyVao_);
    if (shadowFbo_)
        glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowTexture_)
        glDeleteTextures(1, &shadowTexture_);
    // Zeroed names and resolution make a repeated call harmless and cause ensureShadowMap() to
    // allocate afresh.
    emptyVao_ = shadowFbo_ = shadowTexture_ = 0;
    shadowResolution_ = 0;
    ready_ = false;
}

// Returns the cached buffers for a mesh, building them on first use. A hit depends on the mesh's
// identity alone: vertices changed later in the same Mesh object are not uploaded again. The
// returned pointer belongs to meshes_ and lasts until that entry is erased.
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
    std::vector<float> data;
    data.reserve(n * 10);
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec3& p = mesh->positions[i];
        // Shorter normal or colour arrays are filled up with an upward normal and opaque white, so
        // vertex i keeps its ten floats and the stride holds.
        glm::vec3 nrm = i < mesh->normals.size() ? mesh->normals[i] : glm::vec3(0, 1, 0);
        glm::vec4 c = i < mesh->colors.size() ? mesh->colors[i] : glm::vec4(1.0f);
        data.insert(data.end(), {p.x, p.y, p.z, nrm.x, nrm.y, nrm.z, c.r, c.g, c.b, c.a});
    }
    glGenVertexArrays(1, &gpu->vao);
    glBindVertexArray(gpu->vao);
    glGenBuffers(1, &gpu->vbo);
    glBindBuffer(GL_ARRAY_BUFFER, gpu->vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &gpu->ebo);
    // The element buffer binding is stored in the vertex array, so it must be made while gpu->vao
    // is bound; drawing then needs only the vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu->ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(std::uint32_t)),
                 mesh->indices.data(), GL_STATIC_DRAW);
    // Ten floats are 40 bytes per vertex: position at byte 0, normal at 12, colour at 24.
    const GLsizei stride = 10 * sizeof(float);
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

// Drops buffers whose mesh has been freed. The iterator comes from erase() or std::next(), since
// an erased one cannot be advanced.
void GlRenderer::pruneMeshes()
{
    for (auto it = meshes_.begin(); it != meshes_.end();)
        it = it->second->source.expired() ? meshes_.erase(it) : std::next(it);
}

// Makes sure a depth texture and framebuffer of the wanted size exist, and returns false if the
// driver rejects them. When it builds them it leaves its own framebuffer bound.
bool GlRenderer::ensureShadowMap(int resolution)
{
    // Clamped before the comparison, so a request for 100 matches the stored 256 and does not
    // rebuild the map each frame.
    resolution = std::clamp(resolution, 256, 8192);
    if (shadowTexture_ && resolution == shadowResolution_)
        return true;
    if (shadowFbo_)
        glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowTexture_)
        glDeleteTextures(1, &shadowTexture_);
    glGenTextures(1, &shadowTexture_);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, resolution, resolution, 0, GL_DEPTH_COMPONENT, GL_FLOAT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Comparison mode is what sampler2DShadow needs: a lookup returns how far the reference depth
    // passes the test, and linear filtering blends neighbouring results, not depths.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
    // There is no colour attachment, so colour drawing and reading are switched off for this
    // framebuffer.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!complete) {
        Log::error("Renderer - shadow map framebuffer is incomplete");
        glDeleteFramebuffers(1, &shadowFbo_);
        glDeleteTextures(1, &shadowTexture_);
        shadowFbo_ = shadowTexture_ = 0;
        shadowResolution_ = 0;
        return false;
    }
    shadowResolution_ = resolution;
    return true;
}

void GlRenderer::clear(int width, int height)
{
    // The shadow pass leaves the viewport at the map's size, so it is set again here.
    glViewport(0, 0, width, height);
    glClearColor(clearColor.r, clearColor.g, clearColor.b, 1.0f);
    glClearDepth(1.0);
    // glClear obeys the depth mask; with writes off the old depths would remain.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlRenderer::renderActiveScene(int width, int height)
{
    Scene* scene = SceneManager::activeScene();
    Camera* camera = scene ? findRenderCamera(*scene) : nullptr;
    if (ready_ && scene && camera)
        render(*scene, *camera, width, height);
    else
        clear(width, height);
}

void GlRenderer::render(const Scene& scene, const Camera& camera, int width, int height)
{
    // Reset ahead of the early return, so a skipped frame reports zeros.
    stats_ = {};
    if (!ready_ || width <= 0 || height <= 0)
        return;
    // Freed meshes are looked for once in 120 frames; in between, the weak pointer check in
    // upload() guards against a reused address.
    if (++frames_ % 120 == 0)
        pruneMeshes();

    // The target may be other than the default framebuffer. The shadow pass binds its own, so the
    // present binding is noted first and put back after that pass.
    GLint targetFbo = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &targetFbo);

    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    const glm::mat4 view = camera.viewMatrix();
    const glm::mat4 proj = camera.projectionMatrix(aspect);
    const glm::mat4 viewProj = proj * view;
    const glm::vec3 camPos = camera.viewPosition();
    const glm::vec3 camForward = camera.viewForward();

    // Gather what is drawn.
    std::vector<DrawItem> opaque, transparent;
    for (const auto& object : scene.objects()) {
        if (object->destroyed() || !object->activeInHierarchy())
            continue;
        for (const MeshRenderer* r : object->getComponents<MeshRenderer>()) {
            // upload() and draw() dereference mesh and material without checks, so items missing
            // either are dropped here.
            if (!r->enabled() || !r->mesh || !r->material || r->mesh->empty())
                continue;
            DrawItem item{r, renderWorldMatrix(object->transform()), 0.0f};
            glm::vec3 center = glm::vec3(item.model * glm::vec4(r->mesh->bounds().center(), 1.0f));
            // One depth per object, taken at the centre of its bounds; large or interlocking
            // transparent meshes are therefore ordered only approximately.
            item.viewDepth = (view * glm::vec4(center, 1.0f)).z;
            (r->material->transparent ? transparent : opaque).push_back(item);
        }
    }
    // Farthest first, as blending needs: depths 3, 12 and 7 are drawn as 12, 7, 3. Being stable,
    // the sort keeps scene order for equal depths, so ties do not flicker between frames.
    std::stable_sort(transparent.begin(), transparent.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.viewDepth > b.viewDepth; });
    // Surfaces lying on others first, the highest layer first: they win the depth test either
    // way, and what they cover is then not shaded underneath them.
    std::stable_sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& b) {
        return a.renderer->material->depthLayer > b.renderer->material->depthLayer;
    });

    // The sun.
    const Light* sun = RenderSettings::sun;
    // The chosen sun counts only while active and in the scene being drawn. Otherwise the light
    // found in the scene stands in, and if that one is inactive there is no sun: no further light
    // is tried.
    if (sun && (!sun->isActiveAndEnabled() || &sun->gameObject().scene() != &scene))
        sun = nullptr;
    if (!sun)
        sun = scene.findComponent<Light>();
    if (sun && !sun->isActiveAndEnabled())
        sun = nullptr;
    // Without a sun the direction is still a unit vector and the colour black, so the shader needs
    // no special case and ambient light remains.
    const glm::vec3 sunDir = sun ? glm::normalize(sun->direction()) : glm::vec3(0, -1, 0);
    const glm::vec3 sunColor = sun ? sun->color * sun->intensity : glm::vec3(0.0f);

    // Shadow pass: one cascade, a square around the camera's focus, snapped to whole texels so
    // that it does not shimmer as the camera turns.
    bool shadows = sun && sun->shadows && Platform::quality().shadowCascades > 0 && ensureShadowMap(sun->shadowResolution);
    glm::mat4 lightViewProj(1.0f);
    float texelWorld = 0.0f;
    if (shadows) {
        const float radius = std::max(sun->shadowDistance, 1.0f);
        const glm::vec3 focus = camPos + camForward * std::max(camera.focusDistance, 0.0f);
        // A sun within about 8 degrees of vertical would be nearly parallel to the y axis, and
        // lookAt cannot build a basis from parallel vectors; z then serves as up.
        const glm::vec3 up = std::abs(sunDir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
        // Placed at the world origin, so this matrix only rotates. The texel grid stays fixed in
        // the world while the camera moves, which the snapping below relies on.
        const glm::mat4 lightView = glm::lookAtLH(glm::vec3(0.0f), sunDir, up);
        glm::vec3 c = glm::vec3(lightView * glm::vec4(focus, 1.0f));
        // World size of one texel: a radius of 50 m at 2048 texels gives 100 / 2048, about 0.0488
        // m. A focus at x = 1.23 then snaps down to 25 texels, about 1.2207.
        texelWorld = 2.0f * radius / static_cast<float>(shadowResolution_);
        c.x = std::floor(c.x / texelWorld) * texelWorld;
        c.y = std::floor(c.y / texelWorld) * texelWorld;
        // Casters up to 300 m towards the sun still throw their shadow into the square.
        lightViewProj = glm::orthoLH_NO(c.x - radius, c.x + radius, c.y - radius, c.y + radius, c.z - 300.0f,
                                        c.z + radius) *
                        lightView;

        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        glViewport(0, 0, shadowResolution_, shadowResolution_);
        glDepthMask(GL_TRUE);
        glClearDepth(1.0);
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        // Both sides cast, so open or single-sided meshes throw shadows too.
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Pushes stored depths away from the sun, more on steep slopes, so that lit surfaces do
        // not shadow themselves through rounding.
        glPolygonOffset(1.5f, 3.0f);
        glUseProgram(programs_->depth);
        auto& u = programs_->depthU;
        glUniformMatrix4fv(u("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProj));
        auto cast = [&](const DrawItem& item) {
            const MeshRenderer& r = *item.renderer;
            // Transparent materials cast a full shadow from alpha 0.5 upwards and none below; the
            // map stores depth only and cannot hold a partial shadow.
            if (!r.castShadows || (r.material->transparent && r.material->color.a < 0.5f))
                return;
            GpuMesh* gpu = upload(r.mesh);
            glUniformMatrix4fv(u("uModel"), 1, GL_FALSE, glm::value_ptr(item.model));
            glBindVertexArray(gpu->vao);
            glDrawElements(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr);
            ++stats_.shadowCasters;
        };
        for (const DrawItem& item : opaque)
            cast(item);
        for (const DrawItem& item : transparent)
            cast(item);
        glDisable(GL_POLYGON_OFFSET_FILL);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<unsigned>(targetFbo));
    }

    // Must follow the shadow pass, once the target is bound again, or it would wipe the shadow map
    // instead.
    clear(width, height);

    // Lit meshes.
    glEnable(GL_DEPTH_TEST);
    // Strictly less, so at equal depth the surface drawn first stays; together with the opaque
    // sort, that is the one with the higher layer.
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    // Culling is off, so the winding only decides gl_FrontFacing, by which the lit shader turns
    // normals.
    glFrontFace(GL_CW);  // front sides wind clockwise on screen in the left-handed view
    glUseProgram(programs_->lit);
    auto& u = programs_->litU;
    glUniformMatrix4fv(u("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniformMatrix4fv(u("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProj));
    glUniform3fv(u("uSunDir"), 1, glm::value_ptr(sunDir));
    glUniform3fv(u("uSunColor"), 1, glm::value_ptr(sunColor));
    glUniform3fv(u("uAmbientSky"), 1, glm::value_ptr(RenderSettings::ambientSkyColor));
    glUniform3fv(u("uAmbientGround"), 1, glm::value_ptr(RenderSettings::ambientGroundColor));
    glUniform3fv(u("uCameraPos"), 1, glm::value_ptr(camPos));
    glUniform3fv(u("uFogColor"), 1, glm::value_ptr(RenderSettings::fogColor));
    glUniform1f(u("uFogDensity"), std::max(RenderSettings::fogDensity, 0.0f));
    glUniform1f(u("uShadowStrength"), sun ? std::clamp(sun->shadowStrength, 0.0f, 1.0f) : 0.0f);
    // Step between neighbouring samples in texture coordinates, 1 / 2048 for a 2048 map;
    // texelWorld is the same step in metres.
    glUniform1f(u("uShadowTexel"), shadowResolution_ > 0 ? 1.0f / static_cast<float>(shadowResolution_) : 0.0f);
    // One and a half texels in metres, so the offset grows as the map gets coarser; it is 0
    // without shadows.
    glUniform1f(u("uNormalOffset"), texelWorld * 1.5f);
    glUniform1i(u("uShadowMap"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadows ? shadowTexture_ : 0);

    auto draw = [&](const DrawItem& item) {
        const MeshRenderer& r = *item.renderer;
        const Material& m = *r.material;
        GpuMesh* gpu = upload(r.mesh);
        // The inverse transpose keeps normals perpendicular under uneven scale: with scale (2, 1,
        // 1) the normal (1, 1, 0) becomes (0.5, 1, 0), which the shader then normalizes.
        glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
        glUniformMatrix4fv(u("uModel"), 1, GL_FALSE, glm::value_ptr(item.model));
        glUniformMatrix3fv(u("uNormalMatrix"), 1, GL_FALSE, glm::value_ptr(normalMatrix));
        glUniform4fv(u("uColor"), 1, glm::value_ptr(m.color));
        glUniform3fv(u("uEmissive"), 1, glm::value_ptr(m.emissive));
        glUniform1i(u("uUnlit"), m.unlit ? 1 : 0);
        glUniform1f(u("uSpecular"), m.specular);
        // Decided per mesh; at 0 the shader skips the shadow lookup, which matters because no map
        // is bound when shadows are off.
        glUniform1i(u("uShadows"), shadows && r.receiveShadows ? 1 : 0);
        if (m.depthLayer != 0) {
            glEnable(GL_POLYGON_OFFSET_FILL);
            // Negative offsets pull the surface towards the camera so it wins over the one it lies
            // on; layer 2 gives -2 and -8. It is switched off after the draw so that the next mesh
            // is unaffected.
            glPolygonOffset(-1.0f * static_cast<float>(m.depthLayer), -4.0f * static_cast<float>(m.depthLayer));
        }
        glBindVertexArray(gpu->vao);
        glDrawElements(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr);
        if (m.depthLayer != 0)
            glDisable(GL_POLYGON_OFFSET_FILL);
        ++stats_.drawCalls;
        stats_.triangles += gpu->indexCount / 3;
    };
    glDisable(GL_BLEND);
    for (const DrawItem& item : opaque)
        draw(item);

    // Sky, behind everything: where the depth buffer still holds the far plane.
    if (const auto& sky = RenderSettings::skybox) {
        glEnable(GL_DEPTH_TEST);
        // The sky's depth is exactly 1, the same as the cleared buffer, so GL_LESS would reject it
        // everywhere.
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        glDisable(GL_BLEND);
        glUseProgram(programs_->sky);
        auto& u = programs_->skyU;
        // Cutting the view to its 3x3 part removes the camera's position, so unprojected points
        // are directions from the eye and the sky does not shift as the camera moves.
        glm::mat4 inverse = glm::inverse(proj * glm::mat4(glm::mat3(view)));
        glUniformMatrix4fv(u("uInverseViewRotProj"), 1, GL_FALSE, glm::value_ptr(inverse));
        glUniform3fv(u("uZenith"), 1, glm::value_ptr(sky->zenithColor));
        glUniform3fv(u("uHorizon"), 1, glm::value_ptr(sky->horizonColor));
        glUniform3fv(u("uGround"), 1, glm::value_ptr(sky->groundColor));
        // Kept above zero because GLSL leaves pow(0, y) undefined for y <= 0, and dir.y is 0 at
        // the horizon.
        glUniform1f(u("uExponent"), std::max(sky->gradientExponent, 0.01f));
        // Normalizing a zero vector would give NaN and spoil the glow, so a missing direction
        // becomes straight up.
        glm::vec3 towards = glm::length(sky->sunDirection) > 1e-6f ? glm::normalize(sky->sunDirection) : glm::vec3(0, 1, 0);
        glUniform3fv(u("uSunTowards"), 1, glm::value_ptr(towards));
        glUniform3fv(u("uSunColor"), 1, glm::value_ptr(sky->sunColor));
        glUniform1f(u("uSunDisc"), sky->sunDiscSize);
        glUniform1f(u("uSunGlow"), sky->sunIntensity > 0.0f ? sky->sunGlow : 0.0f);
        glBindVertexArray(emptyVao_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats_.drawCalls;
        // The transparent pass reuses draw(), whose uniform calls act on the program in use, so
        // the lit program must be bound again along with its depth test.
        glDepthFunc(GL_LESS);
        glUseProgram(programs_->lit);
    }


    // Transparent meshes, back to front, over what is there.
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: alpha 0.4 over 1 gives 0.4
    // + 0.6 = 1, where the colour factors would give 0.16 + 0.6 = 0.76.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Depth is still tested, so opaque meshes hide what lies behind them, but not written, so
    // transparent surfaces do not cut each other out.
    glDepthMask(GL_FALSE);
    for (const DrawItem& item : transparent) {
        draw(item);
        ++stats_.transparent;
    }

    // Leaves depth writes on and blending, depth test, vertex array and program off for whatever
    // draws next.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
    glUseProgram(0);
}

} // namespace engine
