/*
 * Looks up direct children by name; the required variants add one log line when nothing matches,
 * but stay quiet for a missing parent, whose own lookup is expected to have reported it.
 */
#include "street/StreetNodes.h"

#include <string>
#include <vector>

#include "engine/core/Log.h"

// The copied list holds plain pointers, so fn may add or detach siblings but must not destroy one
// still to be visited.
int StreetNodes::forEachChildNamed(engine::Node* parent, const char* name,
                                   const std::function<void(engine::Node*)>& fn) {
    if (!parent) return 0;
    // A copy: what fn starts must not change the list under the loop.
    std::vector<engine::Node*> children = parent->getChildren();
    int found = 0;
    for (engine::Node* child : children) {
        if (child->getName() != name) continue;
        ++found;
        fn(child);
    }
    return found;
}

engine::Node* StreetNodes::requireChild(engine::Node* parent, const char* parentPath,
                                        const char* name, const char* what) {
    if (!parent) return nullptr;
    engine::Node* child = parent->getChildByName(name);
    if (!child) reportMissing(parentPath, name, what);
    return child;
}

int StreetNodes::forEachRequiredChild(engine::Node* parent, const char* parentPath,
                                      const char* name, const char* what,
                                      const std::function<void(engine::Node*)>& fn) {
    if (!parent) return 0;
    int found = forEachChildNamed(parent, name, fn);
    if (found == 0) reportMissing(parentPath, name, what);
    return found;
}

void StreetNodes::reportMissing(const char* parentPath, const char* name, const char* what) {
    // With a null or empty parentPath the name stands alone: "" and "qiqiu" give "qiqiu", "show"
    // and "show1_jiejing" give "show/show1_jiejing".
    std::string path = parentPath && *parentPath ? std::string(parentPath) + "/" + name : name;
    engine::logOnce("jiejing.csb: no node \"" + path + "\"; " + what);
}
