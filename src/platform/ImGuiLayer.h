#pragma once
// The UI front-end layer: Dear ImGui on SDL2 and OpenGL 3. Each frame it draws every active
// widget of the active scene at its rectangle (a dark theme, fonts sized by the canvas scale)
// and feeds the user's interaction back into the widgets: the mouse and every finger go to
// the scene's EventSystem as pointers (so several fingers can hold the on-screen sticks and
// the throttle at once), the wheel scrolls scroll views and open lists, and the focused text
// field is edited with an ImGui text box over it. The application's overlays (addOverlay) are
// drawn on top.
//
// Events it consumes (later layers do not see them): typing while a text field is focused,
// and a wheel turn used by a scroll view or an open list. Mouse buttons and fingers are
// passed on, so the input layer still sees the pointer and the touches.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/FrontendLayer.h"
#include "platform/UiFillProgram.h"
#include "platform/UiPainter.h"

struct SDL_Window;
struct ImFont;

namespace engine {

namespace ui {
class EventSystem;
class InputField;
}  // namespace ui

struct ImGuiLayerOptions {
    std::string fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    float fontSize = 28.0f;  // canvas units of the UI's body text; the atlas follows the canvas scale
    // Large opaque fills (and translucent ones over a known colour) drawn by scissored clears,
    // which a software rasterizer does far faster than shading; the picture stays the same.
    bool clearFills = true;
    // Solid fills drawn by a program that does not read the font atlas (UiFillProgram); the
    // picture stays the same to the bit.
    bool fillProgram = true;
};

class ImGuiLayer : public FrontendLayer {
public:
    // The front-end's window and GL context; left empty, init() takes the window and context
    // current then (so the layer can be added before the front-end opens its window). Add it
    // before the input layer so that the typing it takes does not reach the game.
    explicit ImGuiLayer(SDL_Window* window = nullptr, void* glContext = nullptr, ImGuiLayerOptions options = {});
    ~ImGuiLayer() override;

    bool init() override;
    bool processEvent(const SDL_Event& event) override;
    void draw() override;
    void shutdown() override;

    // Drawn over the UI in every frame, in the order added, inside the ImGui frame: the
    // application's own overlays (the simulator's adverts).
    void addOverlay(std::function<void()> draw) { overlays_.push_back(std::move(draw)); }

    // Draws one UI frame of the given size (pixels) into an offscreen framebuffer of the
    // current GL context and returns its pixels, RGBA, top row first. For screenshots.
    std::vector<unsigned char> renderOffscreen(int width, int height);

private:
    // The parts of processEvent, by kind of event.
    void mouseButtonEvent(const SDL_Event& event, ui::EventSystem* es);
    void mouseMotionEvent(const SDL_Event& event, ui::EventSystem* es);
    bool wheelEvent(const SDL_Event& event, ui::EventSystem* es);
    void fingerEvent(const SDL_Event& event, ui::EventSystem* es);
    // An SDL mouse position (window points, origin top left) in screen pixels (origin bottom
    // left), kept as the mouse's position.
    glm::vec2 mouseAt(int x, int y);
    float framebufferScale() const;
    void frame(bool fromWindow);
    void rebuildFonts(float scale);
    // Draws the UI from a one-channel copy of the font atlas (see the definition).
    void useAlphaAtlas();
    void deleteAlphaAtlas();
    ImFont* fontFor(float pixels) const;
    void editField(ui::InputField& field);
    // The fills that nothing is drawn under, cleared before the draw lists are rendered.
    void clearFirstFills();

    SDL_Window* window_;
    void* glContext_;
    ImGuiLayerOptions options_;
    bool ready_ = false;
    bool deviceObjects_ = false;   // the GL backend's shader, buffers and font texture exist
    unsigned int alphaAtlas_ = 0;  // the font atlas the UI draws with (GL texture name), or 0
    float fontScale_ = 0.0f;
    ImFont* fonts_[2] = {nullptr, nullptr};
    bool mouseRouted_ = false;
    float mouseX_ = 0.0f, mouseY_ = 0.0f;             // pixels, origin bottom left
    std::vector<std::pair<long long, int>> fingers_;  // SDL finger id -> pointer id
    ui::InputField* editing_ = nullptr;
    std::string editBuffer_;
    bool focusEdit_ = false;
    std::vector<std::function<void()>> overlays_;
    std::deque<UiFill> fills_;  // this frame's opaque fills, until its draw data is rendered
    UiFillProgram solidFills_;
};

}  // namespace engine
