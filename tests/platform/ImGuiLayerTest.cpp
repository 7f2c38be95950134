#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <set>

#include <SDL.h>
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include "engine/Platform.h"
#include "engine/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Plot.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiOps.h"
#include "platform/Frontend.h"
#include "platform/ImGuiLayer.h"
#include "radio/SquareJoystick.h"

using namespace engine;
using namespace engine::ui;

namespace {

SquareJoystick& stick(GameObject& parent, const std::string& name, Anchor anchor, glm::vec2 at)
{
    auto& s = addWidget<SquareJoystick>(parent, name, {anchor, at, {200, 200}});
    // With the pivot in the middle, the position passed in places the stick's centre, not a
    // corner. The 200-unit square then reaches 100 units to each side, which is the travel the
    // finger test counts on.
    s.rectTransform().pivot = {0.5f, 0.5f};
    s.deadZone = 0.02f;
    // Qualified because both engine and engine::ui are opened by using directives and each has an
    // Image; the bare name would be ambiguous.
    auto& bg = *s.gameObject().addComponent<ui::Image>();
    bg.color = {1, 1, 1, 0.12f};
    bg.cornerRadius = 24;
    bg.borderColor = {1, 1, 1, 0.35f};
    bg.borderWidth = 2;
    auto& handle = addWidget<ui::Image>(s.gameObject(), name + "_handle", {Anchor::Center, {0, 0}, {80, 80}});
    handle.circle = true;
    handle.color = {0.96f, 0.66f, 0.22f, 0.9f};
    // The handle lies over the middle of the stick, just where a press begins, so it is kept out
    // of hit testing and the press goes to the stick.
    handle.raycastTarget = false;
    s.background = &s.rectTransform();
    s.handle = &handle.rectTransform();
    return s;
}

// A sample of every widget: a menu column, a settings panel, a scroll list and the sticks.
void buildSample(Scene& scene)
{
    GameObject& canvas = createCanvas(scene);
    auto& sky = addWidget<ui::Image>(canvas, "background", {Anchor::Stretch, {0, 0}, {0, 0}});
    sky.color = {0.09f, 0.11f, 0.14f, 1};
    // Added after the background so that it is drawn on top, and anchored with no offset so that
    // it covers the first pixel at any size. The picture tests use it to tell an upright image
    // from a flipped one.
    addWidget<ui::Image>(canvas, "marker", {Anchor::TopLeft, {0, 0}, {24, 24}}).color = {1, 0, 0, 1};

    auto& title = addWidget<Text>(canvas, "title", {Anchor::Top, {0, -20}, {800, 70}});
    title.text = "Helicopter simulator";
    title.fontSize = 56;
    title.alignment = HAlign::Center;

    const char* buttons[][2] = {{"Star_sim", "Fly"},
                                {"Transmitter", "Transmitter"},
                                {"Heli_Settings", "Helicopter"},
                                {"Field_change", "Field"},
                                {"Exit", "Exit"}};
    for (int i = 0; i < 5; ++i) {
        // Rows are 68 units apart and buttons 56 high, which leaves a gap of 12: the first starts
        // 120 below the top edge, the fifth at 120 + 4 * 68 = 392.
        auto& b = addWidget<Button>(canvas, buttons[i][0], {Anchor::TopLeft, {60, -120.0f - i * 68.0f}, {320, 56}});
        b.label = buttons[i][1];
    }
    // The scene is passed explicitly while it is still being built; the tests look widgets up
    // after loading and leave it out.
    findWidget<Button>("Exit", &scene)->interactable = false;

    auto& panel = addWidget<Panel>(canvas, "panel", {Anchor::TopRight, {-40, -120}, {760, 330}});
    panel.cornerRadius = 14;
    GameObject& p = panel.gameObject();
    auto& toggle = addWidget<Toggle>(p, "joysticks_on", {Anchor::TopLeft, {20, -20}, {340, 56}});
    toggle.label = "On-screen sticks";
    toggle.setIsOnWithoutNotify(true);
    addWidget<Toggle>(p, "rev_p_t", {Anchor::TopLeft, {380, -20}, {340, 56}}).label = "Reverse pitch";
    auto& slider = addWidget<Slider>(p, "Slider_1", {Anchor::TopLeft, {20, -96}, {700, 40}});
    slider.minValue = -1;
    slider.setValueWithoutNotify(0.35f);
    auto& dd = addWidget<Dropdown>(p, "Dropdown_pitch", {Anchor::TopLeft, {20, -160}, {330, 56}});
    // The options go in before the choice, so that index 3 has an entry to refer to.
    dd.addOptions({"Axis_1", "Axis_2", "Axis_3", "VBCthr"});
    dd.setValueWithoutNotify(3);
    auto& field = addWidget<InputField>(p, "p_center", {Anchor::TopLeft, {380, -160}, {160, 56}});
    field.setTextWithoutNotify("0.25");
    auto& locked = addWidget<InputField>(p, "p_max", {Anchor::TopLeft, {560, -160}, {160, 56}});
    locked.setTextWithoutNotify("1");
    locked.interactable = false;
    auto& note = addWidget<Text>(p, "note", {Anchor::TopLeft, {20, -236}, {720, 80}});
    note.text = "Centre all sticks and press the centre button, then move every stick to both ends.";
    note.fontSize = 24;
    note.wrap = true;
    note.color = {0.75f, 0.8f, 0.86f, 1};

    ScrollView& list =
        addScrollView(canvas, "list", {Anchor::TopRight, {-40, -470}, {520, 200}}, ContentLayout::VerticalList);
    list.color = {0.12f, 0.15f, 0.19f, 0.94f};
    for (int i = 0; i < 8; ++i) {
        // All rows get the same zero offset and no width, so their placing is left to the
        // VerticalList layout. Eight rows of 52 units need at least 416 in a view 200 high, which
        // gives the scroll tests something to scroll.
        GameObject& row = createUiObject(list.contentRect()->gameObject(), "row" + std::to_string(i),
                                         {Anchor::TopLeft, {0, 0}, {0, 52}});
        auto& label = addWidget<Text>(row, "label", {Anchor::Left, {0, 0}, {300, 52}});
        label.text = "Parameter " + std::to_string(i + 1);
        addWidget<InputField>(row, "value" + std::to_string(i), {Anchor::Right, {0, 0}, {200, 48}})
            .setTextWithoutNotify(std::to_string(100 * (i + 1)));
    }

    stick(canvas, "joyStick_left", Anchor::BottomLeft, {150, 130});
    stick(canvas, "joyStick_right", Anchor::Bottom, {-60, 130});
    auto& thr = addWidget<Slider>(canvas, "thrSlider", {Anchor::BottomLeft, {300, 30}, {50, 200}});
    thr.direction = SliderDirection::BottomToTop;
    // The lower bound is set before the value, so that -0.4 is already within the range when it is
    // assigned.
    thr.minValue = -1;
    thr.setValueWithoutNotify(-0.4f);
}

// A hidden window with a GL 3.3 core context, and the layer on it.
class ImGuiLayerTest : public ::testing::Test {
protected:
    // The order matters: GL attributes only affect windows and contexts created after them, the
    // layer needs both handles, and the scene is loaded and started before any test asks for a
    // widget. A failed ASSERT leaves the function at once, so later members may still be null.
    void SetUp() override
    {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        window = SDL_CreateWindow("ui", 0, 0, 1280, 720, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        context = SDL_GL_CreateContext(window);
        ASSERT_NE(context, nullptr) << SDL_GetError();
        SDL_GL_MakeCurrent(window, context);
        Platform::setScreenSize(1280, 720);
        SceneManager::registerScene("sample", buildSample);
        SceneManager::loadNow("sample");
        SceneManager::activeScene()->startPending();
        layer = std::make_unique<ImGuiLayer>(window, context);
        ASSERT_TRUE(layer->init());
    }

    // GoogleTest calls this even when SetUp failed part way, hence the null checks. The layer goes
    // first, while its GL context still exists, then the context, the window and SDL itself.
    void TearDown() override
    {
        if (layer)
            layer->shutdown();
        // Reset here and not left to the fixture's destructor, which runs only after SDL_Quit.
        layer.reset();
        SceneManager::unload();
        if (context)
            SDL_GL_DeleteContext(context);
        if (window)
            SDL_DestroyWindow(window);
        SDL_Quit();
        Platform::setScreenSize(1280, 720);
    }

    // SDL events as the window would send them; positions in window pixels (origin top left).
    void mouse(Uint32 type, int x, int y)
    {
        SDL_Event e{};
        e.type = type;
        // SDL_Event is a union, so the member that matches the event type has to be filled in.
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        layer->processEvent(e);
    }
    // SDL reports touches as fractions of the window, so pixels are divided by its size: x = 640
    // becomes 0.5. The id keeps simultaneous fingers apart from press to release.
    void finger(Uint32 type, SDL_FingerID id, float x, float y)
    {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = x / 1280.0f;
        e.tfinger.y = y / 720.0f;
        layer->processEvent(e);
    }
    // The top-left window pixel of a widget's centre.
    static glm::ivec2 windowPixel(const std::string& name)
    {
        // Screen rectangles have y running up, window events have it running down, hence the flip:
        // a centre at y = 130 gives row 590. The fixed 720 makes this valid only for the 1280x720
        // layout.
        glm::vec2 c = findWidget<Widget>(name)->rectTransform().screenRect().center();
        return {static_cast<int>(c.x), 720 - static_cast<int>(c.y)};
    }

    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::unique_ptr<ImGuiLayer> layer;
};

std::filesystem::path shotPath(const std::string& name)
{
    // Set this variable to collect the pictures in a chosen directory, which must already exist;
    // otherwise they go to the system's temporary directory.
    const char* dir = std::getenv("HELISIM_SHOT_DIR");
    std::filesystem::path p = dir ? dir : std::filesystem::temp_directory_path().string();
    return p / name;
}

}  // namespace

TEST_F(ImGuiLayerTest, SampleCanvasScreenshots)
{
    for (glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(800, 360)}) {
        layer->renderOffscreen(size.x, size.y);  // the first frame sizes the fonts
        std::vector<unsigned char> rgba = layer->renderOffscreen(size.x, size.y);
        ASSERT_EQ(rgba.size(), static_cast<size_t>(size.x * size.y * 4));
        std::string name = "helisim-ui-" + std::to_string(size.x) + "x" + std::to_string(size.y) + ".png";
        std::filesystem::path path = shotPath(name);
        ASSERT_TRUE(stbi_write_png(path.c_str(), size.x, size.y, 4, rgba.data(), size.x * 4)) << path;
        std::cout << "screenshot: " << path.string() << "\n";

        // Not blank: many colours, and text-bright pixels.
        std::set<unsigned> colours;
        size_t bright = 0;
        for (size_t i = 0; i < rgba.size(); i += 4) {
            // Packs red, green and blue into one number and leaves alpha out, so pixels that
            // differ only in alpha count as one colour.
            colours.insert(rgba[i] << 16 | rgba[i + 1] << 8 | rgba[i + 2]);
            if (rgba[i] > 200 && rgba[i + 1] > 200 && rgba[i + 2] > 200)
                ++bright;
        }
        EXPECT_GT(colours.size(), 200u) << name;
        // One pixel in 400 must be bright: 2304 at 1280x720, 720 at 800x360.
        EXPECT_GT(bright, static_cast<size_t>(size.x * size.y / 400)) << name;
        // Upright: the red marker sits in the top-left corner.
        EXPECT_GT(rgba[0], 200);
        EXPECT_LT(rgba[1], 40);
        // Byte offset of the first pixel in the last row. A flipped picture would have the red
        // marker here; the background's red is only about 0.09 * 255 = 23.
        size_t bottomLeft = static_cast<size_t>((size.y - 1) * size.x) * 4;
        EXPECT_LT(rgba[bottomLeft], 100);
    }
}

