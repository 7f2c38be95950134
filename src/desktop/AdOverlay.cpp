/*
 * Draws the advert banner and the video overlay from the advertising service's current state, once
 * per ImGui frame. The picture goes to the foreground draw list, above all ImGui windows, while an
 * invisible full-size window underneath catches the mouse. Layout comes from two rectangle
 * functions that depend only on the window size and banner position, so drawing and hit area
 * agree. The one change made to the service is the skip request, sent after the video has been
 * drawn.
 */
#include "desktop/AdOverlay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include <imgui.h>

namespace app {
namespace {

// The sizes here are multiplied by uiScale before use.
constexpr float bannerWidth = 320.0f;  // pixels at a 720-pixel-high window
constexpr float bannerHeight = 50.0f;  // pixels
constexpr float skipWidth = 132.0f;    // pixels
constexpr float skipHeight = 44.0f;    // pixels
constexpr float skipMargin = 18.0f;    // pixels from the top-right corner

// Height alone sets the scale: 1080 pixels give 1.5, while 480 would give 0.67 and is held at
// 0.75. From 1440 pixels up it stays at 2.
float uiScale(float windowHeight) { return std::clamp(windowHeight / 720.0f, 0.75f, 2.0f); }

void centredText(ImDrawList* list, float fontSize, ImVec2 centre, ImU32 colour, const std::string& text)
{
    ImFont* font = ImGui::GetFont();
    // A wrap width of 0 keeps the text on one line, so half the measured size centres it.
    ImVec2 size = font->CalcTextSizeA(fontSize, 10000.0f, 0.0f, text.c_str());
    // Whole-pixel positions keep the glyphs from blurring.
    list->AddText(font, fontSize, ImVec2(std::floor(centre.x - size.x / 2), std::floor(centre.y - size.y / 2)), colour,
                  text.c_str());
}

void drawBanner(ImDrawList* list, const ads::AdService& service, ImVec2 display)
{
    AdOverlayRect r = adBannerRect(service.banner().position, display.x, display.y);
    ImVec2 a(r.x, r.y), b(r.x + r.width, r.y + r.height);
    list->AddRectFilledMultiColor(a, b, IM_COL32(255, 196, 64, 255), IM_COL32(255, 120, 48, 255),
                                  IM_COL32(220, 72, 40, 255), IM_COL32(235, 150, 40, 255));
    list->AddRect(a, b, IM_COL32(60, 30, 10, 255), 0.0f, 0, 2.0f);
    float font = ImGui::GetFontSize();  // the UI layer sizes its font for the window
    std::string label = service.testMode() ? "Test advert" : "Advert";
    centredText(list, font, ImVec2((a.x + b.x) / 2, (a.y + b.y) / 2), IM_COL32(30, 16, 8, 255), label);
}

void drawVideo(ImDrawList* list, ads::AdService& service, ImVec2 display)
{
    const ads::VideoOverlay& video = service.video();
    float scale = uiScale(display.y);
    float font = ImGui::GetFontSize();
    // Opaque and full-size, so it hides the scene and a banner drawn earlier in the same list.
    list->AddRectFilled(ImVec2(0, 0), display, IM_COL32(10, 12, 18, 255));

    // The advert's picture: a 16:9 panel in the middle.
    float w = std::min(display.x * 0.7f, display.y * 0.7f * 16.0f / 9.0f);
    // The panel takes at most 70 % of either side: a 1000 x 1000 window gives min(700, 1244) = 700
    // wide and 393.75 high.
    float h = w * 9.0f / 16.0f;
    ImVec2 a((display.x - w) / 2, (display.y - h) / 2), b(a.x + w, a.y + h);
    list->AddRectFilledMultiColor(a, b, IM_COL32(40, 90, 200, 255), IM_COL32(90, 40, 170, 255),
                                  IM_COL32(200, 60, 120, 255), IM_COL32(30, 160, 170, 255));
    ImVec2 centre((a.x + b.x) / 2, (a.y + b.y) / 2);
    centredText(list, font * 2.0f, ImVec2(centre.x, centre.y - font), IM_COL32_WHITE,
                service.testMode() ? "Test video advert" : "Video advert");
    centredText(list, font, ImVec2(centre.x, centre.y + font), IM_COL32(230, 230, 240, 255), video.placementId);

    // Progress along the bottom of the picture, and the time left.
    float done = video.length > 0.0f ? std::clamp(video.elapsed / video.length, 0.0f, 1.0f) : 1.0f;
    float barTop = b.y + 12.0f * scale;
    list->AddRectFilled(ImVec2(a.x, barTop), ImVec2(b.x, barTop + 6.0f * scale), IM_COL32(60, 64, 76, 255));
    list->AddRectFilled(ImVec2(a.x, barTop), ImVec2(a.x + w * done, barTop + 6.0f * scale),
                        IM_COL32(255, 200, 60, 255));
    char left[32];
    // Rounding up shows 2.1 s as "3 s", so the text reaches 0 only when no time is left.
    std::snprintf(left, sizeof left, "%d s", static_cast<int>(std::ceil(video.remaining())));
    centredText(list, font, ImVec2(centre.x, barTop + 6.0f * scale + font), IM_COL32(200, 200, 210, 255), left);

    // A window over the whole display takes the mouse; its invisible button is the skip button.
    AdOverlayRect s = adSkipButtonRect(display.x, display.y);
    ImVec2 sa(s.x, s.y), sb(s.x + s.width, s.y + s.height);
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(display);
    // Focus is asked for in each frame of the video, which brings this window in front of others
    // opened meanwhile, so they get no clicks.
    ImGui::SetNextWindowFocus();
    ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoMove |
                             ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoNav |
                             ImGuiWindowFlags_NoScrollWithMouse;
    bool hovered = false;
    bool skip = false;
    // While the video cannot be skipped there is no button, but the window still covers the
    // display and takes the mouse.
    if (ImGui::Begin("##adVideo", nullptr, flags)) {
        if (video.canSkip()) {
            // The skip rectangle is in display coordinates, so the cursor is set in screen space,
            // not relative to the window.
            ImGui::SetCursorScreenPos(sa);
            skip = ImGui::InvisibleButton("adSkip", ImVec2(s.width, s.height));
            hovered = ImGui::IsItemHovered();
        }
    }
    // ImGui requires End() after Begin() even when Begin() returns false.
    ImGui::End();

    if (video.canSkip()) {
        list->AddRectFilled(sa, sb, hovered ? IM_COL32(255, 255, 255, 235) : IM_COL32(230, 232, 238, 210),
                            6.0f * scale);
        centredText(list, font, ImVec2((sa.x + sb.x) / 2, (sa.y + sb.y) / 2), IM_COL32(10, 12, 18, 255), "Skip  >>");
    } else {
        char wait[32];
        // With skipAfter 5 and elapsed 3.2 the wait of 1.8 s reads "Skip in 2 s".
        std::snprintf(wait, sizeof wait, "Skip in %d s",
                      static_cast<int>(std::ceil(std::max(0.0f, video.skipAfter - video.elapsed))));
        list->AddRect(sa, sb, IM_COL32(120, 124, 136, 200), 6.0f * scale, 0, 1.5f);
        centredText(list, font, ImVec2((sa.x + sb.x) / 2, (sa.y + sb.y) / 2), IM_COL32(170, 172, 182, 255), wait);
    }
    // Skipping waits until the last use of `video`, so the whole overlay is drawn from the state
    // before the skip.
    if (skip)
        service.skipVideo();
}

}  // namespace

AdOverlayRect adBannerRect(ads::BannerPosition position, float windowWidth, float windowHeight)
{
    float scale = uiScale(windowHeight);
    // The banner never outgrows the window, which also keeps the offsets below from going
    // negative. At 1920 x 1080 it is 480 x 75, and BottomCenter puts it at x = 720, y = 1005.
    float w = std::min(bannerWidth * scale, windowWidth);
    float h = std::min(bannerHeight * scale, windowHeight);
    float left = 0.0f, centre = (windowWidth - w) / 2, right = windowWidth - w;
    float top = 0.0f, middle = (windowHeight - h) / 2, bottom = windowHeight - h;
    switch (position) {
    case ads::BannerPosition::TopLeft:
        return {left, top, w, h};
    case ads::BannerPosition::TopCenter:
        return {centre, top, w, h};
    case ads::BannerPosition::TopRight:
        return {right, top, w, h};
    case ads::BannerPosition::Center:
        return {centre, middle, w, h};
    case ads::BannerPosition::BottomLeft:
        return {left, bottom, w, h};
    case ads::BannerPosition::BottomCenter:
        return {centre, bottom, w, h};
    case ads::BannerPosition::BottomRight:
        return {right, bottom, w, h};
    }
    // Reached only by a value outside the listed positions; it is placed like BottomCenter.
    return {centre, bottom, w, h};
}

// At 1920 x 1080 the scale is 1.5, so the button is 198 x 66 with a margin of 27, at x = 1695, y =
// 27.
AdOverlayRect adSkipButtonRect(float windowWidth, float windowHeight)
{
    float scale = uiScale(windowHeight);
    float w = skipWidth * scale, h = skipHeight * scale, m = skipMargin * scale;
    return {windowWidth - w - m, m, w, h};
}

void drawAdOverlay()
{
    ads::AdService& service = ads::AdService::instance();
    ImVec2 display = ImGui::GetIO().DisplaySize;
    // A display without area, as with a minimized window, has nothing to lay out.
    if (display.x <= 0.0f || display.y <= 0.0f)
        return;
    ImDrawList* list = ImGui::GetForegroundDrawList();
    if (service.banner().shown)
        drawBanner(list, service, display);
    if (service.isShowingVideo())
        drawVideo(list, service, display);
}

}  // namespace app
