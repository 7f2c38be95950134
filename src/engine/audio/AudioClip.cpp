#include "engine/audio/AudioClip.h"

#include <stdexcept>

namespace engine {

AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : name_(std::move(name)), samples_(std::move(samples)), sampleRate_(sampleRate)
{
    if (sampleRate_ <= 0)
        throw std::invalid_argument("AudioClip '" + name_ + "': sample rate must be positive");
}

double AudioClip::length() const { return static_cast<double>(samples_.size()) / sampleRate_; }

std::shared_ptr<const AudioClip> AudioClip::make(std::string name, std::vector<float> samples, int sampleRate)
{
    return std::make_shared<const AudioClip>(std::move(name), std::move(samples), sampleRate);
}

} // namespace engine
