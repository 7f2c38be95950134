// helisim-framebench: the simulator's window front-end measured on this machine's display
// (run it under Xvfb at 1280x720: scripts/bench.sh does). It sets the front-end up as the
// simulator does (UI, input and sound layers; the input layer is not the input source, the
// hover pilot is) in a scratch data folder, and prints:
//   - frames per second of the flight scene "Field" with each field and each helicopter,
//     frames unpaced, the pilot holding a hover;
//   - CPU time per frame (all threads of the process, so the GL driver's too) split into
//     simulation (the engine's frame), scene rendering (scene draw and buffer swap), UI (the
//     UI layer's frame) and the other layers, measured in separate frames that finish the
//     GL work at the end of each part;
//   - time from process start to the first rendered frame, for the simulator's first scene
//     and for "Field" (a fresh process each time, started by this one);
//   - the peak resident memory of this process after the flight scene frames.
//
// Options: --frames N (measured frames per configuration, default 240), --first-frame-only,
// --ui-only (the UI layer's CPU time per frame on every screen, or on --screen NAME, over a
// cleared frame, and the cost of a cleared frame's buffer swap), and --child SCENE (internal: draw one frame of SCENE
// and print the clock).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL.h>
#include <epoxy/gl.h>

#include "app/HeadlessSim.h"
#include "app/Scenes.h"
#include "desktop/AdOverlay.h"
#include "engine/Application.h"
#include "engine/Platform.h"
#include "engine/SceneManager.h"
#include "flight/Heli_physics.h"
#include "platform/Frontend.h"
#include "platform/ImGuiLayer.h"
#include "platform/OpenALAudio.h"
#include "platform/SdlInput.h"
#include "support/HoverPilot.h"
#include "support/TestSupport.h"

extern char** environ;

namespace {

constexpr int warmUpFrames = 60;

double monotonicSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double processCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

long statusKb(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(key) + ":";
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0)
            return std::atol(line.c_str() + prefix.size());
    return -1;
}

void writeFieldSettings(bool field2, const std::string& heli)
{
    std::filesystem::create_directories("settings");
    std::ofstream out("settings/Field.txt", std::ios::trunc);
    out << "field_1=" << (field2 ? "False" : "True") << "\n"
        << "field_2=" << (field2 ? "True" : "False") << "\n"
        << "heliName=" << heli << "\n";
}

// The simulator's front-end with its layers, on a scratch data folder.
struct Simulator {
    bool open()
    {
        engine::GlWindowOptions options;
        options.resizable = false;
        if (!frontend.init(options))
            return false;
        auto ui = std::make_shared<engine::ImGuiLayer>(frontend.window(), frontend.glContext());
        ui->addOverlay(app::drawAdOverlay);
        frontend.addLayer(ui);
        frontend.addLayer(std::make_shared<engine::SdlInput>(engine::InputSettings::loadDefault()));
        frontend.addLayer(std::make_shared<engine::OpenALAudio>());
        return true;
    }
    // open(), saying on stderr why when there is no window to draw in.
    bool openOrSay()
    {
        if (open())
            return true;
        std::fprintf(stderr, "helisim-framebench: no display or OpenGL 3.3 context\n");
        return false;
    }
    std::pair<int, int> drawableSize() const
    {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(frontend.window(), &w, &h);
        return {w, h};
    }
    ~Simulator()
    {
        engine::SceneManager::unload();
        frontend.shutdown();
    }

    app::HeadlessSim sim;  // the scene list, engine settings and main loop
    engine::Frontend frontend;
};

struct Split {
    double simulation = 0, render = 0, ui = 0, other = 0;  // s of CPU per frame
};

// Frames as Frontend::runFrame runs them, with the GL work finished and CPU time taken after each part.
Split measureSplit(Simulator& s, const testsupport::HoverPilot& pilot, int frames)
{
    Split total;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(s.frontend.window(), &w, &h);
    const auto& layers = s.frontend.layers();
    const double frameTime = 1.0 / 300.0;
    for (int i = 0; i < frames; ++i) {
        double t0 = processCpuSeconds();
        SDL_Event event;
        while (SDL_PollEvent(&event))
            for (auto& layer : layers)
                if (layer->processEvent(event))
                    break;
        for (auto& layer : layers)
            layer->newFrame();
        pilot.fly(s.sim);
        double t1 = processCpuSeconds();
        s.sim.frame(static_cast<float>(frameTime));
        double t2 = processCpuSeconds();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        s.frontend.renderer().renderActiveScene(w, h);
        glFinish();
        double t3 = processCpuSeconds();
        layers[0]->draw();  // the UI layer
        glFinish();
        double t4 = processCpuSeconds();
        for (std::size_t k = 1; k < layers.size(); ++k)
            layers[k]->draw();
        double t5 = processCpuSeconds();
        SDL_GL_SwapWindow(s.frontend.window());
        glFinish();
        double t6 = processCpuSeconds();
        total.other += (t1 - t0) + (t5 - t4);
        total.simulation += t2 - t1;
        total.render += (t3 - t2) + (t6 - t5);
        total.ui += t4 - t3;
    }
    total.simulation /= frames;
    total.render /= frames;
    total.ui /= frames;
    total.other /= frames;
    return total;
}

