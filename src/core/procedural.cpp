// The fifteen procedural patterns.
//
// Contract: every function maps any int pip to the same doubles on every
// build. Each written operation is one IEEE double rounding in the order
// written; std::fma appears exactly where the formula has a fused
// multiply-add and the file is compiled with -ffp-contract=off, so the
// compiler fuses nothing else. Only sin and cos may differ in their last bit
// between C libraries.
#include "velmora/procedural.hpp"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace velmora {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;        // kPi * 2, exact
constexpr double kFourPi = 12.566370614359172;      // kPi * 4, exact
constexpr double kMinusHalfPi = -1.5707963267948966;  // kPi * -0.5, exact

// pip AND (period - 1) over period, for a power-of-two period: exact, [0, 1).
template <int Period>
double phase(int pip) noexcept {
    static_assert((Period & (Period - 1)) == 0);
    return static_cast<double>(pip & (Period - 1)) / Period;
}

// 3u^2 - 2u^3 as the square times the fused factor.
double smooth(double u) noexcept {
    return (u * u) * std::fma(u, -2.0, 3.0);
}

double clamp_unit(double v) noexcept {
    if (v > 1.0) {
        return 1.0;
    }
    if (v < -1.0) {
        return -1.0;
    }
    return v;
}

// ---- keyframed paths ------------------------------------------------------

constexpr std::array<double, 4> kStepTouch{-1.0, 0.0, 1.0, 0.0};

struct Corner {
    double x;
    double y;
};
constexpr std::array<Corner, 4> kBoxCorners{{{-1.0, -1.0}, {1.0, -1.0}, {1.0, 1.0}, {-1.0, 1.0}}};

struct ClayKey {
    int pip;
    double x;
    double y;
};

// x values n/14 are the quotient of the two doubles.
constexpr std::array<ClayKey, 14> kClayKeys{{
    {0, 0.0, 0.0},
    {23, 2.0 / 14.0, -0.1},
    {33, 13.0 / 14.0, -0.8},
    {49, 5.0 / 14.0, -0.4},
    {87, -3.0 / 14.0, 0.2},
    {100, -1.0, 0.9},
    {118, -5.0 / 14.0, 0.5},
    {154, 1.0 / 14.0, 0.0},
    {169, 12.0 / 14.0, 1.0},
    {187, 4.0 / 14.0, 0.5},
    {215, -2.0 / 14.0, -0.2},
    {228, -10.0 / 14.0, -0.9},
    {243, -3.0 / 14.0, -0.3},
    {256, 0.0, 0.0},
}};

// Eased interpolation between the clay keyframes. At a keyframe's own pip the
// segment ending there is used (u = 1), so an entry can sit one ulp off the
// keyframe: the differences are rounded before the fma.
std::array<Offset3, 256> build_clay_table() noexcept {
    std::array<Offset3, 256> table{};
    std::size_t s = 0;
    for (int i = 0; i < 256; ++i) {
        while (i > kClayKeys[s + 1].pip) {
            ++s;
        }
        const ClayKey& k0 = kClayKeys[s];
        const ClayKey& k1 = kClayKeys[s + 1];
        const double u = static_cast<double>(i - k0.pip) / static_cast<double>(k1.pip - k0.pip);
        const double w = smooth(u);
        table[static_cast<std::size_t>(i)] = {std::fma(k1.x - k0.x, w, k0.x),
                                              std::fma(k1.y - k0.y, w, k0.y), 0.0};
    }
    return table;
}

// Filled by the one static initialiser of the module, before any call.
const std::array<Offset3, 256> clay_table = build_clay_table();

// ---- rudiments ------------------------------------------------------------

struct Stroke {
    std::uint32_t offset;
    std::uint32_t length;
    double amplitude;
    int hand;  // +1 right, -1 left
};

// Sum of the sin^2 envelopes of the strokes in table order; y dips by 0.72
// of every stroke whatever its hand.
template <std::uint32_t Period, std::size_t N>
Offset3 strokes(const std::array<Stroke, N>& table, int pip) noexcept {
    double xacc = 0.0;
    double yacc = 0.0;
    const auto upip = static_cast<std::uint32_t>(pip);
    for (const Stroke& st : table) {
        const std::uint32_t local = (upip - st.offset) & (Period - 1);
        double e = 0.0;
        if (local < st.length) {
            const double s =
                std::sin((static_cast<double>(local) / static_cast<double>(st.length)) * kPi);
            e = s * (s * st.amplitude);
        }
        if (st.hand > 0) {
            xacc = xacc + e;
        } else {
            xacc = xacc - e;
        }
        yacc = std::fma(-e, 0.72, yacc);
    }
    return {clamp_unit(xacc), clamp_unit(yacc), 0.0};
}

constexpr std::array<Stroke, 8> kSingleStroke{{{0, 8, 0.92, +1},
                                              {8, 8, 0.92, -1},
                                              {16, 8, 0.92, +1},
                                              {24, 8, 0.92, -1},
                                              {32, 8, 0.92, +1},
                                              {40, 8, 0.92, -1},
                                              {48, 8, 0.92, +1},
                                              {56, 8, 0.92, -1}}};

