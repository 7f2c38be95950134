/*
 * Raises a request after each second while armed and polls it every frame; the hooks only log how
 * that request went.
 */
#include "ads/Banner_script.h"

#include "engine/Log.h"
#include "engine/Time.h"

void Banner_script::update()
{
    counter += engine::Time::deltaTime();
    if (counter > requestInterval && cond) {
        counter = 0.0f;
        ShowAd();
    }
    WaitForAd();
}

void Banner_script::beforeShow() { engine::Log::message("Ad not null"); }
void Banner_script::beforeRetry() { engine::Log::message("ad=null"); }
void Banner_script::onFinished() { engine::Log::message("Finished"); }
