#pragma once
// Where the sound is heard from: the audio backend puts its listener at this component's
// object, facing along the object's forward axis, and takes these settings from the first
// active listener of the scene. Without one the listener sits at the origin with gain 1.
//   volume         gain of the whole mix (values above 1 amplify)
//   dopplerFactor  scale of the Doppler shift of moving spatial sources: 1 physical, 0 none
#include "engine/Component.h"

namespace engine {

class AudioListener : public Component {
public:
    float volume = 1.0f;
    float dopplerFactor = 1.0f;
};

}  // namespace engine
