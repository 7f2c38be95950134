/*
 * Draws the active scene into a renderbuffer-backed framebuffer inside a hidden window and hands
 * the pixels back as an Image or a PNG. init must succeed first; a nonzero fbo_ is what marks the
 * object ready, and shutdown clears it. Every GL object belongs to the hidden window's context, so
 * that context is made current before drawing or deleting.
 */
#include "platform/OffscreenRenderer.h"

#include <epoxy/gl.h>

#include "engine/Log.h"
#include "engine/Platform.h"

namespace engine {

OffscreenRenderer::~OffscreenRenderer() { shutdown(); }

bool OffscreenRenderer::init(int width, int height)
{
    // Lets init be called again, for instance to change the size, without leaking the earlier
    // window and buffers.
    shutdown();
    if (width <= 0 || height <= 0)
        return false;
    GlWindowOptions options;
    options.hidden = true;
    options.resizable = false;
    options.width = width;
    options.height = height;
    if (!window_.create(options))
        return false;
    if (!renderer_.init()) {
        window_.destroy();
        return false;
    }
    glGenRenderbuffers(1, &color_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::error("Offscreen renderer - framebuffer is incomplete");
        // Also zeroes fbo_, so ready() does not report true for an incomplete framebuffer.
        shutdown();
        return false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    width_ = width;
    height_ = height;
    Platform::setScreenSize(width, height);
    return true;
}

void OffscreenRenderer::shutdown()
{
    // GL names can be deleted only while their context exists, so this comes before the window is
    // destroyed. Calling shutdown twice is harmless, as the names are zeroed.
    if (window_.valid()) {
        window_.makeCurrent();
        if (fbo_)
            glDeleteFramebuffers(1, &fbo_);
        if (color_)
            glDeleteRenderbuffers(1, &color_);
        if (depth_)
            glDeleteRenderbuffers(1, &depth_);
        renderer_.shutdown();
    }
    fbo_ = color_ = depth_ = 0;
    window_.destroy();
}

Image OffscreenRenderer::render()
{
    if (!ready())
        return {};
    window_.makeCurrent();
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    renderer_.renderActiveScene(width_, height_);
    glFinish();
    // readFramebuffer reads whichever buffer is selected here, so the choice must come while fbo_
    // is still bound.
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    Image image = readFramebuffer(width_, height_);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return image;
}

bool OffscreenRenderer::shot(const std::string& pngPath)
{
    if (!ready()) {
        Log::error("Screenshot " + pngPath + " - no offscreen renderer");
        return false;
    }
    return writePng(pngPath, render());
}

}  // namespace engine
