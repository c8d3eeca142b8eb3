// Exact comparison of doubles by their bit patterns (so -0.0 != +0.0).
#pragma once

#include <bit>
#include <cstdint>

#include <gtest/gtest.h>

#include "velmora/offset3.hpp"

inline std::uint64_t bits(double v) { return std::bit_cast<std::uint64_t>(v); }

#define EXPECT_SAME_BITS(a, b) EXPECT_EQ(bits(a), bits(b)) << (a) << " vs " << (b)

inline void expect_offset(const velmora::Offset3& got, double x, double y, double z) {
    EXPECT_SAME_BITS(got.x, x);
    EXPECT_SAME_BITS(got.y, y);
    EXPECT_SAME_BITS(got.z, z);
}
