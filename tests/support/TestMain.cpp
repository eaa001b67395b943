// Shared main for the test programs: keeps the engine log off stderr unless asked for.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Log.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    engine::setLogToStderr(std::getenv("SALON_TEST_LOG") != nullptr);
    return RUN_ALL_TESTS();
}
