#pragma once
// Lines of the flight HUD that stand over the view (what the simulator flies, slow motion and
// the gradual keys, the wind): each on a dark backing as wide as its words, shown while its
// text is. Whoever writes a line sets its text and shows or hides the text; after every update
// this keeps the backings in step.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/ui/UiBuilder.h"

namespace engine {
class GameObject;
namespace ui {
class Text;
}
}  // namespace engine

namespace app {

class HudLines : public engine::Component {
public:
    static constexpr float padding = 14.0f;    // canvas units each side of the words
    static constexpr float glyphWidthEm = 0.44f;  // the lines' mostly lower-case text, per font size

    // A line at `at` (its width the widest it stands), hidden until its text is shown.
    engine::ui::Text& add(engine::GameObject& canvas, const char* backingName, const char* textName,
                          const engine::ui::Placement& at);
    void lateUpdate() override;

private:
    struct Line {
        engine::GameObject* backing;
        engine::ui::Text* text;
        float width;  // canvas units at most
        std::string fitted;
    };
    std::vector<Line> lines_;
};

// The scene's HudLines, made on the canvas's object when there is none yet.
HudLines& hudLines(engine::GameObject& canvas);

}  // namespace app