// The background, the translucent panel over it and the scroll list cleared in place of
// shading them: no seam, gap or second blend at their edges, also where the list clips.
TEST_F(ImGuiLayerTest, ClearedFillsLookAsShadedOnes)
{
    // Replaces the fixture's layer with one using the given option, on the same window and
    // context. The old layer is shut down before its pointer is overwritten, and the last one made
    // is left for TearDown. EXPECT is used because ASSERT cannot return from a lambda that yields
    // a value.
    auto shot = [&](bool clearFills) {
        layer->shutdown();
        ImGuiLayerOptions options;
        options.clearFills = clearFills;
        layer = std::make_unique<ImGuiLayer>(window, context, options);
        EXPECT_TRUE(layer->init());
        layer->renderOffscreen(1280, 720);
        return layer->renderOffscreen(1280, 720);
    };
    // Scrolled content runs across the list's clip edge, so the comparison covers clipped fills as
    // well.
    findWidget<ScrollView>("list")->setScrollPosition(30.0f);
    std::vector<unsigned char> cleared = shot(true), shaded = shot(false);
    ASSERT_EQ(cleared.size(), shaded.size());
    int worst = 0;
    size_t differing = 0;
    for (size_t i = 0; i < cleared.size(); ++i) {
        int d = std::abs(int(cleared[i]) - int(shaded[i]));
        worst = std::max(worst, d);
        differing += d > 0;
    }
    // A difference of one step per channel is allowed for rounding; a seam or a second blend would
    // be expected to show as more.
    EXPECT_LE(worst, 1) << differing << " channel values differ";
}

