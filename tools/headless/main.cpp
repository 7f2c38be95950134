// helisim-headless: the simulator without window or sound, driven by a script. Built with the
// platform front-end, --render draws through a hidden window for `shot`; that renderer lives in
// a module loaded only then, so a run that does not draw loads no window, GL or sound library.
#include "headless/Runner.h"

#ifdef HELISIM_RENDER_MODULE
#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <string>

#include "headless/render/RenderModule.h"

namespace {

// The module lies next to the executable.
std::string modulePath()
{
    char self[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    std::string dir = n > 0 ? std::string(self, static_cast<size_t>(n)) : std::string();
    auto slash = dir.rfind('/');
    dir = slash == std::string::npos ? std::string(".") : dir.substr(0, slash);
    return dir + "/" HELISIM_RENDER_MODULE;
}

std::unique_ptr<headless::FrameRenderer> loadRenderer(int width, int height, std::string& error)
{
    // Kept loaded for the rest of the process.
    void* module = dlopen(modulePath().c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        const char* why = dlerror();
        error = std::string("the renderer module could not be loaded: ") + (why ? why : "unknown error");
        return nullptr;
    }
    auto entry = reinterpret_cast<HeadlessRendererEntry>(dlsym(module, HELISIM_RENDERER_ENTRY));
    if (!entry) {
        error = "the renderer module has no entry " HELISIM_RENDERER_ENTRY;
        return nullptr;
    }
    return std::unique_ptr<headless::FrameRenderer>(entry(width, height, &error));
}

} // namespace

int main(int argc, char** argv) { return headless::headlessMain(argc, argv, loadRenderer); }
#else
int main(int argc, char** argv) { return headless::headlessMain(argc, argv); }
#endif
