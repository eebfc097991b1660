#pragma once

#include <cstdint>
#include <functional>

#include "engine/tween/ease.h"

namespace Engine {

class Node;

// One running animation of one property. A tween is a value that is stepped: Step(dt) moves
// its clock and writes the property through the apply function it was made with. The
// reference handed out by Tweens is for setting it up in the same statement; keep the id to
// reach it later, since a finished tween is freed.
class Tween {
public:
    using Apply = std::function<void(float easedProgress)>;

    static constexpr int Forever = -1;

    Tween(int id, Node* target, float duration, Apply apply);

    int Id() const { return _id; }
    Node* Target() const { return _target; }  // not owned; null for free-standing values
    float Duration() const { return _duration; }

    Tween& SetDelay(float seconds);
    Tween& SetEase(Ease ease);
    // Scales the overshoot of the back curves; 1 is the classic curve.
    Tween& SetOvershoot(float overshoot);
    // Plays forward, then backward, and so on: `legs` one-way runs in all (2 goes there and
    // back), or Forever. Without it a tween makes one leg.
    Tween& SetPingPong(int legs);
    // Runs after every write of the property.
    Tween& SetOnUpdate(std::function<void()> onUpdate);
    // Runs at the end of each leg with the leg's number from 0; the last leg's call comes
    // before the completion.
    Tween& SetOnLegComplete(std::function<void(int leg)> onLegComplete);
    // Runs once when the last leg ends; never for a tween that loops forever or is cancelled.
    Tween& SetOnComplete(std::function<void()> onComplete);

    // Advances by `seconds`; returns true once the tween is over (finished or cancelled).
    bool Step(double seconds);
    void Cancel() { _cancelled = true; }
    bool IsCancelled() const { return _cancelled; }
    bool IsFinished() const { return _finished; }
    int LegsDone() const { return _legsDone; }

private:
    void Write(double legTime);

    int _id;
    Node* _target;
    float _duration;  // seconds per leg
    Apply _apply;
    std::function<void()> _onUpdate;
    std::function<void(int)> _onLegComplete;
    std::function<void()> _onComplete;
    Ease _ease = Ease::Linear;
    float _overshoot = 1.0f;
    double _delayLeft = 0.0;  // seconds
    double _legTime = 0.0;    // seconds into the current leg
    int _legs = 1;            // or Forever
    int _legsDone = 0;
    bool _cancelled = false;
    bool _finished = false;
};

}  // namespace Engine
