#include "presentation/WindReadout.h"

#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "flight/WindModel.h"

void WindReadout::update()
{
    if (!text)
        return;
    const bool blowing = wind && wind->active();
    if (text->gameObject().activeSelf() != blowing)
        text->gameObject().setActive(blowing);
    if (blowing && (!written_ || !(wind->settings() == shown_))) {
        shown_ = wind->settings();
        text->text = windSummary(shown_);
        written_ = true;
    }
}
