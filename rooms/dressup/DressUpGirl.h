// The dressed girl of "dressup.csb", shared by the dress-up room and the show stage: her face
// node takes the make-up room's capture, and each outfit node takes a numbered picture.
//
// Every node lives under the layout's "girl_kongbai_dressup". A missing node or picture leaves
// its step undone and is logged once. Main thread only.
#pragma once

#include <string>

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

class DressUpGirl {
  public:
    DressUpGirl() = delete;

    // The girl, "girl_kongbai_dressup" directly under the layout, or nullptr.
    static engine::Node* girl(engine::Node* layout);
    // One of her children ("hair_dressup", "biyan_dressup", ...), or nullptr.
    static engine::Node* part(engine::Node* layout, const char* name);

    // Puts the make-up capture that the game state holds on "girlface_kongbai_dressup": the
    // face's children go, the capture sits at the face's centre, stretched to the face's size.
    // Without a capture the face stays as the layout has it. Returns the capture's sprite.
    static engine::Sprite* putOnFace(engine::Node* layout);

    // `pattern` with `number` put in ("dress%d_dressup.png", 3 -> "dress3_dressup.png").
    static std::string pictureName(const char* pattern, int number);
    // Gives the outfit node `nodeName` the picture `pattern` with `number`. Returns the node, or
    // nullptr when the node or the picture is missing (the node then keeps its picture).
    static engine::Sprite* wear(engine::Node* layout, const std::string& nodeName,
                                const char* pattern, int number);

    // Shows or hides her closed eyes ("biyan_dressup").
    static void setEyesClosed(engine::Node* layout, bool closed);
};
