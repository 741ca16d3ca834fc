#include <gtest/gtest.h>

#include "engine/base/Log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Tests read the log through captures; keep the console quiet.
    engine::Log::SetEnabled(false);
    return RUN_ALL_TESTS();
}
