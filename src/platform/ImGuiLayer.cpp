#include "platform/ImGuiLayer.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <filesystem>

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <epoxy/gl.h>
#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "platform/UiFillProgram.h"
#include "platform/UiPainter.h"

namespace engine {
namespace {

// Floor for the base font: a size that works out at 8 pixels is still built at 11.
constexpr float minimumFontPixels = 11.0f;
constexpr float largeFontFactor = 2.0f;  // the second atlas font, for titles

// Pixels per unit of the active scene's first canvas (or of a default canvas).
float canvasScale()
{
    // The first active canvas decides, so canvases with other scales share an atlas sized for this
    // one.
    if (Scene* scene = SceneManager::activeScene())
        for (ui::Canvas* c : scene->findComponents<ui::Canvas>())
            if (c->isActiveAndEnabled())
                return c->scaleFactor();
    ui::Canvas reference;
    return reference.scaleFactor();
}

// An ImGui window (an overlay, the text editor) lies under the point.
bool imguiWindowAt(ImVec2 p)
{
    ImGuiContext* g = ImGui::GetCurrentContext();
    if (!g)
        return false;
    // A direct hit test, because ImGui refreshes WantCaptureMouse in NewFrame and it can still
    // describe the mouse's earlier position. The point is in ImGui's units, y down. Windows that
    // take no mouse input let the press through to the UI beneath.
    for (ImGuiWindow* w : g->Windows)
        if (w->WasActive && !w->Hidden && !w->IsFallbackWindow && !(w->Flags & ImGuiWindowFlags_NoMouseInputs) &&
            w->Rect().Contains(p))
            return true;
    return false;
}

// Handed to editCallback as InputText's user data. It lives on editField()'s stack, as does the
// string it points to, so neither may be kept beyond that one call.
struct EditState {
    const std::string* replacement = nullptr;  // text set from code while editing
};

// While a text box is active, ImGui edits its own copy of the text and writes it back over the
// caller's buffer, so text set from code has to be swapped in through this callback. Clearing the
// pointer makes the swap happen once, even if the callback runs again in the same call.
int editCallback(ImGuiInputTextCallbackData* data)
{
    auto* state = static_cast<EditState*>(data->UserData);
    if (state && state->replacement) {
        data->DeleteChars(0, data->BufTextLen);
        data->InsertChars(0, state->replacement->c_str());
        state->replacement = nullptr;
    }
    return 0;
}

}  // namespace

// Only stores its arguments; ImGui and GL are first touched in init(). The window and context may
// be null.
ImGuiLayer::ImGuiLayer(SDL_Window* window, void* glContext, ImGuiLayerOptions options)
    : window_(window), glContext_(glContext), options_(std::move(options))
{}

ImGuiLayer::~ImGuiLayer() { shutdown(); }

bool ImGuiLayer::init()
{
    if (ready_)
        return true;
    // Null arguments fall back to whatever is current. If there is still no window, the SDL
    // backend is skipped here and wherever else it is used, and ImGui runs on the OpenGL backend
    // alone.
    if (!window_)
        window_ = SDL_GL_GetCurrentWindow();
    if (!glContext_)
        glContext_ = SDL_GL_GetCurrentContext();
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // Without these names ImGui writes no settings or log file to the working directory.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.ConfigFlags &= ~(ImGuiConfigFlags_NavEnableGamepad | ImGuiConfigFlags_NavEnableKeyboard);
    // The simulator owns the cursor's visibility.
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;

    ImGui::StyleColorsDark();
    ImGuiStyle& style = ImGui::GetStyle();
    style.WindowBorderSize = 0.0f;
    style.FrameBorderSize = 0.0f;
    style.Colors[ImGuiCol_Text] = ImGui::ColorConvertU32ToFloat4(UiTheme{}.text);
    style.Colors[ImGuiCol_TextSelectedBg] = ImVec4(0.96f, 0.66f, 0.22f, 0.45f);
    style.Colors[ImGuiCol_NavHighlight] = ImVec4(0, 0, 0, 0);

    if (window_ && !ImGui_ImplSDL2_InitForOpenGL(window_, glContext_)) {
        Log::error("UI: the SDL backend of the UI could not start");
        ImGui::DestroyContext();
        return false;
    }
    // A failure undoes what was started before it, in reverse order, and leaves ready_ false, so
    // init() can be tried again.
    if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
        Log::error("UI: the OpenGL backend of the UI could not start");
        if (window_)
            ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
        return false;
    }
    ready_ = true;
    rebuildFonts(canvasScale());
    return true;
}

