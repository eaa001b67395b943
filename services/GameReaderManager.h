// Loading the editor-made scene files (".csb") and fitting them to the window.
//
// A scene file's root has the design size 768 x 1024. getNodeReaderFile scales the root by one
// of the scale modes and then places it by name:
//   scale modes: 0 smaller of W/768 and H/1024, 1 the larger, 2 W/768, 3 H/1024,
//                4 X by W/768 and Y by H/1024; any other leaves the file's scale.
//   placements:  "center"       anchor (0.5, 0.5) at the window centre
//                "bottom"       anchor (0.5, 0.5) at (W/2, sy*512): stands on the bottom edge
//                "bottom_left"  at (0, 0)
//                "right_center" at (W - sx*768, (H - sy*1024)/2): right edges aligned
//                "left_center"  at (0, (H - sy*1024)/2)
//                anything else leaves the position (and anchor) as loaded.
#pragma once

#include <string>

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

class GameReaderManager {
  public:
    GameReaderManager() = delete;

    // The loaded, scaled and placed root, not yet added to any parent (autoreleased); nullptr
    // when the file cannot be loaded (the loader logs why).
    static engine::Node* getNodeReaderFile(const char* file, const char* placement, int scaleMode);
    // Scales node uniformly by W/768; the other two arguments are not used.
    static engine::Node* getNodeReaderFile1(engine::Node* node, const char* placement,
                                            int scaleMode);
    // The direct child of parent with that name, or nullptr.
    static engine::Node* getNodeFromParent(engine::Node* parent, const char* name);
    // The direct child with that name if it is a sprite, else nullptr.
    static engine::Sprite* getSpriteFromParent(engine::Node* parent, const char* name);

    // The parts of getNodeReaderFile, for nodes that are already loaded.
    static void applyScaleMode(engine::Node* node, int scaleMode);
    static void applyPlacement(engine::Node* node, const char* placement);
};

class GameReader {
  public:
    GameReader() = delete;
    // The loaded root as the file has it, unscaled and unplaced; nullptr on failure.
    static engine::Node* getNodeFile(std::string file);
};
