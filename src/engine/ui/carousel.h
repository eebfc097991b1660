#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/input/pointer_handler.h"
#include "engine/tween/ease.h"

namespace Engine {

class CarouselCell;

// A horizontal scroll view of cards. The scroll position counts cards: 0 centres the first,
// 1 the second. Each cell (a CarouselCell among the children, in order) is posed at
// (its index - scroll position) x cell interval + 0.5. Dragging scrolls with the finger;
// on release the view coasts, slowing down, and settles on the nearest card. Selection
// changes are raised when the view starts moving towards a card.
class Carousel : public Component, public PointerHandler {
public:
    Event<void(float)> OnPositionChanged;  // scroll position, in cards
    Event<void(int)> OnSelectionChanged;

    int ItemCount() const;
    float ScrollPosition() const { return _position; }
    int SelectedIndex() const { return _selected; }

    float CellInterval() const { return _cellInterval; }  // of the view's width, per card
    void SetCellInterval(float interval);
    // Fraction of speed kept after one second of coasting.
    void SetDecelerationRate(float rate) { _decelerationRate = rate; }
    void SetInertia(bool inertia) { _inertia = inertia; }
    void SetSnapDuration(float seconds) { _snapDuration = seconds; }

    // Moves to a card over `duration` seconds along `ease`; 0 jumps there at once.
    void ScrollTo(int index, float duration, Ease ease = Ease::OutCubic);
    void JumpTo(int index) { ScrollTo(index, 0.0f); }
    // Re-reads the cells (after adding or removing some) and poses them.
    void Refresh();

    bool HandlesPress() const override { return false; }
    bool HandlesDrag() const override { return true; }
    void OnBeginDrag(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void OnEndDrag(const PointerEventData& data) override;

    // Below this speed (cards per second) coasting stops and the view settles.
    static constexpr float SettleSpeed = 0.5f;

protected:
    void Start() override;
    void Update(float deltaSeconds) override;

private:
    std::vector<CarouselCell*> Cells() const;
    void SetPosition(float position);
    void Settle();
    void Select(int index);
    float Clamp(float position) const;

    float _position = 0.0f;      // cards
    float _velocity = 0.0f;      // cards per second
    float _cellInterval = 0.3f;  // fraction of the view's width
    float _decelerationRate = 0.135f;
    float _snapDuration = 0.3f;  // seconds
    int _selected = 0;
    bool _inertia = true;
    bool _dragging = false;
    float _previousPosition = 0.0f;  // cards, at the previous frame while dragging
    // The running scroll towards a card.
    bool _scrolling = false;
    float _scrollFrom = 0.0f;
    float _scrollTo = 0.0f;
    float _scrollDuration = 0.0f;  // seconds
    float _scrollElapsed = 0.0f;   // seconds
    Ease _scrollEase = Ease::OutCubic;
};

}  // namespace Engine
