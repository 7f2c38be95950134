#pragma once
// The layout rule of the screens' long scroll views: the view is as tall as `conv` (the
// canvas rectangle) less 50 canvas units, keeps its width, and its pivot moves to half the
// screen height (whole pixels) plus 15 pixels, keeping its x. Views are expected to have a
// vertically centred pivot, which leaves a strip at the bottom and a little room at the top.
namespace engine {
class Transform;
}
namespace engine::ui {
class RectTransform;
}

namespace screens {

inline constexpr float scrollviewHeightMargin = 50.0f;  // canvas units taken off the height
inline constexpr int scrollviewRaise = 15;              // pixels above the screen's middle

// Any of the three may be missing; what is there is laid out.
void fitScrollview(engine::ui::RectTransform* rect, engine::Transform* transform, engine::ui::RectTransform* conv);

}  // namespace screens
