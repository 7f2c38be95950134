#pragma once
// Draws the widgets of a scene into an ImGui draw list, in the UI's drawing order, with the
// UI's dark theme. Screen pixels (origin bottom left) become ImGui coordinates (origin top
// left, divided by the framebuffer scale).
#include <functional>
#include <utility>

#include <imgui.h>
#include <glm/glm.hpp>

#include "engine/ui/Rect.h"

namespace engine {
class Scene;
}

namespace engine::ui {
class Widget;
class InputField;
}

namespace engine {

// The theme's colours.
struct UiTheme {
    ImU32 text = IM_COL32(236, 240, 245, 255);
    ImU32 textDim = IM_COL32(150, 160, 174, 255);
    ImU32 control = IM_COL32(46, 58, 74, 255);
    ImU32 controlHover = IM_COL32(60, 76, 96, 255);
    ImU32 controlPressed = IM_COL32(222, 140, 38, 255);
    ImU32 border = IM_COL32(86, 102, 122, 255);
    ImU32 accent = IM_COL32(246, 168, 56, 255);
    ImU32 field = IM_COL32(20, 26, 34, 255);
    ImU32 list = IM_COL32(30, 38, 49, 255);
    ImU32 listSelected = IM_COL32(70, 56, 34, 255);
    ImU32 shadow = IM_COL32(0, 0, 0, 90);
    float rounding = 8.0f;  // canvas units
};

class UiPainter {
public:
    using FontPicker = std::function<ImFont*(float pixels)>;

    UiPainter(FontPicker fonts, float pixelHeight, float framebufferScale)
        : fonts_(std::move(fonts)), height_(pixelHeight), fb_(framebufferScale)
    {
    }

    // Draws every active widget; the field being edited gets its box only (the editor draws
    // its text). Hovered is the widget under the mouse.
    void paint(Scene& scene, ImDrawList* list, ui::Widget* hovered, ui::InputField* editing);

    ImVec2 toImGui(const glm::vec2& px) const { return {px.x / fb_, (height_ - px.y) / fb_}; }
    // Top-left and bottom-right corners in ImGui coordinates.
    void toImGui(const ui::Rect& px, ImVec2& min, ImVec2& max) const
    {
        min = toImGui({px.min.x, px.max.y});
        max = toImGui({px.max.x, px.min.y});
    }

    const UiTheme& theme() const { return theme_; }

    // Text in a box with alignment and optional wrapping, at `pixels` font size (ImGui units).
    void text(ImDrawList* list, const char* text, float pixels, ImU32 colour, ImVec2 min, ImVec2 max, int hAlign,
              int vAlign, bool wrap) const;

private:
    FontPicker fonts_;
    float height_;
    float fb_;
    UiTheme theme_;
};

} // namespace engine
