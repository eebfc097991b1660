#pragma once

#include "engine/ui/carousel_cell.h"

namespace zib::scenes {

// A card of the showcase carousel: it slides like any cell and also grows towards the centre
// and fades towards the edges, so the centred card stands out.
class ShowcaseCard : public Engine::CarouselCell {
public:
    void UpdatePosition(float position) override;
};

// Walks the carousel on its node from card to card, one every few seconds.
class ShowcaseCarouselDriver : public Engine::Component {
protected:
    void Update(float deltaSeconds) override;

private:
    float _untilNext = 0.0f;  // seconds
    int _next = 2;
};

}  // namespace zib::scenes
