// Test helpers: exact comparison of doubles by their bit patterns (so
// -0.0 != +0.0), and exact exception types.
#pragma once

#include <bit>
#include <cstdint>
#include <exception>
#include <string_view>
#include <typeinfo>

#include <gtest/gtest.h>

#include "velmora/offset3.hpp"

inline std::uint64_t bits(double v) { return std::bit_cast<std::uint64_t>(v); }

#define EXPECT_SAME_BITS(a, b) EXPECT_EQ(bits(a), bits(b)) << (a) << " vs " << (b)

inline void expect_offset(const velmora::Offset3& got, double x, double y, double z) {
    EXPECT_SAME_BITS(got.x, x);
    EXPECT_SAME_BITS(got.y, y);
    EXPECT_SAME_BITS(got.z, z);
}

// Runs `f`, which must throw exactly E (not a subclass) with message `what`.
template <typename E, typename F>
void expect_exact_throw(F&& f, std::string_view what) {
    try {
        f();
        ADD_FAILURE() << "no exception, expected: " << what;
    } catch (const std::exception& e) {
        EXPECT_TRUE(typeid(e) == typeid(E)) << "dynamic type " << typeid(e).name();
        EXPECT_EQ(std::string_view(e.what()), what);
    }
}