int runFrames(int frames)
{
    testsupport::TempDataDir dir;
    Simulator s;
    if (!s.openOrSay())
        return 1;
    const auto [w, h] = s.drawableSize();
    std::printf("Flight scene at %dx%d, %s; %d frames per configuration, unpaced\n", w, h,
                reinterpret_cast<const char*>(glGetString(GL_RENDERER)), frames);
    std::printf("%-8s %-10s %8s %10s %10s %10s %10s %10s\n", "field", "heli", "fps", "cpu ms", "sim ms", "render ms",
                "ui ms", "other ms");
    testsupport::HoverPilot pilot;
    for (const char* heli : {"Logo600", "Goblin380"}) {
        for (bool field2 : {false, true}) {
            writeFieldSettings(field2, heli);
            if (!s.sim.startFlight(false)) {
                std::fprintf(stderr, "helisim-framebench: the flight scene could not be built\n");
                return 1;
            }
            // Frames as the simulator runs them, with the real frame time, but not paced.
            auto flyFrames = [&](int n) {
                double last = monotonicSeconds();
                for (int i = 0; i < n; ++i) {
                    double now = monotonicSeconds();
                    pilot.fly(s.sim);
                    s.frontend.runFrame(s.sim.application(), static_cast<float>(now - last));
                    last = now;
                }
            };
            flyFrames(warmUpFrames);
            double wall0 = monotonicSeconds(), cpu0 = processCpuSeconds();
            flyFrames(frames);
            double wall = monotonicSeconds() - wall0, cpu = processCpuSeconds() - cpu0;
            Split split = measureSplit(s, pilot, std::max(60, frames / 4));
            std::printf("%-8s %-10s %8.1f %10.3f %10.3f %10.3f %10.3f %10.3f\n", field2 ? "field_2" : "field_1", heli,
                        frames / wall, cpu / frames * 1e3, split.simulation * 1e3, split.render * 1e3, split.ui * 1e3,
                        split.other * 1e3);
        }
    }
    std::printf("\nPeak resident memory after the flight scene frames: %.1f MiB\n", statusKb("VmHWM") / 1024.0);
    return 0;
}

// The UI layer alone on every screen: each frame clears the back buffer, draws the UI layer
// and finishes the GL work; the swap is timed apart over cleared frames with no UI.
int runUiFrames(int frames, const std::string& only)
{
    testsupport::TempDataDir dir;
    Simulator s;
    if (!s.openOrSay())
        return 1;
    const auto [w, h] = s.drawableSize();
    std::printf("UI layer at %dx%d over a cleared frame, %d frames per screen, ms of CPU per frame\n", w, h, frames);
    std::printf("%-14s %10s %10s\n", "screen", "ui ms", "best ms");
    const auto& layers = s.frontend.layers();
    for (const char* scene : {"Main_menu", "Field", "Transmitter", "HeliSettings", "Field_change", "Help"}) {
        if (!only.empty() && only != scene)
            continue;
        if (!s.sim.start(scene)) {
            std::fprintf(stderr, "helisim-framebench: the scene %s could not be built\n", scene);
            return 1;
        }
        for (int i = 0; i < warmUpFrames; ++i)
            s.frontend.runFrame(s.sim.application(), 1.0f / 60.0f);
        double total = 0, best = 1e9;
        for (int i = 0; i < frames; ++i) {
            s.sim.frame(1.0f / 60.0f);
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glViewport(0, 0, w, h);
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            glFinish();
            double t0 = processCpuSeconds();
            layers[0]->draw();
            glFinish();
            double t = processCpuSeconds() - t0;
            total += t;
            best = std::min(best, t);
            SDL_GL_SwapWindow(s.frontend.window());
        }
        std::printf("%-14s %10.3f %10.3f\n", scene, total / frames * 1e3, best * 1e3);
    }
    // A cleared frame: colour and depth (as the renderer clears), with the stencil too, and
    // the swap (CPU of this process, and wall time, which includes the display server's copy).
    double clearColourDepth = 0, clearAll = 0, swapCpu = 0, swapWall = 0;
    for (int i = 0; i < frames; ++i) {
        double t0 = processCpuSeconds();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glFinish();
        double t1 = processCpuSeconds();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glFinish();
        double t2 = processCpuSeconds(), w2 = monotonicSeconds();
        SDL_GL_SwapWindow(s.frontend.window());
        glFinish();
        double t3 = processCpuSeconds(), w3 = monotonicSeconds();
        clearColourDepth += t1 - t0;
        clearAll += t2 - t1;
        swapCpu += t3 - t2;
        swapWall += w3 - w2;
    }
    int depth = 0, stencil = 0;
    SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &depth);
    SDL_GL_GetAttribute(SDL_GL_STENCIL_SIZE, &stencil);
    std::printf("cleared frame (depth %d, stencil %d bits): clear colour+depth %.3f ms, +stencil %.3f ms; "
                "swap %.3f ms CPU, %.3f ms wall\n",
                depth, stencil, clearColourDepth / frames * 1e3, clearAll / frames * 1e3, swapCpu / frames * 1e3,
                swapWall / frames * 1e3);
    return 0;
}

