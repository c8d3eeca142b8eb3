// The catalogue entry: what every pattern, built-in or user-defined, reports.
#pragma once

#include <cstdint>
#include <string_view>

namespace velmora {

// Non-owning: the views point into constant module data (built-in patterns)
// or into the owning SampledPattern (user patterns).
struct PatternInfo {
    std::string_view name;
    std::string_view description;  // UTF-8
    std::uint16_t period_pips;
    std::uint8_t dimensions;  // highest axis in use: 1 (x), 2 (x, y) or 3 (x, y, z)
};

}  // namespace velmora
