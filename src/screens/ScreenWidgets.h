#pragma once
// Building blocks shared by the screens' scene content: one look for titles, labels, buttons,
// fields, bars and switches. Sizes and positions are canvas units (see engine/ui/UiBuilder.h).
#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "engine/ui/UiBuilder.h"

namespace engine::ui {
class Button;
class InputField;
class Slider;
class Text;
class Toggle;
enum class ContentType;
enum class HAlign;
}  // namespace engine::ui

namespace app::screens {

// Sizes in canvas units: at 800x360 a unit is half a pixel, so no text is smaller than 26.
struct Style {
    static constexpr float titleSize = 40.0f;
    static constexpr float textSize = 26.0f;
    static constexpr float buttonSize = 28.0f;
    // Colours of the dark theme, RGBA 0..1.
    static constexpr glm::vec4 background{0.07f, 0.09f, 0.12f, 1.0f};
    static constexpr glm::vec4 panel{0.12f, 0.15f, 0.19f, 0.94f};
    static constexpr glm::vec4 title{0.96f, 0.66f, 0.22f, 1.0f};
    static constexpr glm::vec4 heading{0.59f, 0.63f, 0.68f, 1.0f};
};

inline constexpr float referenceWidth = 1280.0f;  // canvas units
inline constexpr float referenceHeight = 720.0f;

// The canvas with a full-screen background, and a 1280x720 panel centred on it that holds
// the screen's content. Returns the panel; the canvas object is its parent.
engine::GameObject& createScreen(engine::Scene& scene);

engine::ui::Text& addLabel(engine::GameObject& parent, const std::string& name, const std::string& text,
                           const engine::ui::Placement& placement, float fontSize = Style::textSize);
engine::ui::Text& addTitle(engine::GameObject& parent, const std::string& text, const engine::ui::Placement& placement);
// A bold line in the heading colour above a group of widgets.
engine::ui::Text& addHeading(engine::GameObject& parent, const std::string& name, const std::string& text,
                             const engine::ui::Placement& placement);
// A button named after the operation it runs.
engine::ui::Button& addButton(engine::GameObject& parent, const std::string& name, const std::string& label,
                              const engine::ui::Placement& placement, std::function<void()> onClick);
engine::ui::InputField& addField(engine::GameObject& parent, const std::string& name,
                                 const engine::ui::Placement& placement, engine::ui::ContentType type);
// A bar from -1 to 1 that only shows a value.
engine::ui::Slider& addBar(engine::GameObject& parent, const std::string& name, const engine::ui::Placement& placement);
engine::ui::Toggle& addToggle(engine::GameObject& parent, const std::string& name, const std::string& label,
                              const engine::ui::Placement& placement);

}  // namespace app::screens
