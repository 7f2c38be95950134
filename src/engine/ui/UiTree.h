#pragma once
// The widgets of a scene in drawing order: canvases by sort order, then each canvas'
// hierarchy depth first (a parent before its children, children in order), skipping inactive
// objects and disabled widgets. Scroll views lay out their content on the way and clip their
// descendants. Later items lie on top.
#include <vector>

#include "engine/ui/Rect.h"

namespace engine {
class Scene;
}

namespace engine::ui {

class Widget;
class Canvas;

struct WidgetItem {
    Widget* widget = nullptr;
    Canvas* canvas = nullptr;
    Rect clip;  // screen pixels; the widget shows and takes the pointer only inside it
    int depth = 0;
};

std::vector<WidgetItem> collectWidgets(Scene& scene);

}  // namespace engine::ui
