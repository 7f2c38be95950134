#pragma once
// Pictures of the active scene without a visible window, for headless runs and tests:
// a hidden window (or SDL's offscreen driver when there is no display) with a GL context,
// and a framebuffer of its own that the scene is drawn into.
#include <string>

#include "platform/GlRenderer.h"
#include "platform/GlWindow.h"
#include "platform/Image.h"

namespace engine {

class OffscreenRenderer {
public:
    OffscreenRenderer() = default;
    ~OffscreenRenderer();
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    // Size in pixels; also becomes the Platform screen size, which cameras use.
    bool init(int width, int height);
    void shutdown();
    bool ready() const { return fbo_ != 0; }

    // The active scene from its first enabled camera (the clear colour when it has none).
    Image render();
    // render() written to a PNG file; false (and a log message) on failure.
    bool shot(const std::string& pngPath);

    GlRenderer& renderer() { return renderer_; }

private:
    GlWindow window_;
    GlRenderer renderer_;
    unsigned fbo_ = 0, color_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace engine
