#pragma once
// A sound held in memory: mono 32-bit float samples (nominally within -1..1) at a sample rate.
// Clips are immutable once made and shared between audio sources through std::shared_ptr.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    // Throws std::invalid_argument when sampleRate is not positive.
    AudioClip(std::string name, std::vector<float> samples, int sampleRate);

    const std::string& name() const { return name_; }
    const std::vector<float>& samples() const { return samples_; }
    int sampleRate() const { return sampleRate_; }  // Hz
    std::size_t frameCount() const { return samples_.size(); }
    double length() const;                          // s

    static std::shared_ptr<const AudioClip> make(std::string name, std::vector<float> samples, int sampleRate);

private:
    std::string name_;
    std::vector<float> samples_;
    int sampleRate_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

} // namespace engine
