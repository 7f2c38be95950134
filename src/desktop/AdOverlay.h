#pragma once
// Draws the advertising service's banner and video overlay with Dear ImGui, from the service's
// state: the banner over the scene at its position, and while a video shows, a full-window
// overlay with its progress and a skip button once the video can be skipped. The overlay takes
// the mouse, so the UI beneath it gets no clicks. Call drawAdOverlay() inside an ImGui frame; the
// simulator adds it to the UI layer as an overlay (ImGuiLayer::addOverlay).
#include "ads/AdService.h"

namespace app {

struct AdOverlayRect {
    float x = 0.0f, y = 0.0f;           // top-left corner, pixels from the window's top left
    float width = 0.0f, height = 0.0f;  // pixels
    bool contains(float px, float py) const { return px >= x && px < x + width && py >= y && py < y + height; }
};

// The banner's rectangle in a window of the given size (pixels).
AdOverlayRect adBannerRect(ads::BannerPosition position, float windowWidth, float windowHeight);
// The skip button's rectangle over a video.
AdOverlayRect adSkipButtonRect(float windowWidth, float windowHeight);

void drawAdOverlay();

}  // namespace app
