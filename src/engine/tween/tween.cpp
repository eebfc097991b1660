#include "engine/tween/tween.h"

#include <utility>

namespace Engine {

namespace {
// Fixed frames of 1/60 s do not add up exactly in binary; a leg that is within this much of
// its end has ended, so a 0.25 s tween ends on its 15th frame and not its 16th.
constexpr double TimeTolerance = 1e-6;  // seconds
}  // namespace

Tween::Tween(int id, Node* target, float duration, Apply apply)
    : _id(id), _target(target), _duration(duration), _apply(std::move(apply)) {}

Tween& Tween::SetDelay(float seconds) {
    _delayLeft = seconds;
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    _ease = ease;
    return *this;
}

Tween& Tween::SetOvershoot(float overshoot) {
    _overshoot = overshoot;
    return *this;
}

Tween& Tween::SetPingPong(int legs) {
    _legs = legs == Forever ? Forever : (legs < 1 ? 1 : legs);
    return *this;
}

Tween& Tween::SetOnUpdate(std::function<void()> onUpdate) {
    _onUpdate = std::move(onUpdate);
    return *this;
}

Tween& Tween::SetOnLegComplete(std::function<void(int)> onLegComplete) {
    _onLegComplete = std::move(onLegComplete);
    return *this;
}

Tween& Tween::SetOnComplete(std::function<void()> onComplete) {
    _onComplete = std::move(onComplete);
    return *this;
}

void Tween::Write(double legTime) {
    const double raw = _duration > 0.0f ? legTime / _duration : 1.0;
    const float t = static_cast<float>(raw > 1.0 ? 1.0 : (raw < 0.0 ? 0.0 : raw));
    const bool backward = _legsDone % 2 == 1;
    _apply(Easing::Evaluate(_ease, backward ? 1.0f - t : t, _overshoot));
    if (_onUpdate) {
        _onUpdate();
    }
}

bool Tween::Step(double seconds) {
    if (_cancelled || _finished) {
        return true;
    }
    if (_delayLeft > 0.0) {
        _delayLeft -= seconds;
        if (_delayLeft > TimeTolerance) {
            return false;
        }
        // The part of the frame after the delay ran out belongs to the first leg.
        seconds = _delayLeft < -TimeTolerance ? -_delayLeft : 0.0;
        _delayLeft = 0.0;
    }
    _legTime += seconds;
    // A long frame may end several legs; an instant leg ends one per frame, so a tween of
    // no duration that loops forever cannot lock the frame.
    while (_legTime + TimeTolerance >= _duration) {
        Write(_duration);
        const int leg = _legsDone++;
        if (_onLegComplete) {
            _onLegComplete(leg);
        }
        if (_cancelled) {
            return true;
        }
        if (_legs != Forever && _legsDone >= _legs) {
            _finished = true;
            if (_onComplete) {
                _onComplete();
            }
            return true;
        }
        _legTime = _duration > 0.0f ? _legTime - _duration : 0.0;
        if (_duration <= 0.0f) {
            return false;
        }
    }
    Write(_legTime);
    return false;
}

}  // namespace Engine
