// The root of a running node tree; its content size is the window size.
#pragma once

#include "engine/scene/Node.h"

namespace engine {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    const char* kindName() const override { return "scene"; }
};

}  // namespace engine
