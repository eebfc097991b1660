#pragma once

#include "engine/core/component.h"

namespace Engine {

// Clips the drawing of a node's subtree to the node's rectangle (its bounding box on the
// canvas when rotated), as a scroll view hides the cells that slid out.
class RectMask : public Component {};

}  // namespace Engine
