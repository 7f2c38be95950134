#pragma once
// Building blocks shared by the screens' scene content: one look for titles, labels, buttons,
// fields, bars and switches. Sizes and positions are canvas units (see engine/ui/UiBuilder.h).
#include <functional>
#include <string>

#include "engine/ui/UiBuilder.h"

namespace engine::ui {
class Button;
class InputField;
class Slider;
class Text;
class Toggle;
enum class ContentType;
enum class HAlign;
}

namespace app::screens {

struct Style {
    static constexpr float titleSize = 40.0f;   // canvas units
    static constexpr float textSize = 26.0f;
    static constexpr float smallSize = 22.0f;
    static constexpr float buttonSize = 28.0f;
};

inline constexpr float referenceWidth = 1280.0f;  // canvas units
inline constexpr float referenceHeight = 720.0f;

// The canvas with a full-screen background, and a 1280x720 panel centred on it that holds
// the screen's content. Returns the panel; the canvas object is its parent.
engine::GameObject& createScreen(engine::Scene& scene);

engine::ui::Text& addLabel(engine::GameObject& parent, const std::string& name, const std::string& text,
                           const engine::ui::Placement& placement, float fontSize = Style::textSize);
engine::ui::Text& addTitle(engine::GameObject& parent, const std::string& text, const engine::ui::Placement& placement);
// A button named after the operation it runs.
engine::ui::Button& addButton(engine::GameObject& parent, const std::string& name, const std::string& label,
                              const engine::ui::Placement& placement, std::function<void()> onClick);
engine::ui::InputField& addField(engine::GameObject& parent, const std::string& name,
                                 const engine::ui::Placement& placement, engine::ui::ContentType type);
// A bar from -1 to 1 that only shows a value.
engine::ui::Slider& addBar(engine::GameObject& parent, const std::string& name, const engine::ui::Placement& placement);
engine::ui::Toggle& addToggle(engine::GameObject& parent, const std::string& name, const std::string& label,
                              const engine::ui::Placement& placement);

} // namespace app::screens