constexpr std::array<Stroke, 8> kDoubleStroke{{{0, 8, 0.88, +1},
                                              {8, 8, 0.72, +1},
                                              {16, 8, 0.88, -1},
                                              {24, 8, 0.72, -1},
                                              {32, 8, 0.88, +1},
                                              {40, 8, 0.72, +1},
                                              {48, 8, 0.88, -1},
                                              {56, 8, 0.72, -1}}};

constexpr std::array<Stroke, 8> kMultipleBounce{{{0, 6, 0.92, +1},
                                                {6, 6, 0.68, +1},
                                                {12, 6, 0.48, +1},
                                                {18, 6, 0.32, +1},
                                                {32, 6, 0.92, -1},
                                                {38, 6, 0.68, -1},
                                                {44, 6, 0.48, -1},
                                                {50, 6, 0.32, -1}}};

// RLRR LRLL twice, accents on the strokes at 0, 32, 64 and 96.
constexpr std::array<Stroke, 16> kParadiddle{{{0, 8, 1.0, +1},
                                             {8, 8, 0.72, -1},
                                             {16, 8, 0.72, +1},
                                             {24, 8, 0.72, +1},
                                             {32, 8, 1.0, -1},
                                             {40, 8, 0.72, +1},
                                             {48, 8, 0.72, -1},
                                             {56, 8, 0.72, -1},
                                             {64, 8, 1.0, +1},
                                             {72, 8, 0.72, -1},
                                             {80, 8, 0.72, +1},
                                             {88, 8, 0.72, +1},
                                             {96, 8, 1.0, -1},
                                             {104, 8, 0.72, +1},
                                             {112, 8, 0.72, -1},
                                             {120, 8, 0.72, -1}}};

constexpr std::array<Stroke, 4> kFlam{{{0, 10, 0.34, -1},
                                      {5, 14, 0.9, +1},
                                      {32, 10, 0.34, +1},
                                      {37, 14, 0.9, -1}}};

constexpr std::array<Stroke, 6> kDrag{{{0, 8, 0.28, -1},
                                      {5, 8, 0.32, -1},
                                      {10, 14, 0.88, +1},
                                      {32, 8, 0.28, +1},
                                      {37, 8, 0.32, +1},
                                      {42, 14, 0.88, -1}}};

constexpr std::array<Stroke, 10> kFiveStroke{{{0, 9, 0.72, +1},
                                             {8, 9, 0.62, +1},
                                             {16, 9, 0.72, -1},
                                             {24, 9, 0.62, -1},
                                             {36, 14, 1.0, +1},
                                             {64, 9, 0.72, -1},
                                             {72, 9, 0.62, -1},
                                             {80, 9, 0.72, +1},
                                             {88, 9, 0.62, +1},
                                             {100, 14, 1.0, -1}}};

}  // namespace

// ---- smooth loops ---------------------------------------------------------

Offset3 bounce(int pip) {
    const double t = phase<64>(pip);
    return {std::fma(std::fabs(t - 0.5), -4.0, 1.0), 0.0, 0.0};
}

Offset3 sway(int pip) {
    const double t = phase<128>(pip);
    return {std::sin(t * kTwoPi), 0.0, 0.0};
}

Offset3 circle(int pip) {
    const double theta = std::fma(phase<64>(pip), kTwoPi, kMinusHalfPi);
    return {std::cos(theta), std::sin(theta), 0.0};
}

Offset3 figure_eight(int pip) {
    const double theta = phase<128>(pip) * kTwoPi;
    return {std::sin(theta), std::sin(theta + theta), 0.0};
}

Offset3 helix(int pip) {
    const double t = phase<256>(pip);
    const double phi = t * kFourPi;
    return {std::cos(phi), std::sin(phi), std::sin(t * kTwoPi)};
}

// ---- keyframed paths ------------------------------------------------------

Offset3 step_touch(int pip) {
    const auto k = static_cast<std::size_t>((pip >> 5) & 3);
    const double u = static_cast<double>(pip & 31) / 32.0;
    const double a = kStepTouch[k];
    const double b = kStepTouch[(k + 1) & 3];
    return {std::fma(b - a, smooth(u), a), std::sin(u * kPi) * -0.35, 0.0};
}

Offset3 box_step(int pip) {
    const auto k = static_cast<std::size_t>((pip >> 6) & 3);
    const double u = static_cast<double>(pip & 63) / 64.0;
    const double w = smooth(u);
    const Corner c0 = kBoxCorners[k];
    const Corner c1 = kBoxCorners[(k + 1) & 3];
    return {std::fma(c1.x - c0.x, w, c0.x), std::fma(c1.y - c0.y, w, c0.y), 0.0};
}

Offset3 clay_background(int pip) {
    return clay_table[static_cast<std::size_t>(pip & 255)];
}

// ---- rudiments ------------------------------------------------------------

Offset3 single_stroke_roll(int pip) { return strokes<64>(kSingleStroke, pip); }
Offset3 double_stroke_roll(int pip) { return strokes<64>(kDoubleStroke, pip); }
Offset3 multiple_bounce_roll(int pip) { return strokes<64>(kMultipleBounce, pip); }
Offset3 single_paradiddle(int pip) { return strokes<128>(kParadiddle, pip); }
Offset3 flam(int pip) { return strokes<64>(kFlam, pip); }
Offset3 drag(int pip) { return strokes<64>(kDrag, pip); }
Offset3 five_stroke_roll(int pip) { return strokes<128>(kFiveStroke, pip); }

}  // namespace velmora