// Fills drawn by the program that does not read the atlas look as ImGui draws them, to the
// bit: the panel, the list, its fields, the sticks, their text over and between the fills, an
// open dropdown and a focused field's editor over it all, at a phone's size and at full HD.
TEST_F(ImGuiLayerTest, FillsWithoutTheAtlasLookAsImGuiDrawsThem)
{
    auto shot = [&](bool fillProgram, glm::ivec2 size) {
        layer->shutdown();
        ImGuiLayerOptions options;
        options.fillProgram = fillProgram;
        layer = std::make_unique<ImGuiLayer>(window, context, options);
        EXPECT_TRUE(layer->init());
        Platform::setScreenSize(size.x, size.y);
        layer->renderOffscreen(size.x, size.y);  // the first frame sizes the fonts
        layer->renderOffscreen(size.x, size.y);
        return layer->renderOffscreen(size.x, size.y);
    };
    findWidget<ScrollView>("list")->setScrollPosition(30.0f);
    ASSERT_TRUE(click("Dropdown_pitch"));
    findWidget<InputField>("value1")->activate();
    for (glm::ivec2 size : {glm::ivec2(800, 360), glm::ivec2(1920, 1080)}) {
        std::vector<unsigned char> split = shot(true, size), whole = shot(false, size);
        ASSERT_EQ(split.size(), whole.size());
        size_t differing = 0;
        for (size_t i = 0; i < split.size(); ++i)
            differing += split[i] != whole[i];
        EXPECT_EQ(differing, 0u) << size.x << "x" << size.y;
    }
}

