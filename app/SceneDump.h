// The headless dump: the running scene's node tree and the logs, as one JSON object.
#pragma once

#include <functional>

#include <nlohmann/json.hpp>

namespace engine {
class Node;
}

namespace runner {

// One node and its subtree; box is its on-screen rectangle in window pixels, top-left origin.
nlohmann::json dumpNode(const engine::Node& node);

// What the game adds to a dump.
struct DumpSources {
    std::function<nlohmann::json()> game;    // every field of the game-state store
    std::function<nlohmann::json()> sounds;  // every audio call
    std::function<nlohmann::json()> host;    // every host call
    std::function<nlohmann::json()> window;  // the desktop window, when there is one
};

nlohmann::json makeDump(const DumpSources& sources);
// The dump as the files hold it: one field a line, bytes that are not UTF-8 replaced, and a
// final line end.
std::string dumpText(const DumpSources& sources);

}  // namespace runner
