/*
 * Pins down wrap_pip, which folds a signed pip into a period, with a table of edge values, a sweep
 * over periods and compile-time checks. A second group fixes the type and function shapes that
 * callers bind to. Those checks are static_asserts, so a changed signature or layout stops the
 * build before a test can run.
 */
#include <climits>
#include <type_traits>

#include "bits.hpp"
#include "velmora/catalogue.hpp"
#include "velmora/offset3.hpp"
#include "velmora/procedural.hpp"

namespace {

using velmora::Offset3;

struct WrapCase {
    int pip;
    int period;
    int expected;
};

class WrapPip : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WrapPip, FlooredRemainder) {
    const WrapCase c = GetParam();
    EXPECT_EQ(velmora::wrap_pip(c.pip, c.period), c.expected);
}

// Periods of zero or less are expected to give 0, even for INT_MIN by -1, whose quotient does not
// fit in an int. The others give a result in [0, period): INT_MIN is 3 * -715827883 + 1, so period
// 3 yields 1.
INSTANTIATE_TEST_SUITE_P(Table, WrapPip,
                         ::testing::Values(WrapCase{0, 64, 0}, WrapCase{63, 64, 63},
                                           WrapCase{64, 64, 0}, WrapCase{-1, 64, 63},
                                           WrapCase{-64, 64, 0}, WrapCase{-65, 64, 63},
                                           WrapCase{7, 1, 0}, WrapCase{5, 0, 0},
                                           WrapCase{5, -3, 0}, WrapCase{INT_MIN, 3, 1},
                                           WrapCase{INT_MAX, 3, 1}, WrapCase{INT_MIN, 65535, 32767},
                                           WrapCase{INT_MAX, 65535, 32767},
                                           WrapCase{INT_MIN, -1, 0}, WrapCase{INT_MIN, INT_MIN, 0},
                                           WrapCase{INT_MIN, INT_MAX, INT_MAX - 1}));

TEST(WrapPip, MinusOneAndMultiplesForEveryPeriodUpTo70000) {
    for (int n = 1; n <= 70000; ++n) {
        ASSERT_EQ(velmora::wrap_pip(-1, n), n - 1);
        ASSERT_EQ(velmora::wrap_pip(n, n), 0);
        ASSERT_EQ(velmora::wrap_pip(-n, n), 0);
    }
}

TEST(WrapPip, IsUsableInConstantExpressions) {
    static_assert(velmora::wrap_pip(-1, 64) == 63);
    static_assert(velmora::PIPS_PER_BEAT == 64);
}

// The native interface a C++ caller (and the bindings) rely on.
TEST(Signatures, AreThePlainShapesCallersBindTo) {
    static_assert(std::is_aggregate_v<Offset3>);
    static_assert(std::is_trivially_copyable_v<Offset3>);
    static_assert(sizeof(Offset3) == 3 * sizeof(double));
    static_assert(!std::is_polymorphic_v<Offset3>);
    static_assert(std::is_same_v<decltype(&velmora::bounce), Offset3 (*)(int)>);
    static_assert(std::is_same_v<decltype(&velmora::five_stroke_roll), Offset3 (*)(int)>);
    // Since C++17 noexcept is part of the function type, so dropping it from wrap_pip fails here.
    static_assert(std::is_same_v<decltype(&velmora::wrap_pip), int (*)(int, int) noexcept>);
    // decltype does not evaluate its operand, so no lookup of the empty name takes place.
    static_assert(std::is_same_v<decltype(velmora::sample("", 0)), Offset3>);
    static_assert(
        std::is_same_v<decltype(velmora::catalogue()), const std::vector<velmora::PatternInfo>&>);
    const Offset3 zero{};
    expect_offset(zero, 0.0, 0.0, 0.0);
}

}  // namespace
