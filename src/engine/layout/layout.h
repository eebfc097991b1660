#pragma once

#include "engine/core/engine_loop.h"

namespace Engine {

class Node;

// The layout pass: after anything moved, resized, appeared or vanished, every active layout
// group places its children in the frame's layout phase, parents before children.
class Layout : public LoopService {
public:
    explicit Layout(EngineLoop& loop);

    // Places the children of every active layout group in `node`'s subtree now, so positions
    // read right after (slot positions for flying tiles) are final.
    static void ForceRebuild(Node& node);

private:
    Connection _phase;
};

}  // namespace Engine
