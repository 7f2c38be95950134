#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {
namespace {
// UTF-8 continuation bytes have the form 10xxxxxx; any other byte begins a character.
bool startsGlyph(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }
}  // namespace

std::size_t Text::glyphCount(const std::string& text)
{
    std::size_t n = 0;
    for (char c : text)
        n += startsGlyph(c) ? 1 : 0;
    return n;
}

std::string Text::cut(const std::string& text, std::size_t glyphs)
{
    if (glyphCount(text) <= glyphs)
        return text;
    const bool dots = glyphs >= 3;
    const std::size_t keep = dots ? glyphs - 3 : glyphs;
    std::size_t n = 0, end = 0;
    // Stops at the first byte of the character after the kept ones: "abcdefgh" cut to 5 keeps 2,
    // stops at 'c' and gives "ab...".
    for (; end < text.size(); ++end) {
        if (startsGlyph(text[end]) && n++ == keep)
            break;
    }
    return text.substr(0, end) + (dots ? "..." : "");
}

float Text::estimateWidth(const std::string& text, float fontSize, float glyphWidthEm)
{
    std::size_t longest = 0, start = 0;
    while (true) {
        size_t end = text.find('\n', start);
        longest = std::max(longest, glyphCount(text.substr(start, end == std::string::npos ? end : end - start)));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return static_cast<float>(longest) * fontSize * glyphWidthEm;
}

float Text::estimateHeight(const std::string& text, float fontSize, float width, bool wrap)
{
    constexpr float lineSpacing = 1.17f;  // line height per font size
    float charsPerLine = width > 0.0f ? std::max(1.0f, width / (fontSize * averageGlyphWidthEm)) : 1e9f;
    int lines = 0;
    size_t start = 0;
    while (true) {
        size_t end = text.find('\n', start);
        size_t len = (end == std::string::npos ? text.size() : end) - start;
        lines += wrap ? std::max(1, static_cast<int>(std::ceil(static_cast<float>(len) / charsPerLine))) : 1;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return static_cast<float>(lines) * fontSize * lineSpacing;
}

}  // namespace engine::ui
