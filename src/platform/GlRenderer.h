#pragma once
// Draws a scene with GL 3.3 core: lit meshes (the sun and ambient light from the sky, with
// haze, worked out per vertex), the shadows of the casters flattened onto the ground along
// the sun's direction, the sky gradient behind everything, then transparent materials blended
// back to front without depth writes. The framebuffer needs a stencil buffer for the shadows
// (without one, overlapping shadows darken twice).
// Needs a current GL context for every call; one renderer per context.
#include <cstdint>
#include <map>
#include <memory>

#include <glm/glm.hpp>

namespace engine {

class Scene;
class Camera;
class Mesh;

struct RenderStats {
    int drawCalls = 0;
    int triangles = 0;
    int transparent = 0;
    int shadowCasters = 0;
    int shadowTriangles = 0;
};

class GlRenderer {
public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    bool init();
    // Frees the GL objects; the context must still be current.
    void shutdown();
    bool ready() const { return ready_; }

    // Draws the scene as seen by `camera` into the bound framebuffer (viewport width x height).
    void render(const Scene& scene, const Camera& camera, int width, int height);
    // The active scene from its first enabled camera; only clears when there is none.
    void renderActiveScene(int width, int height);
    void clear(int width, int height);

    const RenderStats& lastStats() const { return stats_; }
    // Colour of the screen where nothing is drawn (no camera, no sky).
    glm::vec3 clearColor{0.12f, 0.13f, 0.15f};

private:
    struct GpuMesh;
    struct Programs;
    struct DrawItem;
    struct Frame;
    GpuMesh* upload(const std::shared_ptr<const Mesh>& mesh);
    void pruneMeshes();

    // The passes of render(), in their order.
    void gather(Frame& frame) const;
    void findSun(Frame& frame) const;
    void clearTargets(const Frame& frame) const;
    void litPass(Frame& frame);
    void shadowPass(const Frame& frame);
    void skyPass(const Frame& frame);
    void sunPass(const Frame& frame, const glm::mat4& viewRotProj, const glm::mat4& inverse, const glm::vec3& towards,
                 float glow);
    void transparentPass(Frame& frame);
    void endFrame();
    void drawLit(const DrawItem& item, Frame& frame);

    bool ready_ = false;
    std::unique_ptr<Programs> programs_;
    std::map<const Mesh*, std::unique_ptr<GpuMesh>> meshes_;
    unsigned emptyVao_ = 0;
    long frames_ = 0;
    RenderStats stats_;
};

}  // namespace engine
