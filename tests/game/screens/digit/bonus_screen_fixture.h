#pragma once

#include <gtest/gtest.h>

#include "engine/core/engine_loop.h"
#include "support/shipped_texts.h"
#include "support/temp_data_dir.h"
#include "support/test_input.h"

namespace BonusScreenTests {

// A frame loop with the fixed step, the real input dispatch, and the shipped English texts
// over a fresh preference database.
class BonusViewTest : public ::testing::Test {
protected:
    void SetUp() override { TestSupport::UseShippedTexts("English"); }
    void TearDown() override { TestSupport::ForgetShippedTexts(); }

    // Frames of the fixed 1/60 s step that cover `seconds`.
    static int Frames(double seconds) { return static_cast<int>(seconds * 60.0 + 0.5); }

    TestSupport::TempDataDir dataDir;
    Engine::EngineLoop loop;
    TestSupport::TestInput input{loop};
};

}  // namespace BonusScreenTests
