#pragma once
// The help screen ("Help") of the transmitter setup: a long text in a scroll view that follows
// the screen height (screens/ScrollviewLayout.h), and a button back to "Transmitter".
#include "engine/Component.h"

namespace engine {
class Transform;
}
namespace engine::ui {
class RectTransform;
}

class Help : public engine::Component {
public:
    engine::ui::RectTransform* rect1 = nullptr;  // the help text's scroll view
    engine::Transform* trRect1 = nullptr;        // its transform
    engine::ui::RectTransform* conv = nullptr;   // the rectangle whose height it follows
    int screen_hight = 0;                        // pixels, at the last layout

    void start() override;
    void update() override;

    void Transmitter();  // back to "Transmitter"

private:
    void resizeScrollviews();
};