void ImGuiLayer::shutdown()
{
    if (!ready_)
        return;
    ready_ = false;
    deleteAlphaAtlas();
    solidFills_.release();
    ImGui_ImplOpenGL3_Shutdown();
    deviceObjects_ = false;
    if (window_)
        ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    editing_ = nullptr;
    fonts_[0] = fonts_[1] = nullptr;
}

void ImGuiLayer::rebuildFonts(float scale)
{
    float pixels = std::max(minimumFontPixels, std::round(options_.fontSize * scale));
    if (pixels == fontScale_ && fonts_[0])
        return;
    fontScale_ = pixels;
    ImGuiIO& io = ImGui::GetIO();
    io.Fonts->Clear();
    std::error_code ec;
    if (std::filesystem::exists(options_.fontPath, ec)) {
        ImFontConfig config;
        config.OversampleH = 2;
        config.OversampleV = 2;
        fonts_[0] = io.Fonts->AddFontFromFileTTF(options_.fontPath.c_str(), pixels, &config);
        fonts_[1] = io.Fonts->AddFontFromFileTTF(options_.fontPath.c_str(), pixels * largeFontFactor, &config);
    }
    if (!fonts_[0] || !fonts_[1]) {
        Log::warning("UI: font " + options_.fontPath + " not found; using the built-in font");
        io.Fonts->Clear();
        ImFontConfig config;
        config.SizePixels = pixels;
        fonts_[0] = fonts_[1] = io.Fonts->AddFontDefault(&config);
    }
    io.FontDefault = fonts_[0];
    io.Fonts->Build();
    if (!deviceObjects_) {
        // The backend's shader, buffers and font texture, made once with the atlas just built
        // (its first frame would otherwise make them and upload the atlas a second time).
        ImGui_ImplOpenGL3_CreateDeviceObjects();
        deviceObjects_ = true;
    } else {
        ImGui_ImplOpenGL3_DestroyFontsTexture();
        ImGui_ImplOpenGL3_CreateFontsTexture();
    }
    useAlphaAtlas();
    // The texture holds the atlas now: its pixels in memory (an alpha and a colour copy, some
    // 10 MiB) are not needed again until the fonts are rebuilt, and neither is the font file
    // read for them (1.5 MiB, two copies): a rebuild clears the atlas and reads the file anew.
    io.Fonts->ClearTexData();
    io.Fonts->ClearInputData();
}

void ImGuiLayer::useAlphaAtlas()
{
    // The backend uploads the atlas as colour (white, with the glyphs' alpha): 8 MiB in the
    // driver. The same texels as one alpha channel read as (1, 1, 1, alpha) through the
    // texture's swizzle, so the UI draws exactly as before from a quarter of the memory.
    ImGuiIO& io = ImGui::GetIO();
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    io.Fonts->GetTexDataAsAlpha8(&pixels, &width, &height);
    const auto backendTexture = static_cast<GLuint>(reinterpret_cast<intptr_t>(io.Fonts->TexID));
    if (!pixels || !backendTexture)
        return;
    // The caller's texture binding and unpack alignment are saved here and put back at the end.
    GLint bound = 0, unpack = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpack);
    deleteAlphaAtlas();
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const GLint swizzle[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    // The rows are single bytes without padding; the default alignment of 4 would misread any
    // width that is not a multiple of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    // The backend keeps its texture's name to delete it later; its storage goes now.
    const unsigned char white[4] = {255, 255, 255, 255};
    glBindTexture(GL_TEXTURE_2D, backendTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glPixelStorei(GL_UNPACK_ALIGNMENT, unpack);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    alphaAtlas_ = texture;
    // Draw commands take their texture from TexID, so from here on text is drawn with the alpha
    // texture.
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(texture)));
}

