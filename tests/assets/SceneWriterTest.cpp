// The generator's scene writer (tools/assetgen/core/Scene.*) against the readers of its files:
// every finite number it writes is a JSON number that reads back as the value meant, through
// nlohmann::json and through the engine's scene reader, and writing that value again gives the
// same text.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "core/Error.h"
#include "core/Scene.h"
#include "engine/io/SceneReader.h"

namespace {

// The text of the root's position, as the writer puts it: "[x, y]".
std::string writtenPosition(double x, double y) {
    assetgen::Scene scene("writer.csb");
    scene.root().at(x, y);
    const std::string text = scene.text();
    const std::string key = "\"position\": ";
    const size_t from = text.find(key) + key.size();
    return text.substr(from, text.find(']', from) + 1 - from);
}

struct Case {
    double value;
    const char* text;  // what the writer writes
    double read;       // what JSON reads back: the value to three decimals
};

const Case kCases[] = {
    // What the generator writes: layout points, scales, angles.
    {0, "0", 0},
    {-0.0, "0", 0},
    {384, "384", 384},
    {-12.5, "-12.5", -12.5},
    {0.1, "0.1", 0.1},
    {1.0 / 3, "0.333", 0.333},
    {-2.0 / 3, "-0.667", -0.667},
    {0.0005, "0.001", 0.001},
    {-0.0004, "0", 0},
    {5e-324, "0", 0},
    {999999999999999, "999999999999999", 999999999999999},
    {-999999999999999.875, "-999999999999999.875", -999999999999999.875},
    // From 10^15 up every double is taken as it is.
    {1e15, "1e+15", 1e15},
    {1e15 + 0.5, "1000000000000000.5", 1e15 + 0.5},
    {-1e15 - 0.125, "-1000000000000000.125", -1e15 - 0.125},
    {static_cast<double>(1e16f), "10000000272564224", 10000000272564224.0},
    {-1e16, "-1e+16", -1e16},
    {9007199254740994.0, "9007199254740994", 9007199254740994.0},
    {FLT_MAX, "3.4028234663852886e+38", FLT_MAX},
    {1e300, "1e+300", 1e300},
    {-DBL_MAX, "-1.7976931348623157e+308", -DBL_MAX},
};

}  // namespace

TEST(SceneWriter, EveryFiniteNumberIsAJsonNumberThatReadsBackAsWritten) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        const std::string position = writtenPosition(c.value, 0);
        EXPECT_EQ(position, std::string("[") + c.text + ", 0]");

        nlohmann::json json;
        ASSERT_NO_THROW(json = nlohmann::json::parse(position)) << position;
        ASSERT_TRUE(json[0].is_number());
        const double read = json[0].get<double>();
        EXPECT_EQ(read, c.read);
        // The value read back is written the same way again.
        EXPECT_EQ(writtenPosition(read, 0), position);
    }
}

TEST(SceneWriter, TheEngineReadsTheNumbersWithinFloatRangeAndRefusesTheOthersByField) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        assetgen::Scene scene("writer.csb");
        scene.root().at(c.value, -c.value);
        engine::SceneNodeDef root;
        std::string error;
        const bool accepted = engine::parseSceneJson(scene.text(), "writer.csb", root, &error);
        if (std::fabs(c.read) <= FLT_MAX) {
            ASSERT_TRUE(accepted) << error;
            EXPECT_EQ(root.position.x, static_cast<float>(c.read));
            EXPECT_EQ(root.position.y, static_cast<float>(-c.read));
        } else {
            // A float would hold infinity: the reader's own refusal, not a syntax error.
            EXPECT_FALSE(accepted);
            EXPECT_NE(error.find("\"position\" must be [x, y]"), std::string::npos) << error;
        }
    }
}

TEST(SceneWriter, ANumberThatIsNotFiniteIsRefused) {
    for (double v : {INFINITY, -INFINITY, NAN}) {
        SCOPED_TRACE(v);
        EXPECT_THROW(writtenPosition(0, v), assetgen::Error);
    }
}