// The child: start as the simulator starts, draw and show one frame; print the clock at the
// start of main, with the window and GL context open, with the layers ready, with the scene
// built, and with the first frame shown.
int firstFrameChild(const std::string& scene)
{
    const double mainStart = monotonicSeconds();
    Simulator s;
    engine::GlWindowOptions options;
    options.resizable = false;
    if (!s.frontend.init(options))
        return 1;
    const double window = monotonicSeconds();
    auto ui = std::make_shared<engine::ImGuiLayer>(s.frontend.window(), s.frontend.glContext());
    ui->addOverlay(app::drawAdOverlay);
    s.frontend.addLayer(ui);
    s.frontend.addLayer(std::make_shared<engine::SdlInput>(engine::InputSettings::loadDefault()));
    s.frontend.addLayer(std::make_shared<engine::OpenALAudio>());
    const double layers = monotonicSeconds();
    if (!s.sim.start(scene))
        return 1;
    const double built = monotonicSeconds();
    s.frontend.runFrame(s.sim.application(), 0.0f);
    glFinish();
    const double shown = monotonicSeconds();
    std::printf("%.9f %.9f %.9f %.9f %.9f\n", mainStart, window, layers, built, shown);
    std::fflush(stdout);
    return 0;
}

struct FirstFrame {
    double total = -1;  // s from spawning the process to its first frame shown
    double toMain = 0, window = 0, layers = 0, scene = 0, frame = 0;  // s, the parts of it
};

// A fresh process's first frame of `scene`; total < 0 on failure.
FirstFrame firstFrame(const char* self, const std::string& scene)
{
    FirstFrame result;
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::string sceneArg = scene;
    char* argv[] = {const_cast<char*>(self), const_cast<char*>("--child"), sceneArg.data(), nullptr};
    pid_t pid = 0;
    double start = monotonicSeconds();
    int rc = posix_spawn(&pid, self, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (rc != 0) {
        close(pipeFds[0]);
        return result;
    }
    std::string text;
    char buffer[256];
    ssize_t n;
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<std::size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    double t[5] = {};
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
        std::sscanf(text.c_str(), "%lf %lf %lf %lf %lf", &t[0], &t[1], &t[2], &t[3], &t[4]) != 5)
        return result;
    result.toMain = t[0] - start;
    result.window = t[1] - t[0];
    result.layers = t[2] - t[1];
    result.scene = t[3] - t[2];
    result.frame = t[4] - t[3];
    result.total = t[4] - start;
    return result;
}

int runFirstFrames(const char* self)
{
    testsupport::TempDataDir dir;
    std::printf("\nTime from process start to the first rendered frame, s (median of 5; best in brackets)\n");
    std::printf("%-10s %16s %10s %10s %10s %10s %10s\n", "scene", "total", "to main", "window", "layers", "scene",
                "frame");
    for (const char* scene : {app::firstScene, "Field"}) {
        std::vector<FirstFrame> runs;
        for (int i = 0; i < 5; ++i) {
            FirstFrame f = firstFrame(self, scene);
            if (f.total < 0) {
                std::fprintf(stderr, "helisim-framebench: the first frame of %s failed\n", scene);
                return 1;
            }
            runs.push_back(f);
        }
        std::sort(runs.begin(), runs.end(), [](const FirstFrame& a, const FirstFrame& b) { return a.total < b.total; });
        const FirstFrame& m = runs[runs.size() / 2];
        std::printf("%-10s %7.3f (%6.3f) %10.3f %10.3f %10.3f %10.3f %10.3f\n", scene, m.total, runs.front().total,
                    m.toMain, m.window, m.layers, m.scene, m.frame);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    int frames = 240;
    bool firstFrameOnly = false;
    bool uiOnly = false;
    std::string uiScreen;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--child" && i + 1 < argc)
            return firstFrameChild(argv[i + 1]);
        if (a == "--frames" && i + 1 < argc)
            frames = std::max(1, std::atoi(argv[++i]));
        else if (a == "--first-frame-only")
            firstFrameOnly = true;
        else if (a == "--ui-only")
            uiOnly = true;
        else if (a == "--screen" && i + 1 < argc)
            uiScreen = argv[++i];
        else {
            std::fprintf(stderr,
                         "usage: helisim-framebench [--frames N] [--first-frame-only | --ui-only [--screen NAME]]\n");
            return 2;
        }
    }
    char self[4096];
    ssize_t len = readlink("/proc/self/exe", self, sizeof self - 1);
    if (len <= 0)
        return 1;
    self[len] = '\0';
    if (uiOnly)
        return runUiFrames(frames, uiScreen);
    if (!firstFrameOnly)
        if (int rc = runFrames(frames); rc != 0)
            return rc;
    return runFirstFrames(self);
}
