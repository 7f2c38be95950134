#pragma once
// The entry of the sound module of helisim-headless (built with the platform front-end): a
// mixer at `sampleRate` Hz with `channels` channels owned by the caller, or nullptr with the
// reason in `error`.
#include <string>

namespace headless {
class AudioMixer;
}

#define HELISIM_AUDIO_ENTRY "helisimHeadlessAudio"
extern "C" headless::AudioMixer* helisimHeadlessAudio(int sampleRate, int channels, std::string* error);
using HeadlessAudioEntry = headless::AudioMixer* (*)(int sampleRate, int channels, std::string* error);
