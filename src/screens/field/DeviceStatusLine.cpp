/*
 * Keeps the line current by comparing the input system's change counter with the last one seen,
 * and rebuilds the text only when they differ.
 */
#include "screens/field/DeviceStatusLine.h"

#include <algorithm>

#include "engine/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "radio/DeviceStatus.h"

void DeviceStatusLine::start() { show(); }

void DeviceStatusLine::update()
{
    if (engine::Input::devicesChanged() != seen_)
        show();
}

void DeviceStatusLine::show()
{
    // Stored before the text check, so a missing text does not cause a new attempt every frame.
    seen_ = engine::Input::devicesChanged();
    if (!text)
        return;
    const std::string devices = describeDevices(engine::Input::devices());
    std::string line = devices.empty() ? noDeviceText : devices;
    // A list longer than the screen is cut to it.
    const float perGlyph = text->fontSize * glyphWidthEm;
    // At font size 26 a glyph counts as 13.52 units, so a 1280-unit canvas holds 1256 / 13.52, cut
    // to 92 glyphs. The clamp keeps a negative width out of the unsigned cast.
    if (backing)
        if (engine::ui::RectTransform* canvas = backing->rectTransform().parentRect())
            line = engine::ui::Text::cut(
                line, static_cast<std::size_t>(std::max(0.0f, (canvas->rect().width() - 2.0f * padding) / perGlyph)));
    text->text = line;
    if (backing) {
        engine::ui::RectTransform& rect = backing->rectTransform();
        const float width = static_cast<float>(engine::ui::Text::glyphCount(line)) * perGlyph + 2.0f * padding;
        rect.sizeDelta = {width, rect.sizeDelta.y};
    }
}
