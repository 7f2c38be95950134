#include "radio/AxisDetector.h"

#include <algorithm>

AxisDetector::AxisDetector(std::size_t axisCount, AxisDetectorSettings settings) : settings_(settings), axes_(axisCount)
{}

void AxisDetector::observe(const float* raw, float dt)
{
    windowTime_ += dt;
    const bool newWindow = windowTime_ >= settings_.jitterSeconds;
    if (newWindow)
        windowTime_ = 0.0f;
    for (std::size_t i = 0; i < axes_.size(); ++i) {
        Axis& a = axes_[i];
        const float v = raw[i];
        if (!a.seen) {
            a.windowMin = a.windowMax = a.lastWindowMin = a.lastWindowMax = v;
            a.seen = true;
        } else if (newWindow) {
            a.lastWindowMin = a.windowMin;
            a.lastWindowMax = a.windowMax;
            a.windowMin = a.windowMax = v;
        } else {
            a.windowMin = std::min(a.windowMin, v);
            a.windowMax = std::max(a.windowMax, v);
        }
        if (state_ != State::Listening)
            continue;
        if (!a.moved) {
            a.low = a.high = v;
            a.moved = true;
        } else {
            a.low = std::min(a.low, v);
            a.high = std::max(a.high, v);
        }
    }
    if (state_ != State::Listening)
        return;

    elapsed_ += dt;
    const int best = leader();
    if (best >= 0 && travel(static_cast<std::size_t>(best)) >= settings_.minTravel) {
        if (settleLeft_ < 0.0f)
            settleLeft_ = settings_.settleSeconds;
        else
            settleLeft_ -= dt;
        if (settleLeft_ <= 0.0f) {
            picked_ = best;
            state_ = State::Picked;
        }
    } else if (elapsed_ >= settings_.listenSeconds) {
        state_ = State::TimedOut;
    }
}

void AxisDetector::start()
{
    for (Axis& a : axes_) {
        const float span = std::max(a.windowMax, a.lastWindowMax) - std::min(a.windowMin, a.lastWindowMin);
        // Wandering this far was a stick being moved, not noise.
        a.jitter = a.seen && span <= settings_.maxJitter ? span : 0.0f;
        a.moved = false;
    }
    state_ = State::Listening;
    elapsed_ = 0.0f;
    settleLeft_ = -1.0f;
    picked_ = -1;
}

void AxisDetector::cancel()
{
    state_ = State::Idle;
    picked_ = -1;
    settleLeft_ = -1.0f;
}

float AxisDetector::remaining() const
{
    return state_ == State::Listening ? std::max(0.0f, settings_.listenSeconds - elapsed_) : 0.0f;
}

float AxisDetector::travel(std::size_t axis) const
{
    if (axis >= axes_.size() || !axes_[axis].moved)
        return 0.0f;
    const Axis& a = axes_[axis];
    return std::max(0.0f, a.high - a.low - a.jitter);
}

int AxisDetector::leader() const
{
    int best = -1;
    float most = 0.0f;
    for (std::size_t i = 0; i < axes_.size(); ++i) {
        const float t = travel(i);
        if (t > most) {
            most = t;
            best = static_cast<int>(i);
        }
    }
    return best;
}
