#include "screens/field/HudLines.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "screens/field/HudStyle.h"

namespace app {
namespace ui = engine::ui;

ui::Text& HudLines::add(engine::GameObject& canvas, const char* backingName, const char* textName,
                        const ui::Placement& at)
{
    auto& backing = ui::addWidget<ui::Image>(canvas, backingName, at);
    backing.color = hudBackingColour;
    backing.cornerRadius = 8.0f;
    backing.raycastTarget = false;
    // The text keeps the line's whole width, centred on the backing, so that it never clips.
    auto& text = ui::addWidget<ui::Text>(backing.gameObject(), textName, {ui::Anchor::Center, {0, 0}, at.size});
    text.fontSize = hudSmallestTextSize;
    text.alignment = ui::HAlign::Center;
    text.gameObject().setActive(false);
    backing.gameObject().setActive(false);
    lines_.push_back({&backing.gameObject(), &text, at.size.x, {}});
    return text;
}

void HudLines::lateUpdate()
{
    for (Line& line : lines_) {
        const bool shown = line.text->gameObject().activeSelf() && !line.text->text.empty();
        if (line.backing->activeSelf() != shown)
            line.backing->setActive(shown);
        if (!shown || line.text->text == line.fitted)
            continue;
        line.fitted = line.text->text;
        ui::RectTransform& rect = *line.backing->getComponent<ui::RectTransform>();
        rect.sizeDelta.x = std::min(line.width, ui::Text::estimateWidth(line.fitted, line.text->fontSize, glyphWidthEm) +
                                                    2.0f * padding);
    }
}

HudLines& hudLines(engine::GameObject& canvas)
{
    if (auto* lines = canvas.getComponent<HudLines>())
        return *lines;
    return *canvas.addComponent<HudLines>();
}

}  // namespace app
