#include "engine/ui/carousel_cell.h"

#include "engine/core/node.h"

namespace Engine {

void CarouselCell::UpdatePosition(float position) {
    _position = position;
    Node& node = GetNode();
    const Node* view = node.Parent();
    const float width = view != nullptr ? view->Transform().Size().x : 0.0f;
    node.Transform().SetX((position - 0.5f) * width);
}

}  // namespace Engine
