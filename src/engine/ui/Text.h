#pragma once
// A text label.
#include <cstddef>
#include <string>

#include <glm/glm.hpp>

#include "engine/ui/Widget.h"

namespace engine::ui {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

class Text : public Widget {
public:
    Text() { raycastTarget = false; }

    std::string text;
    float fontSize = 28.0f;                      // canvas units (line height of the font)
    glm::vec4 color{0.93f, 0.95f, 0.97f, 1.0f};  // RGBA 0..1, light on the dark theme
    HAlign alignment = HAlign::Left;
    VAlign verticalAlignment = VAlign::Middle;
    bool wrap = false;  // breaks lines at the rectangle's width
    bool bold = false;

    // Height in canvas units the text needs at this width, from the average glyph width of
    // the UI font (about 0.52 em); for sizing a text to its content without a renderer.
    // Characters of UTF-8 text, and the text cut to at most `glyphs` characters, the last
    // three of them "..." when anything was cut (and `glyphs` leaves room for them).
    static std::size_t glyphCount(const std::string& text);
    static std::string cut(const std::string& text, std::size_t glyphs);
    static float estimateHeight(const std::string& text, float fontSize, float width, bool wrap = true);
    // Width in canvas units of the text's longest line, at glyphWidthEm of the font size a
    // glyph (the average suits mixed text; mostly lower-case text is nearer 0.4).
    static constexpr float averageGlyphWidthEm = 0.52f;
    static float estimateWidth(const std::string& text, float fontSize, float glyphWidthEm = averageGlyphWidthEm);
};

}  // namespace engine::ui
