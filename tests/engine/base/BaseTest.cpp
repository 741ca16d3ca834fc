/*
 * Checks three independent helpers: random ranges and their repeatability by seed, log capture,
 * and text formatting with numbered placeholders.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"

using namespace engine;

TEST(RandomTest, RangesAndDeterminism) {
    Random a(42), b(42), c(43);
    std::set<int> ints;
    bool sameSeedSame = true, otherSeedDiffers = false;
    for (int i = 0; i < 2000; ++i) {
        const int v = a.Range(0, 3);
        ints.insert(v);
        sameSeedSame = sameSeedSame && v == b.Range(0, 3);
        // One differing draw in 2000 is enough here, while the same seed must agree on every draw.
        otherSeedDiffers = otherSeedDiffers || v != c.Range(0, 3);
    }
    EXPECT_EQ(ints, (std::set<int>{0, 1, 2})) << "the maximum is excluded";
    EXPECT_TRUE(sameSeedSame);
    EXPECT_TRUE(otherSeedDiffers);
    // An empty or reversed range gives its minimum.
    EXPECT_EQ(a.Range(5, 5), 5);
    EXPECT_EQ(a.Range(5, 1), 5);

    // Each starts at the opposite end, so the first draws replace them. Unlike the integer range,
    // the float range may return its maximum.
    float lo = 1, hi = 0;
    for (int i = 0; i < 100000; ++i) {
        const float f = a.Range(0.0f, 1.0f);
        lo = std::min(lo, f);
        hi = std::max(hi, f);
        ASSERT_GE(f, 0.0f);
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_LT(lo, 0.001f);
    EXPECT_GT(hi, 0.999f);
    for (int i = 0; i < 1000; ++i) {
        ASSERT_LE(glm::length(a.InsideUnitSphere()), 1.0f);
        ASSERT_LE(glm::length(a.InsideUnitCircle()), 1.0f);
    }
}

TEST(LogTest, CaptureRecordsEvenWhenSwitchedOff) {
    const bool was = Log::IsEnabled();
    Log::SetEnabled(false);
    Log::Capture outer;
    {
        Log::Capture inner;
        Log::Warning("low gold");
        EXPECT_TRUE(inner.Contains(LogLevel::Warning, "gold"));
        EXPECT_FALSE(inner.Contains(LogLevel::Error, "gold"));
    }
    Log::Error("boom");
    // The warning logged while inner was alive counts here too: nested captures each record it.
    EXPECT_EQ(outer.Count(LogLevel::Warning), 1u);
    EXPECT_EQ(outer.Count(LogLevel::Error), 1u);
    // The switch is shared by the whole process, so the value found at the start is put back for
    // later tests.
    Log::SetEnabled(was);
}

TEST(FormatTest, PositionalPlaceholders) {
    EXPECT_EQ(Format("Level {0}", 12), "Level 12");
    EXPECT_EQ(Format("{0}_{1}", "weapon_level", 7), "weapon_level_7");
    // 'a' - 'a' is the int 0, not a char, so it prints as a digit.
    EXPECT_EQ(Format("{1}{0}{1}", 'a' - 'a', "x"), "x0x");
    EXPECT_EQ(Format("{{0}} {2} {x}", 1), "{0} {2} {x}") << "unfillable placeholders stay as written";
    EXPECT_EQ(Format("{0}", 2.5), "2.5");
    const char* none = nullptr;
    EXPECT_EQ(Format("[{0}{1}]", 'A', none), "[A]") << "a char prints as itself, a null string as nothing";
}
