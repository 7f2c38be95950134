/*
 * Sets the size first, then the position, because syncTransform must carry the new layout into the
 * transform before its x and z are read back and kept.
 */
#include "screens/ScrollviewLayout.h"

#include "engine/Platform.h"
#include "engine/Transform.h"
#include "engine/ui/RectTransform.h"

namespace screens {

void fitScrollview(engine::ui::RectTransform* rect, engine::Transform* transform, engine::ui::RectTransform* conv)
{
    if (rect && conv)
        rect->setSize({rect->size().x, conv->rect().height() - scrollviewHeightMargin});
    if (transform) {
        if (rect)
            rect->syncTransform();  // the transform shows the current layout
        glm::vec3 p = transform->position();
        // Integer division: a height of 721 gives 360 + 15 = 375.
        float y = static_cast<float>(engine::Platform::screenHeight() / 2 + scrollviewRaise);
        transform->setPosition({p.x, y, p.z});
    }
}

}  // namespace screens