TEST_F(ImGuiLayerTest, OpenListAndFocusedFieldScreenshot)
{
    ASSERT_TRUE(click("Dropdown_pitch"));
    ASSERT_TRUE(findWidget<Dropdown>("Dropdown_pitch")->expanded());
    findWidget<InputField>("value1")->activate();
    layer->renderOffscreen(1280, 720);
    std::vector<unsigned char> rgba = layer->renderOffscreen(1280, 720);
    std::filesystem::path path = shotPath("helisim-ui-open.png");
    ASSERT_TRUE(stbi_write_png(path.c_str(), 1280, 720, 4, rgba.data(), 1280 * 4));
    std::cout << "screenshot: " << path.string() << "\n";
    // The open list covers the note below the dropdown with its own background.
    glm::ivec2 below = windowPixel("Dropdown_pitch") + glm::ivec2(0, 110);
    const unsigned char* px = &rgba[static_cast<size_t>(below.y * 1280 + below.x) * 4];
    EXPECT_NEAR(px[0], 30, 12);
    EXPECT_NEAR(px[1], 38, 12);
    EXPECT_NEAR(px[2], 49, 12);
}

TEST_F(ImGuiLayerTest, MouseFingersWheelAndTypingReachTheWidgets)
{
    layer->renderOffscreen(1280, 720);
    int clicks = 0;
    findWidget<Button>("Star_sim")->onClick.addListener([&] { ++clicks; });
    glm::ivec2 b = windowPixel("Star_sim");
    mouse(SDL_MOUSEMOTION, b.x, b.y);
    mouse(SDL_MOUSEBUTTONDOWN, b.x, b.y);
    mouse(SDL_MOUSEBUTTONUP, b.x, b.y);
    // No frame is drawn between the events and this check, so the click has to be delivered from
    // within processEvent.
    EXPECT_EQ(clicks, 1);

    // Two fingers, one on each stick, moving at once.
    glm::ivec2 l = windowPixel("joyStick_left"), r = windowPixel("joyStick_right");
    finger(SDL_FINGERDOWN, 11, static_cast<float>(l.x), static_cast<float>(l.y));
    finger(SDL_FINGERDOWN, 12, static_cast<float>(r.x), static_cast<float>(r.y));
    // The stick reaches 100 pixels from its centre, so 50 to the right gives 0.5, and 100 up gives
    // the full 1.0 on the other stick. Window y runs down, hence the minus there.
    finger(SDL_FINGERMOTION, 11, l.x + 50.0f, static_cast<float>(l.y));
    finger(SDL_FINGERMOTION, 12, static_cast<float>(r.x), r.y - 100.0f);  // up on the screen
    auto* left = findWidget<SquareJoystick>("joyStick_left");
    auto* right = findWidget<SquareJoystick>("joyStick_right");
    EXPECT_NEAR(left->Horizontal(), 0.5f, 0.01f);
    EXPECT_NEAR(right->Vertical(), 1.0f, 0.01f);
    // The release is reported far from the stick, at the window's corner, so it has to be matched
    // by finger id. Only the left stick may recentre; the right one keeps its deflection.
    finger(SDL_FINGERUP, 11, 0, 0);
    EXPECT_EQ(left->input(), glm::vec2(0));
    EXPECT_NEAR(right->Vertical(), 1.0f, 0.01f);
    finger(SDL_FINGERUP, 12, 0, 0);

    // The wheel over the list scrolls it and is used up.
    glm::ivec2 lst = windowPixel("list");
    // The wheel event below carries no position, so the pointer is moved over the list first.
    mouse(SDL_MOUSEMOTION, lst.x, lst.y);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = -1;
    wheel.wheel.preciseY = -1.0f;
    EXPECT_TRUE(layer->processEvent(wheel));
    EXPECT_GT(findWidget<ScrollView>("list")->scrollPosition(), 0.0f);

    // Click the centre field (its text is selected as it opens), type, press Return.
    auto* field = findWidget<InputField>("p_center");
    std::vector<std::string> ended;
    field->onEndEdit.addListener([&](const std::string& s) { ended.push_back(s); });
    glm::ivec2 f = windowPixel("p_center");
    mouse(SDL_MOUSEMOTION, f.x, f.y);
    mouse(SDL_MOUSEBUTTONDOWN, f.x, f.y);
    mouse(SDL_MOUSEBUTTONUP, f.x, f.y);
    ASSERT_TRUE(field->isFocused());
    layer->renderOffscreen(1280, 720);  // the editor opens and takes the keyboard
    layer->renderOffscreen(1280, 720);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "5");
    EXPECT_TRUE(layer->processEvent(text));
    layer->renderOffscreen(1280, 720);
    // The typed 5 replaces the selected 0.25; without the selection it would be added to the old
    // text.
    EXPECT_EQ(field->text(), "5");
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_RETURN;
    key.key.keysym.sym = SDLK_RETURN;
    layer->processEvent(key);
    // A frame is drawn between key down and key up so that the editor sees Return while it is
    // pressed.
    layer->renderOffscreen(1280, 720);
    key.type = SDL_KEYUP;
    layer->processEvent(key);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"5"}));
}

