#include "screens/field/DeviceStatusLine.h"

#include "engine/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "radio/DeviceStatus.h"

void DeviceStatusLine::start() { show(); }

void DeviceStatusLine::update()
{
    if (engine::Input::devicesChanged() != seen_)
        show();
}

void DeviceStatusLine::show()
{
    seen_ = engine::Input::devicesChanged();
    if (!text)
        return;
    const std::string devices = describeDevices(engine::Input::devices());
    text->text = devices.empty() ? noDeviceText : devices;
    if (backing) {
        // Glyphs of this short line average under 0.46 em.
        const float width = static_cast<float>(text->text.size()) * text->fontSize * 0.46f + 2.0f * padding;
        engine::ui::RectTransform& rect = backing->rectTransform();
        rect.sizeDelta = {width, rect.sizeDelta.y};
    }
}
