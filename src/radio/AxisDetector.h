#pragma once
// Finds the input axis a user moves: fed the raw readings of every axis each frame, it keeps
// a short record of how much each axis wanders on its own (jitter), and once started picks the
// axis whose reading travels the most, at least `minTravel`, within `listenSeconds`. Travel is
// the span between the lowest and the highest reading since the start, so an axis resting at an
// end (a throttle stick at the bottom) counts from where it rests. An axis that jittered before
// the start has that jitter taken off its travel, so jitter alone never wins.
#include <cstddef>
#include <vector>

struct AxisDetectorSettings {
    float listenSeconds = 5.0f;     // s a detection waits for a stick to move
    float minTravel = 2.0f / 3.0f;  // axis units: a third of the -1..1 range
    float settleSeconds = 0.5f;     // s after the first axis passes minTravel, for a larger move to win
    float jitterSeconds = 0.5f;     // s of readings before the start that measure the jitter (0.5 to 1 s)
    float maxJitter = 1.0f / 3.0f;  // axis units: wandering beyond this before the start was a stick moved
};

class AxisDetector {
public:
    enum class State { Idle, Listening, Picked, TimedOut };

    explicit AxisDetector(std::size_t axisCount, AxisDetectorSettings settings = {});

    // Every frame, listening or not: the raw reading of each axis (axisCount of them) and the
    // frame time in s.
    void observe(const float* raw, float dt);
    // Starts listening; a detection already running starts over.
    void start();
    // Back to idle, keeping nothing.
    void cancel();

    State state() const { return state_; }
    bool listening() const { return state_ == State::Listening; }
    // The picked axis (State::Picked), otherwise -1.
    int picked() const { return picked_; }
    // s left before a listening detection gives up.
    float remaining() const;
    // Travel since the start less the jitter before it, axis units.
    float travel(std::size_t axis) const;

    const AxisDetectorSettings& settings() const { return settings_; }

private:
    struct Axis {
        // Jitter: spans of the readings in the present and the previous window.
        float windowMin = 0.0f, windowMax = 0.0f;
        float lastWindowMin = 0.0f, lastWindowMax = 0.0f;
        bool seen = false;
        // Since the start.
        float jitter = 0.0f;
        float low = 0.0f, high = 0.0f;
        bool moved = false;  // a reading arrived since the start
    };
    int leader() const;

    AxisDetectorSettings settings_;
    std::vector<Axis> axes_;
    State state_ = State::Idle;
    float windowTime_ = 0.0f;   // s into the present jitter window
    float elapsed_ = 0.0f;      // s since the start
    float settleLeft_ = -1.0f;  // s until the pick once an axis passed minTravel; -1 before
    int picked_ = -1;
};
