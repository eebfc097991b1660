#include "engine/ui/carousel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/node.h"
#include "engine/ui/carousel_cell.h"

namespace Engine {

std::vector<CarouselCell*> Carousel::Cells() const {
    std::vector<CarouselCell*> cells;
    const Node& node = GetNode();
    for (std::size_t i = 0; i < node.ChildCount(); ++i) {
        Node& child = node.Child(i);
        if (child.IsDestroyPending()) {
            continue;
        }
        if (auto* cell = child.GetComponent<CarouselCell>()) {
            cells.push_back(cell);
        }
    }
    return cells;
}

int Carousel::ItemCount() const {
    return static_cast<int>(Cells().size());
}

void Carousel::SetCellInterval(float interval) {
    if (interval == _cellInterval || interval <= 0.0f) {
        return;
    }
    _cellInterval = interval;
    Refresh();
}

float Carousel::Clamp(float position) const {
    const int count = ItemCount();
    return std::clamp(position, 0.0f, static_cast<float>(std::max(0, count - 1)));
}

void Carousel::Refresh() {
    const std::vector<CarouselCell*> cells = Cells();
    for (std::size_t i = 0; i < cells.size(); ++i) {
        cells[i]->_index = static_cast<int>(i);
        cells[i]->UpdatePosition((static_cast<float>(i) - _position) * _cellInterval + 0.5f);
    }
}

void Carousel::SetPosition(float position) {
    position = Clamp(position);
    if (position == _position) {
        return;
    }
    _position = position;
    Refresh();
    OnPositionChanged(_position);
}

void Carousel::Select(int index) {
    if (index == _selected) {
        return;
    }
    _selected = index;
    OnSelectionChanged(index);
}

void Carousel::ScrollTo(int index, float duration, Ease ease) {
    const int count = ItemCount();
    if (count == 0) {
        return;
    }
    index = std::clamp(index, 0, count - 1);
    _velocity = 0.0f;
    Select(index);
    if (duration <= 0.0f) {
        _scrolling = false;
        SetPosition(static_cast<float>(index));
        return;
    }
    _scrolling = true;
    _scrollFrom = _position;
    _scrollTo = static_cast<float>(index);
    _scrollDuration = duration;
    _scrollElapsed = 0.0f;
    _scrollEase = ease;
}

void Carousel::Settle() {
    ScrollTo(static_cast<int>(std::lround(_position)), _snapDuration, Ease::OutCubic);
}

void Carousel::Start() {
    Refresh();
}

void Carousel::OnBeginDrag(const PointerEventData&) {
    _dragging = true;
    _scrolling = false;
    _velocity = 0.0f;
    _previousPosition = _position;
}

void Carousel::OnDrag(const PointerEventData& data) {
    const float cardWidth = Transform().Size().x * _cellInterval;
    if (cardWidth <= 0.0f) {
        return;
    }
    // Content follows the finger: moving it left brings later cards in.
    SetPosition(_position - data.delta.x / cardWidth);
}

void Carousel::OnEndDrag(const PointerEventData&) {
    _dragging = false;
    if (!_inertia || std::fabs(_velocity) < SettleSpeed) {
        Settle();
    }
}

void Carousel::Update(float deltaSeconds) {
    if (deltaSeconds <= 0.0f) {
        return;
    }
    if (_dragging) {
        // Smoothed so one uneven frame does not fling the view.
        const float measured = (_position - _previousPosition) / deltaSeconds;
        _velocity = Lerp(_velocity, measured, std::min(1.0f, deltaSeconds * 10.0f));
        _previousPosition = _position;
        return;
    }
    if (_scrolling) {
        _scrollElapsed += deltaSeconds;
        const float t = std::min(1.0f, _scrollElapsed / _scrollDuration);
        // Within a millionth of a second of the end counts as the end (fixed frames).
        const bool done = _scrollElapsed + 1e-6f >= _scrollDuration;
        SetPosition(done ? _scrollTo
                         : Lerp(_scrollFrom, _scrollTo, Easing::Evaluate(_scrollEase, t)));
        _scrolling = !done;
        return;
    }
    if (_velocity != 0.0f) {
        _velocity *= std::pow(_decelerationRate, deltaSeconds);
        const float before = _position;
        SetPosition(_position + _velocity * deltaSeconds);
        const bool hitEnd = _position == before;
        if (std::fabs(_velocity) < SettleSpeed || hitEnd) {
            _velocity = 0.0f;
            Settle();
        }
    }
}

}  // namespace Engine
