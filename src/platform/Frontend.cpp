/*
 * Ties the SDL window, the GL renderer and the layers into one frame loop. run times and paces the
 * frames; runFrame applies the platform settings, takes in events, advances the application, draws
 * and swaps. The layers need the window and the GL context, so init creates those first and
 * shutdown frees the layers before them. Platform carries the quit request, the screen size and
 * the quality settings between the application and this loop.
 */
#include "platform/Frontend.h"

#include <chrono>
#include <thread>

#include <SDL.h>
#include <epoxy/gl.h>

#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Platform.h"

namespace engine {

Frontend::Frontend() = default;
Frontend::~Frontend() { shutdown(); }

bool Frontend::init(const GlWindowOptions& options)
{
    // On a front-end that is already running this also releases its layers, so they have to be
    // added again.
    shutdown();
    if (!window_.create(options))
        return false;
    if (!renderer_.init()) {
        window_.destroy();
        return false;
    }
    // Frames are paced by sleeping, never by the display.
    SDL_GL_SetSwapInterval(0);
    applyPlatformSettings();
    initialised_ = true;
    for (auto it = layers_.begin(); it != layers_.end();)
        it = (*it)->init() ? std::next(it) : layers_.erase(it);
    return true;
}

void Frontend::shutdown()
{
    if (!initialised_)
        return;
    // Layers and renderer delete GL objects, which needs this window's context to be current.
    window_.makeCurrent();
    for (auto it = layers_.rbegin(); it != layers_.rend(); ++it)
        (*it)->shutdown();
    layers_.clear();
    renderer_.shutdown();
    window_.destroy();
    initialised_ = false;
}

FrontendLayer* Frontend::addLayer(std::shared_ptr<FrontendLayer> layer)
{
    if (!layer)
        return nullptr;
    if (initialised_ && !layer->init())
        return nullptr;
    layers_.push_back(std::move(layer));
    return layers_.back().get();
}

void Frontend::toggleFullscreen()
{
    SDL_Window* w = window_.window();
    if (!w)
        return;
    // The desktop flag contains the SDL_WINDOW_FULLSCREEN bit, so either kind of fullscreen counts
    // as full.
    bool full = (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(w, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void Frontend::pumpEvents()
{
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT)
            Platform::quit();
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)
            Platform::quit();
        if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11 && !event.key.repeat)
            toggleFullscreen();
        for (auto& layer : layers_)
            if (layer->processEvent(event))
                break;
    }
}

void Frontend::applyPlatformSettings()
{
    const QualitySettings& q = Platform::quality();
    if (q.neverSleep != neverSleep_) {
        if (q.neverSleep)
            SDL_DisableScreenSaver();
        else
            SDL_EnableScreenSaver();
        neverSleep_ = q.neverSleep;
    }
    int cursor = Input::cursorVisible() ? 1 : 0;
    if (cursor != cursorShown_) {
        SDL_ShowCursor(cursor ? SDL_ENABLE : SDL_DISABLE);
        cursorShown_ = cursor;
    }
    int w = 0, h = 0;
    window_.drawableSize(w, h);
    // A size of 0 is not passed on, so Platform keeps the last usable one.
    if (w > 0 && h > 0 && (w != Platform::screenWidth() || h != Platform::screenHeight()))
        Platform::setScreenSize(w, h);
}

void Frontend::drawFrame()
{
    int w = 0, h = 0;
    window_.drawableSize(w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    renderer_.renderActiveScene(w, h);
    for (auto& layer : layers_)
        layer->draw();
}

Image Frontend::capture()
{
    int w = 0, h = 0;
    window_.drawableSize(w, h);
    // The back buffer is undefined after a swap, so this has to run between drawFrame and
    // SDL_GL_SwapWindow.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    return readFramebuffer(w, h);
}

bool Frontend::screenshot(const std::string& pngPath)
{
    if (!initialised_)
        return false;
    drawFrame();
    return writePng(pngPath, capture());
}

bool Frontend::runFrame(Application& app, float frameTime)
{
    if (!initialised_)
        return false;
    applyPlatformSettings();
    pumpEvents();
    if (Platform::quitRequested())
        return false;
    for (auto& layer : layers_)
        layer->newFrame();
    app.frame(frameTime);
    // Applied again so that a cursor or sleep setting changed by the application takes effect
    // within this frame.
    applyPlatformSettings();
    drawFrame();
    SDL_GL_SwapWindow(window_.window());
    return !Platform::quitRequested();
}

void Frontend::run(Application& app)
{
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    auto deadline = last;  // when the next frame is due
    float frameTime = 0.0f;
    while (true) {
        auto frameStart = Clock::now();
        frameTime = std::chrono::duration<float>(frameStart - last).count();
        last = frameStart;
        if (!runFrame(app, frameTime))
            break;
        int target = Platform::quality().targetFrameRate;
        if (target <= 0)
            target = defaultFrameRate;
        // Frames are due on a fixed beat, so that a late wake-up is made up by the next frame
        // instead of adding to every frame; a frame later than one period starts a new beat.
        const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / target));
        deadline += period;
        const auto now = Clock::now();
        // At 60 frames per second the period is 16.7 ms. A frame due at 100 ms and done at 105
        // keeps its deadline, does not sleep, and the next is due at 116.7; one done at 120 puts
        // the limit at 103.3, so the deadline moves to 120.
        if (deadline < now - period)
            deadline = now;
        std::this_thread::sleep_until(deadline);
    }
}

}  // namespace engine