void ImGuiLayer::deleteAlphaAtlas()
{
    if (alphaAtlas_) {
        const GLuint texture = alphaAtlas_;
        glDeleteTextures(1, &texture);
        alphaAtlas_ = 0;
    }
}

// Picks the font that needs the least rescaling. With a base of 16 the limit is 22.4: 22 pixels
// enlarges the base font, 23 shrinks the 32-pixel one. At the limit, either would be rescaled by
// about 1.4.
ImFont* ImGuiLayer::fontFor(float pixels) const
{
    if (fonts_[1] && fonts_[0] && pixels > fonts_[0]->FontSize * 1.4f)
        return fonts_[1];
    return fonts_[0];
}

// Returns true when the UI used the event up: typing during a text edit, or a wheel turn that
// scrolled something. Mouse buttons, motion and touches return false even when they were routed to
// the UI. ImGui's SDL backend sees every event first.
bool ImGuiLayer::processEvent(const SDL_Event& event)
{
    if (!ready_)
        return false;
    if (window_)
        ImGui_ImplSDL2_ProcessEvent(&event);
    ui::EventSystem* es = ui::EventSystem::current();

    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        mouseButtonEvent(event, es);
        break;
    case SDL_MOUSEMOTION:
        mouseMotionEvent(event, es);
        break;
    case SDL_MOUSEWHEEL:
        return wheelEvent(event, es);
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        fingerEvent(event, es);
        break;
    // SDL_KEYUP is not in this list, so a key held down when editing began can still be seen going
    // up.
    case SDL_KEYDOWN:
    case SDL_TEXTINPUT:
    case SDL_TEXTEDITING:
        // Typing into a text field does not fly the helicopter.
        if (editing_)
            return true;
        break;
    // The releases may never arrive once the focus is gone, so all pointers are let go and finger
    // numbers start from 0 again.
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && es) {
            es->releaseAll();
            mouseRouted_ = false;
            fingers_.clear();
        }
        break;
    default:
        break;
    }
    return false;
}

// Framebuffer pixels per window unit, 2 on a display with doubled pixels. It falls back to 1 so
// that callers can divide by it.
float ImGuiLayer::framebufferScale() const
{
    const ImGuiIO& io = ImGui::GetIO();
    return io.DisplayFramebufferScale.x > 0.0f ? io.DisplayFramebufferScale.x : 1.0f;
}

// Converts window units to framebuffer pixels with y up and remembers the result for wheelEvent().
// With scale 2 and a screen height of 1440, (100, 50) becomes (200, 1340).
glm::vec2 ImGuiLayer::mouseAt(int x, int y)
{
    const float fb = framebufferScale();
    mouseX_ = static_cast<float>(x) * fb;
    mouseY_ = static_cast<float>(Platform::screenHeight()) - static_cast<float>(y) * fb;
    return glm::vec2(mouseX_, mouseY_);
}

