// The sound of helisim-headless --audio, a module of its own: the runner loads it (and with it
// OpenAL) only when asked to record, and it hears the runner's scenes. OpenAL's loopback device
// mixes them as a sound card would, output limiter on, faster than real time.
#include <memory>
#include <string>

#include "headless/Runner.h"
#include "headless/audio/AudioModule.h"
#include "platform/OpenALAudio.h"

namespace {

class LoopbackMixer : public headless::AudioMixer {
public:
    bool init(int sampleRate, int channels, std::string& error)
    {
        engine::OpenALAudioSettings settings;
        settings.loopbackSampleRate = sampleRate;
        settings.loopbackChannels = channels;
        settings.loopbackLimiter = true;
        audio_ = engine::OpenALAudio::loopback(settings);
        if (!audio_->open() || audio_->channels() != channels) {
            error = "OpenAL has no loopback device here";
            return false;
        }
        return true;
    }

    std::vector<float> mix(int frames) override
    {
        audio_->sync();
        return audio_->render(frames);
    }

private:
    std::unique_ptr<engine::OpenALAudio> audio_;
};

}  // namespace

extern "C" headless::AudioMixer* helisimHeadlessAudio(int sampleRate, int channels, std::string* error)
{
    auto mixer = std::make_unique<LoopbackMixer>();
    if (!mixer->init(sampleRate, channels, *error))
        return nullptr;
    return mixer.release();
}
