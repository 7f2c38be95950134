// helisim-headless: the simulator without window or sound, driven by a script. Built with the
// platform front-end, --render draws through a hidden window for `shot` and --audio records
// what the pilot hears; the renderer and the sound live in modules loaded only then, so a run
// that neither draws nor records loads no window, GL or sound library.
#include "headless/Runner.h"

#ifdef HELISIM_RENDER_MODULE
#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <string>

#include "headless/audio/AudioModule.h"
#include "headless/render/RenderModule.h"

namespace {

// The modules lie next to the executable. Kept loaded for the rest of the process; nullptr
// with `error` set when the module or its entry is missing.
void* moduleEntry(const char* module, const char* entry, std::string& error)
{
    char self[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    std::string dir = n > 0 ? std::string(self, static_cast<size_t>(n)) : std::string();
    auto slash = dir.rfind('/');
    dir = slash == std::string::npos ? std::string(".") : dir.substr(0, slash);
    void* handle = dlopen((dir + "/" + module).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        error = std::string("the module ") + module + " could not be loaded: " + (why ? why : "unknown error");
        return nullptr;
    }
    void* symbol = dlsym(handle, entry);
    if (!symbol)
        error = std::string("the module ") + module + " has no entry " + entry;
    return symbol;
}

std::unique_ptr<headless::FrameRenderer> loadRenderer(int width, int height, std::string& error)
{
    auto entry =
        reinterpret_cast<HeadlessRendererEntry>(moduleEntry(HELISIM_RENDER_MODULE, HELISIM_RENDERER_ENTRY, error));
    return std::unique_ptr<headless::FrameRenderer>(entry ? entry(width, height, &error) : nullptr);
}

std::unique_ptr<headless::AudioMixer> loadMixer(int sampleRate, int channels, std::string& error)
{
    auto entry = reinterpret_cast<HeadlessAudioEntry>(moduleEntry(HELISIM_AUDIO_MODULE, HELISIM_AUDIO_ENTRY, error));
    return std::unique_ptr<headless::AudioMixer>(entry ? entry(sampleRate, channels, &error) : nullptr);
}

}  // namespace

int main(int argc, char** argv) { return headless::headlessMain(argc, argv, {loadRenderer, loadMixer}); }
#else
int main(int argc, char** argv) { return headless::headlessMain(argc, argv); }
#endif
