/*
 * A plain min/max value type for layout, hit tests and clipping; it accepts any corners, and
 * empty() reports those enclosing no area.
 */
#pragma once
// An axis-aligned rectangle, origin bottom left.
#include <algorithm>

#include <glm/glm.hpp>

namespace engine::ui {

struct Rect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    glm::vec2 size() const { return max - min; }
    glm::vec2 center() const { return (min + max) * 0.5f; }
    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    bool empty() const { return max.x <= min.x || max.y <= min.y; }
    // Edges count as inside, so neighbours sharing an edge both contain it.
    bool contains(const glm::vec2& p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    Rect scaled(float s) const { return {min * s, max * s}; }
    Rect intersect(const Rect& o) const
    {
        Rect r{glm::max(min, o.min), glm::min(max, o.max)};
        // Without overlap, max is raised to min: 0..10 with 20..30 gives 20..20, an empty
        // rectangle rather than a negative size.
        r.max = glm::max(r.max, r.min);
        return r;
    }
    static Rect fromPosSize(const glm::vec2& pos, const glm::vec2& size) { return {pos, pos + size}; }
};

}  // namespace engine::ui
