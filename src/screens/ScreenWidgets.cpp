/*
 * Builds the screens' widgets in one style. createScreen comes first, since its panel is the
 * parent for the content that the other helpers add. Each helper creates its widget under the
 * given parent, applies the shared sizes and colours and returns a reference, so the caller can
 * still adjust that one widget. Titles and headings are plain labels first, then made bold and
 * recoloured.
 */
#include "screens/ScreenWidgets.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace app::screens {

using namespace engine::ui;

engine::GameObject& createScreen(engine::Scene& scene)
{
    engine::GameObject& canvas = createCanvas(scene);
    auto& background = addWidget<Image>(canvas, "Background", {Anchor::Stretch, {0, 0}, {0, 0}});
    background.color = Style::background;
    // The image spans the whole canvas, so it is kept out of pointer hit tests.
    background.raycastTarget = false;
    // Fixed in size and centred, so a canvas 1600 units wide leaves (1600 - 1280) / 2 = 160 free
    // at each side.
    return createUiObject(canvas, "Screen", {Anchor::Center, {0, 0}, {referenceWidth, referenceHeight}});
}

Text& addLabel(engine::GameObject& parent, const std::string& name, const std::string& text, const Placement& placement,
               float fontSize)
{
    auto& label = addWidget<Text>(parent, name, placement);
    label.text = text;
    label.fontSize = fontSize;
    return label;
}

Text& addTitle(engine::GameObject& parent, const std::string& text, const Placement& placement)
{
    Text& title = addLabel(parent, "Title", text, placement, Style::titleSize);
    title.bold = true;
    title.color = Style::title;
    return title;
}

Text& addHeading(engine::GameObject& parent, const std::string& name, const std::string& text,
                 const Placement& placement)
{
    // No size is passed, so a heading takes addLabel's default, Style::textSize.
    Text& heading = addLabel(parent, name, text, placement);
    heading.bold = true;
    heading.color = Style::heading;
    return heading;
}

Button& addButton(engine::GameObject& parent, const std::string& name, const std::string& label,
                  const Placement& placement, std::function<void()> onClick)
{
    auto& button = addWidget<Button>(parent, name, placement);
    button.label = label;
    button.fontSize = Style::buttonSize;
    // The callback is given up here; do not use onClick below this line.
    button.onClick.addListener(std::move(onClick));
    return button;
}

InputField& addField(engine::GameObject& parent, const std::string& name, const Placement& placement, ContentType type)
{
    auto& field = addWidget<InputField>(parent, name, placement);
    field.contentType = type;
    field.fontSize = Style::textSize;
    field.characterLimit = 16;
    return field;
}

Slider& addBar(engine::GameObject& parent, const std::string& name, const Placement& placement)
{
    auto& bar = addWidget<Slider>(parent, name, placement);
    // The range is set before the value, so that 0 lies inside it and shows as the middle of the
    // bar.
    bar.minValue = -1.0f;
    bar.maxValue = 1.0f;
    bar.interactable = false;
    bar.setValueWithoutNotify(0.0f);
    return bar;
}

Toggle& addToggle(engine::GameObject& parent, const std::string& name, const std::string& label,
                  const Placement& placement)
{
    auto& toggle = addWidget<Toggle>(parent, name, placement);
    toggle.label = label;
    toggle.fontSize = Style::textSize;
    return toggle;
}

}  // namespace app::screens
