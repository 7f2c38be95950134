// "Help": how to set up a transmitter or gamepad, in a scroll view that follows the screen
// height, with a button back to the transmitter setup.
#include <string>
#include <vector>

#include "screens/ScreenScenes.h"
#include "screens/ScreenWidgets.h"
#include "engine/Scene.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "screens/help/Help.h"

namespace app {

using namespace engine::ui;
using namespace app::screens;

namespace {

struct Section {
    const char* heading;
    const char* text;
};

const std::vector<Section>& sections()
{
    static const std::vector<Section> list{
        {"Connecting",
         "Connect your radio transmitter to the device with its USB cable, or through a USB simulator dongle, "
         "and switch the transmitter to its USB joystick or simulator mode if it has one. A USB or Bluetooth "
         "gamepad works the same way. The simulator sees the device as numbered input axes, Axis_1 to Axis_10; "
         "the throttle of a second device shows as VBCthr. Connect the device before opening this screen."},
        {"Finding each stick",
         "Move one stick at a time and watch the bars under \"Input axes\": the bar that moves belongs to that "
         "stick. Choose that axis in the \"Input axis\" list of the channel it should drive: Pitch (collective), "
         "Rudder (tail), Aileron (roll), Elevator (forward and back) and Throttle. The Output bar of the channel "
         "then follows the stick."},
        {"Centring",
         "Let the sticks rest at their centres and press \"Centre sticks\". Each channel's Centre box then holds "
         "the offset that makes the resting stick read zero, and the Output bars stand in the middle."},
        {"End points",
         "Press \"Reset end points\", switch on \"Capture end points\" and move every stick to both ends of its "
         "travel, slowly and more than once. The Low end and High end boxes widen as the sticks go further; "
         "they cannot be edited while capturing. Switch capture off when every stick has been to both ends. "
         "You can then correct any Centre, Low end or High end value by typing it, always with a decimal point "
         "(0.25, not 0,25: a comma is ignored)."},
        {"Reverse and expo",
         "Move each stick and watch its Output bar: right or up on the stick should move the bar to the right. "
         "If it moves the other way, switch on Reverse for that channel. Expo changes the feel around the "
         "centre: positive values make small stick movements gentler, negative values sharper, and 0 keeps the "
         "stick linear. Only the tens count (10, 20, 30 ...), from -99 to 99."},
        {"Where the setup is kept",
         "Leaving this screen with Back or Help saves the whole setup to the file userPrefs.txt in the settings "
         "folder of the simulator's data folder, and every flight uses it from then on. Closing the simulator "
         "while this screen is open keeps the setup that was saved before."},
    };
    return list;
}

constexpr float viewWidth = 1040, textWidth = viewWidth - 24;  // less the list padding

} // namespace

void buildHelpScreen(engine::Scene& scene)
{
    engine::GameObject& screen = createScreen(scene);
    Help* help = screen.addComponent<Help>();

    ScrollView& view = addScrollView(screen, "HelpText", {Anchor::Left, {20, 0}, {viewWidth, referenceHeight - 50}},
                                     ContentLayout::VerticalList);
    view.color = Style::panel;
    engine::GameObject& content = view.contentRect()->gameObject();

    addTitle(content, "Setting up a transmitter or gamepad", {Anchor::StretchTop, {0, 0}, {0, 56}});
    int n = 0;
    for (const Section& s : sections()) {
        ++n;
        addHeading(content, "Heading_" + std::to_string(n), s.heading, {Anchor::StretchTop, {0, 0}, {0, 40}});
        float height = Text::estimateHeight(s.text, Style::textSize, textWidth) + 8;
        auto& text = addLabel(content, "Text_" + std::to_string(n), s.text, {Anchor::StretchTop, {0, 0}, {0, height}});
        text.wrap = true;
        text.verticalAlignment = VAlign::Top;
    }

    help->rect1 = &view.rectTransform();
    help->trRect1 = &view.transform();
    help->conv = screen.transform().parent()->gameObject().getComponent<RectTransform>();

    addButton(screen, "Transmitter", "Back", {Anchor::Right, {-20, 0}, {180, 84}}, [help] { help->Transmitter(); });
}

} // namespace app
