// The renderer of helisim-headless --render, a module of its own: the runner loads it (and with
// it SDL, GL and OpenAL) only when asked to draw, and it uses the runner's engine and scenes.
#include <memory>
#include <string>

#include "desktop/AdOverlay.h"
#include "headless/Runner.h"
#include "headless/render/RenderModule.h"
#include "platform/Frontend.h"
#include "platform/ImGuiLayer.h"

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
        auto ui = std::make_shared<engine::ImGuiLayer>(frontend_.window(), frontend_.glContext());
        ui->addOverlay(app::drawAdOverlay);
        frontend_.addLayer(ui);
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

}  // namespace

extern "C" headless::FrameRenderer* helisimHeadlessRenderer(int width, int height, std::string* error)
{
    auto renderer = std::make_unique<WindowRenderer>();
    if (!renderer->init(width, height, *error))
        return nullptr;
    return renderer.release();
}
