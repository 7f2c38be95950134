// helisim-headless: the simulator without window or sound, driven by a script. Built with the
// platform front-end, --render draws through a hidden window for `shot`.
#include "headless/Runner.h"

#ifdef HELISIM_WITH_PLATFORM
#include "engine/platform/Frontend.h"
#include "engine/platform/ImGuiLayer.h"

namespace {

class WindowRenderer : public headless::FrameRenderer {
public:
    bool init(int width, int height, std::string& error)
    {
        engine::GlWindowOptions options;
        options.hidden = true;
        options.resizable = false;
        options.width = width;
        options.height = height;
        if (!frontend_.init(options)) {
            error = "no display or OpenGL 3.3 context";
            return false;
        }
        frontend_.addLayer(std::make_shared<engine::ImGuiLayer>(frontend_.window(), frontend_.glContext()));
        return true;
    }
    ~WindowRenderer() override { frontend_.shutdown(); }

    bool shot(const std::string& pngPath) override
    {
        for (auto& layer : frontend_.layers())
            layer->newFrame();
        return frontend_.screenshot(pngPath);
    }

private:
    engine::Frontend frontend_;
};

} // namespace

int main(int argc, char** argv)
{
    return headless::headlessMain(argc, argv, [](int width, int height, std::string& error) {
        auto renderer = std::make_unique<WindowRenderer>();
        if (!renderer->init(width, height, error))
            renderer.reset();
        return std::unique_ptr<headless::FrameRenderer>(std::move(renderer));
    });
}
#else
int main(int argc, char** argv) { return headless::headlessMain(argc, argv); }
#endif
