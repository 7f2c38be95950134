/*
 * Flattens the scene's canvases into one list of widgets in drawing order. collectWidgets picks
 * the outermost active canvases, sorts them and walks each with visit, which appends a node's
 * widgets before going into its children. The clip rectangle is handed down by value, so a scroll
 * view narrows it for its own subtree and not for its siblings.
 */
#include "engine/ui/UiTree.h"

#include <algorithm>

#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Widget.h"

namespace engine::ui {
namespace {

void visit(Transform& node, Canvas* canvas, Rect clip, int depth, std::vector<WidgetItem>& out)
{
    GameObject& o = node.gameObject();
    if (!o.activeSelf() || o.destroyed())
        return;
    Rect childClip = clip;
    for (Widget* w : o.getComponents<Widget>()) {
        // Skips just this widget: the object's children are still visited, but a disabled scroll
        // view neither lays out nor clips them.
        if (!w->enabled())
            continue;
        // A scroll view gets the clip from above; its own rectangle limits its descendants alone.
        out.push_back({w, canvas, clip, depth});
        if (auto* sv = dynamic_cast<ScrollView*>(w)) {
            // Lays out before the children are visited, since a nested scroll view reads its
            // screen rectangle during that visit. A view spanning 100..500 with one inside at
            // 300..700 leaves 300..500.
            sv->layoutContent();
            childClip = childClip.intersect(sv->rectTransform().screenRect());
        }
    }
    for (Transform* child : node.children())
        visit(*child, canvas, childClip, depth + 1, out);
}

}  // namespace

std::vector<WidgetItem> collectWidgets(Scene& scene)
{
    std::vector<Canvas*> roots;
    for (Canvas* c : scene.findComponents<Canvas>()) {
        if (!c->isActiveAndEnabled())
            continue;
        Transform* p = c->transform().parent();
        bool nested = false;
        for (; p; p = p->parent())
            if (p->gameObject().getComponent<Canvas>())
                nested = true;
        // A canvas below another is reached by the outer one's walk; as a root too, its widgets
        // would be listed twice.
        if (!nested)
            roots.push_back(c);
    }
    // A stable sort keeps canvases of equal sortOrder in the order they were found.
    std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });

    std::vector<WidgetItem> out;
    for (Canvas* c : roots) {
        Rect screen{glm::vec2(0.0f), c->screenSize()};
        visit(c->transform(), c, screen, 0, out);
    }
    return out;
}

}  // namespace engine::ui
