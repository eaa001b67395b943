// Finding the street's named nodes: the decorations act on the children of a group by name,
// and a group may hold several children of one name (each gets its own animation).
#pragma once

#include <functional>

#include "engine/scene/Node.h"

class StreetNodes {
  public:
    StreetNodes() = delete;

    // Calls fn for every direct child of parent named `name`, in drawing order, and returns
    // how many there were. A missing parent has none.
    static int forEachChildNamed(engine::Node* parent, const char* name,
                                 const std::function<void(engine::Node*)>& fn);

    // The first direct child named `name`, or nullptr with one log line (once per text)
    // naming the scene file, the node path and what stays still without it. A missing parent
    // was reported already and gives nullptr quietly.
    static engine::Node* requireChild(engine::Node* parent, const char* parentPath,
                                      const char* name, const char* what);

    // Like forEachChildNamed, with one log line when there is no such child.
    static int forEachRequiredChild(engine::Node* parent, const char* parentPath, const char* name,
                                    const char* what, const std::function<void(engine::Node*)>& fn);

    // Logs once "jiejing.csb: no node "<path>"; <what>".
    static void reportMissing(const char* parentPath, const char* name, const char* what);
};
