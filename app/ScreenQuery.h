// What the automatic players (the monkey, the round trips) look at in the running game: which
// screen is up, and where the pictures a finger can reach are on the window.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Node;
}

namespace runner {

// A node's on-screen rectangle in window pixels, top-left origin (as in the dump).
struct Box {
    engine::Node* node = nullptr;
    float x = 0, y = 0, w = 0, h = 0;
    float midX() const { return x + w * 0.5f; }
    float midY() const { return y + h * 0.5f; }
};

Box boxOf(engine::Node* node, float winHeight);
// Visible all the way up and not fully transparent.
bool shownOnScreen(const engine::Node* node);
// Whether the box's centre lies in the window.
bool onScreen(const Box& b);

// Nodes under root (pre-order) that match and are shown, at least 2 x 2 pixels, centred in the
// window. A hidden node hides its whole subtree.
std::vector<Box> findOnScreen(engine::Node* root, const std::function<bool(engine::Node*)>& match);
// The same for one picture file name, in the running scene.
std::vector<Box> findPictureOnScreen(const char* picture);
// Every node under root with this name and tag, shown or not.
void collectByName(engine::Node* root, const char* name, int tag, std::vector<engine::Node*>& out);

// "logo", "title", "street", "spa", "makeup", "dressup", "show", "photo" (the photo screen over
// any room), "none" or "unknown".
std::string screenName();
// The same without the photo screen: the room (or street) under it.
std::string baseScreenName();
// A node's name, or its picture when it has no name: how the reports call it.
std::string nodeLabel(const engine::Node* node);
// "makeup", "spa", "dressup", "show", "street" for a house index.
const char* houseName(int house);
// The photo screen's close button.
extern const char* const kPhotoClose;

}  // namespace runner