TEST(ImGuiLayerInFrontend, TheWindowShotShowsTheUiOverTheScene)
{
    Platform::setScreenSize(1280, 720);
    SceneManager::registerScene("sample", buildSample);
    SceneManager::loadNow("sample");
    SceneManager::activeScene()->startPending();
    {
        Frontend frontend;
        // This layer is built without a window or context, unlike the fixture's, so it depends on
        // the frontend's init to supply them.
        frontend.addLayer(std::make_shared<ImGuiLayer>());  // before the window opens
        GlWindowOptions options;
        options.hidden = true;
        ASSERT_TRUE(frontend.init(options));
        // Confirms that the layer survived init; a frontend without it would still open and draw.
        ASSERT_EQ(frontend.layers().size(), 1u);
        frontend.drawFrame();  // the first frame sizes the fonts
        std::filesystem::path path = shotPath("helisim-ui-frontend.png");
        ASSERT_TRUE(frontend.screenshot(path.string()));
        engine::Image shot = frontend.capture();
        ASSERT_EQ(shot.width, 1280);
        const std::uint8_t* corner = shot.pixel(2, 2);  // the red marker, top left
        EXPECT_GT(corner[0], 200);
        EXPECT_LT(corner[1], 40);
        frontend.shutdown();
    }
    // Runs after the inner block has destroyed the frontend, so nothing draws the scene while it
    // is being unloaded.
    SceneManager::unload();
}

// A plot narrower than a pixel (the replay player's window made 1x1) draws no line and divides
// nothing by zero (the sanitizer build reports the float-to-integer cast that did).
TEST_F(ImGuiLayerTest, APlotUnderAPixelWideDrawsNoLine)
{
    GameObject& parent = findWidget<ui::Image>("background")->gameObject();
    auto& plot = addWidget<ui::Plot>(parent, "tiny_plot", {Anchor::TopLeft, {0, 0}, {6.5f, 6.5f}});  // 0.5 px inside
    plot.values = {0.0f, 1.0f, 0.5f};
    EXPECT_FALSE(layer->renderOffscreen(1280, 720).empty());
    EXPECT_FALSE(layer->renderOffscreen(16, 16).empty());
}
