// Inputs the fuzz targets (fuzz/) found the readers getting wrong, kept so the faults stay fixed.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/io/SceneReader.h"

using namespace engine;

// Scene fields are floats: a number JSON reads as a finite double but beyond float range used to
// be accepted and became infinity in the node's transform.
TEST(FuzzFindings, SceneNumbersBeyondFloatRangeAreRefused) {
    struct Case {
        const char* name;
        std::string node;
        std::string error;
    };
    const Case cases[] = {
        {"position", R"({"kind": "node", "name": "x", "position": [1e39, 0]})",
         "fuzz.csb: x: \"position\" must be [x, y]"},
        {"negative anchor", R"({"kind": "node", "name": "x", "anchor": [0, -3.5e38]})",
         "fuzz.csb: x: \"anchor\" must be [x, y]"},
        {"size", R"({"kind": "node", "name": "x", "size": [1e300, 1]})",
         "fuzz.csb: x: \"size\" must be [w, h]"},
        {"one scale", R"({"kind": "node", "name": "x", "scale": 1e39})",
         "fuzz.csb: x: \"scale\" must be a number or [x, y]"},
        {"scale pair", R"({"kind": "node", "name": "x", "scale": [1, 1e39]})",
         "fuzz.csb: x: \"scale\" must be a number or [x, y]"},
        {"rotation", R"({"kind": "node", "name": "x", "rotation": -1e39})",
         "fuzz.csb: x: \"rotation\" must be a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text =
            R"({"format": "salon-scene", "version": 1, "root": {"kind": "node", "children": [)" +
            c.node + "]}}";
        SceneNodeDef root;
        std::string error;
        EXPECT_FALSE(parseSceneJson(text, "fuzz.csb", root, &error));
        EXPECT_EQ(error, c.error);
    }
}

TEST(FuzzFindings, TheLargestFloatIsStillAccepted) {
    std::string text = R"({"format": "salon-scene", "version": 1, "root": )"
                       R"({"kind": "node", "position": [3.4028234e38, -3.4028234e38]}})";
    SceneNodeDef root;
    std::string error;
    ASSERT_TRUE(parseSceneJson(text, "fuzz.csb", root, &error)) << error;
    EXPECT_TRUE(std::isfinite(root.position.x) && std::isfinite(root.position.y));
    EXPECT_GT(root.position.x, 3.4e38f);
}