// The left button goes to the UI as the mouse pointer, unless it went down over an ImGui window.
void ImGuiLayer::mouseButtonEvent(const SDL_Event& event, ui::EventSystem* es)
{
    // Touches come as finger events; their emulated mouse goes to ImGui only.
    if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
        return;
    if (event.type == SDL_MOUSEBUTTONDOWN) {
        glm::vec2 p = mouseAt(event.button.x, event.button.y);
        // While a text field is edited ImGui wants every click (its text box is the active
        // item): only a click on one of its windows stays with it, one elsewhere ends the edit
        // and reaches the widget under it.
        bool overImGui = (ImGui::GetIO().WantCaptureMouse && !editing_) ||
                         imguiWindowAt(ImVec2(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
        if (es && !overImGui) {
            es->pointerDown(ui::PointerEvent::mousePointerId, p);
            mouseRouted_ = true;
        }
    } else {
        if (es && mouseRouted_)
            es->pointerUp(ui::PointerEvent::mousePointerId, mouseAt(event.button.x, event.button.y));
        mouseRouted_ = false;
    }
}

void ImGuiLayer::mouseMotionEvent(const SDL_Event& event, ui::EventSystem* es)
{
    if (event.motion.which == SDL_TOUCH_MOUSEID)
        return;
    // Hovering passes freely. While the mouse pointer is down, moves pass only if the press came
    // through mouseButtonEvent().
    if (es && (mouseRouted_ || !es->isPointerDown(ui::PointerEvent::mousePointerId)))
        es->pointerMove(ui::PointerEvent::mousePointerId, mouseAt(event.motion.x, event.motion.y));
}

// True when a scroll view or an open list under the mouse took the turn.
bool ImGuiLayer::wheelEvent(const SDL_Event& event, ui::EventSystem* es)
{
    if (event.wheel.which == SDL_TOUCH_MOUSEID || ImGui::GetIO().WantCaptureMouse || !es)
        return false;
    // A flipped direction (natural scrolling) is negated so that the sign means the same on every
    // system. The fractional value keeps the small steps of touchpads.
    float notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.preciseY : event.wheel.preciseY;
    return notches != 0.0f && es->scroll({mouseX_, mouseY_}, notches);
}

// Each finger is a pointer of its own, numbered as the input layer numbers its touches.
void ImGuiLayer::fingerEvent(const SDL_Event& event, ui::EventSystem* es)
{
    const SDL_TouchFingerEvent& f = event.tfinger;
    // These touches are made by SDL from the mouse, which already has its own path.
    if (f.touchId == SDL_MOUSE_TOUCHID)
        return;
    const float width = static_cast<float>(Platform::screenWidth());
    const float height = static_cast<float>(Platform::screenHeight());
    const float fb = framebufferScale();
    // SDL gives touches as fractions of the window with y down. On a 1280 x 720 screen, (0.25,
    // 0.25) becomes (320, 540).
    glm::vec2 p(f.x * width, (1.0f - f.y) * height);
    auto it = std::find_if(fingers_.begin(), fingers_.end(), [&](auto& e) { return e.first == f.fingerId; });
    if (event.type == SDL_FINGERDOWN) {
        if (it != fingers_.end())
            return;
        // The lowest free number.
        int id = 0;
        // With fingers 0 and 1 down, lifting 0 and touching again yields 0, not 2.
        while (std::any_of(fingers_.begin(), fingers_.end(), [&](auto& e) { return e.second == id; }))
            ++id;
        fingers_.push_back({f.fingerId, id});
        // The point goes back to ImGui's units for the hit test. The finger keeps its number even
        // when the press is withheld, so the numbering depends on the touches alone.
        if (es && !imguiWindowAt(ImVec2(p.x / fb, (height - p.y) / fb)))
            es->pointerDown(id, p);
    } else if (it != fingers_.end()) {
        // Copied first, because erasing the entry invalidates the iterator.
        int id = it->second;
        if (event.type == SDL_FINGERUP) {
            fingers_.erase(it);
            if (es)
                es->pointerUp(id, p);
        } else if (es) {
            es->pointerMove(id, p);
        }
    }
}

// Lays a bare ImGui window with a text box exactly over the field and keeps the two texts in step.
// frame() calls it each frame while the field has the focus, between NewFrame and Render.
void ImGuiLayer::editField(ui::InputField& field)
{
    if (editing_ != &field) {
        editing_ = &field;
        editBuffer_ = field.text();
        focusEdit_ = true;
        SDL_StartTextInput();
    }
    EditState state;
    std::string fieldText = field.text();
    // The previous call ended by writing the buffer to the field, so a difference now means that
    // the field's text was changed elsewhere, or that setText() kept something other than what was
    // typed. Either way the field's text wins.
    if (fieldText != editBuffer_) {
        editBuffer_ = fieldText;  // changed from code
        state.replacement = &fieldText;
    }

    float scale = field.rectTransform().scaleFactor();
    float fb = ImGui::GetIO().DisplayFramebufferScale.x;
    // ImGui units per canvas unit: a canvas scale of 3 on a framebuffer scale of 2 gives 1.5, so a
    // font size of 20 becomes 30.
    float u = scale / (fb > 0.0f ? fb : 1.0f);
    // Serves only to convert the rectangle, so it needs no font lookup.
    UiPainter painter({}, static_cast<float>(Platform::screenHeight()), fb > 0.0f ? fb : 1.0f);
    ImVec2 a, b;
    painter.toImGui(field.rectTransform().screenRect(), a, b);
    float pixels = field.fontSize * u;
    ImFont* font = fontFor(pixels);

    ImGui::SetNextWindowPos(a);
    ImGui::SetNextWindowSize(ImVec2(b.x - a.x, b.y - a.y));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    // ImGui's default minimum size would make a small field's window larger than the field.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowMinSize, ImVec2(1, 1));
    // Centres the line vertically: a box 40 high with text of 20 gets 10 above and below. Text
    // taller than the box gets 0 rather than a negative padding.
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(10.0f * u, std::max(0.0f, (b.y - a.y - pixels) * 0.5f)));
    ImGui::PushStyleColor(ImGuiCol_FrameBg, IM_COL32(0, 0, 0, 0));
    ImGui::PushStyleColor(ImGuiCol_FrameBgHovered, IM_COL32(0, 0, 0, 0));
    ImGui::PushStyleColor(ImGuiCol_FrameBgActive, IM_COL32(0, 0, 0, 0));
    ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                             ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoNav |
                             ImGuiWindowFlags_NoScrollWithMouse;
    bool enter = false, deactivated = false;
    if (ImGui::Begin("##uiTextEdit", nullptr, flags)) {
        ImGui::PushFont(font);
        // Scales the atlas font to the exact size wanted: 30 from a 24-pixel font is a factor of
        // 1.25.
        ImGui::SetWindowFontScale(pixels / font->FontSize);
        // The focus request applies to the next item and is made once per edit; repeated every
        // frame, it would take the focus back whenever the user clicked elsewhere.
        if (focusEdit_) {
            ImGui::SetKeyboardFocusHere();
            focusEdit_ = false;
        }
        ImGui::SetNextItemWidth(-1.0f);
        enter = ImGui::InputText("##text", &editBuffer_,
                                 ImGuiInputTextFlags_EnterReturnsTrue | ImGuiInputTextFlags_CallbackAlways,
                                 editCallback, &state);
        deactivated = ImGui::IsItemDeactivated();
        ImGui::PopFont();
    }
    // ImGui requires End() even when Begin() returned false, and the pops below must match the
    // three colours and three style variables pushed above.
    ImGui::End();
    ImGui::PopStyleColor(3);
    ImGui::PopStyleVar(3);

    if (editBuffer_ != field.text())
        field.setText(editBuffer_);
    // Enter or the loss of focus ends the edit, after the last text has been stored in the field.
    if (enter || deactivated) {
        field.deactivate();
        editing_ = nullptr;
    }
}

void ImGuiLayer::frame(bool fromWindow)
{
    ImGuiIO& io = ImGui::GetIO();
    rebuildFonts(canvasScale());
    ImGui_ImplOpenGL3_NewFrame();
    float pw = static_cast<float>(Platform::screenWidth());
    float ph = static_cast<float>(Platform::screenHeight());
    float fb = 1.0f;
    if (fromWindow && window_) {
        ImGui_ImplSDL2_NewFrame();
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        if (w > 0)
            fb = pw / static_cast<float>(w);
    } else {
        io.DeltaTime = 1.0f / 60.0f;
        io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
    }
    io.DisplaySize = ImVec2(pw / fb, ph / fb);
    io.DisplayFramebufferScale = ImVec2(fb, fb);
    ImGui::NewFrame();
    fills_.clear();

    Scene* scene = SceneManager::activeScene();
    ui::EventSystem* es = scene ? ui::EventSystem::find(*scene) : nullptr;
    auto* field = es ? dynamic_cast<ui::InputField*>(es->selected()) : nullptr;
    if (field && !(field->isFocused() && field->isInteractable()))
        field = nullptr;
    if (!field && editing_) {
        editing_ = nullptr;
        if (SDL_HasScreenKeyboardSupport())
            SDL_StopTextInput();
    }
    if (scene) {
        UiPainter painter([this](float px) { return fontFor(px); }, ph, fb);
        if (options_.clearFills)
            painter.setFills(&fills_);
        painter.paint(*scene, ImGui::GetBackgroundDrawList(), es ? es->hovered() : nullptr, field);
    }
    if (field)
        editField(*field);
    for (auto& overlay : overlays_)
        overlay();
    ImGui::Render();
    if (options_.fillProgram)
        solidFills_.split(*ImGui::GetDrawData());
    clearFirstFills();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void ImGuiLayer::clearFirstFills()
{
    if (std::none_of(fills_.begin(), fills_.end(), [](const UiFill& f) { return f.beforeDrawList; }))
        return;
    // The scissor box and switch are saved because the clears run with the scissor test on; both
    // are restored for the caller.
    GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    GLint box[4];
    glGetIntegerv(GL_SCISSOR_BOX, box);
    glEnable(GL_SCISSOR_TEST);
    for (const UiFill& f : fills_)
        if (f.beforeDrawList)
            clearUiFill(f);
    glScissor(box[0], box[1], box[2], box[3]);
    if (!scissor)
        glDisable(GL_SCISSOR_TEST);
}

void ImGuiLayer::draw()
{
    if (ready_)
        frame(true);
}

// Renders one UI frame into a temporary framebuffer and returns it as RGBA, four bytes per pixel,
// top row first. The result is empty if the layer is not ready, a dimension is not positive or the
// framebuffer is incomplete.
std::vector<unsigned char> ImGuiLayer::renderOffscreen(int width, int height)
{
    std::vector<unsigned char> pixels;
    if (!ready_ || width <= 0 || height <= 0)
        return pixels;
    int oldW = Platform::screenWidth(), oldH = Platform::screenHeight();
    // The layout reads its size from Platform, so the screen size is swapped for the duration and
    // put back at the end. A different canvas scale makes frame() rebuild the fonts, and the next
    // frame on screen rebuilds them again.
    Platform::setScreenSize(width, height);

    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint fbo = 0, colour = 0;
    glGenFramebuffers(1, &fbo);
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        glViewport(0, 0, width, height);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        frame(false);
        pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        // GL rows run bottom up.
        size_t row = static_cast<size_t>(width) * 4;
        // Swaps rows from the outside in. With a height of 5, rows 0 and 1 trade places with 4 and
        // 3, and row 2 stays.
        for (int y = 0; y < height / 2; ++y)
            std::swap_ranges(pixels.begin() + static_cast<long>(y * row),
                             pixels.begin() + static_cast<long>((y + 1) * row),
                             pixels.begin() + static_cast<long>((height - 1 - y) * row));
    } else {
        Log::error("UI: the offscreen framebuffer is incomplete");
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    glDeleteRenderbuffers(1, &colour);
    glDeleteFramebuffers(1, &fbo);
    Platform::setScreenSize(oldW, oldH);
    return pixels;
}

}  // namespace engine
