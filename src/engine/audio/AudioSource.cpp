/*
 * Keeps the playing flag and start count that the audio backend reads back.
 */
#include "engine/audio/AudioSource.h"

namespace engine {

void AudioSource::awake()
{
    if (playOnAwake)
        play();
}

void AudioSource::play()
{
    if (!clip)
        return;
    playing_ = true;
    ++playCount_;
}

void AudioSource::stop() { playing_ = false; }

}  // namespace engine
