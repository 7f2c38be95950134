#pragma once
// One part of the windowed front-end (UI, input devices, overlays). The front-end owns the
// SDL window and GL context and calls its layers in the order they were added.
union SDL_Event;

namespace engine {

class FrontendLayer {
public:
    virtual ~FrontendLayer() = default;
    // After the window and GL context exist; false makes the front-end drop the layer.
    virtual bool init() { return true; }
    // Each SDL event; true when the layer consumed it (later layers do not see it).
    virtual bool processEvent(const SDL_Event& event) { return false; }
    // Before the engine runs its frame.
    virtual void newFrame() {}
    // After the 3D scene has been drawn.
    virtual void draw() {}
    virtual void shutdown() {}
};

}  // namespace engine
