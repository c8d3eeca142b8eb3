// Constant pattern records of the sampled packs, their sorted name index and
// lookup by name. All of it is generated constant data; nothing here is
// computed or written at load time or at run time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "velmora/offset3.hpp"

namespace velmora {

using Sampler = Offset3 (*)(int pip);

// A PatternInfo's four fields in the same order and types, then the sampler.
struct PatternRecord {
    std::string_view name;
    std::string_view description;
    std::uint16_t period_pips;
    std::uint8_t dimensions;
    Sampler sampler;
};

// Every record, packs in order initial, expansion, atlas, continuum, club,
// dancefloor.
std::span<const PatternRecord> pattern_records() noexcept;

// Record positions ascending by name: bytes compared as unsigned over the
// shorter length, then the shorter name first.
std::span<const std::uint64_t> name_index() noexcept;

// The record whose name equals `name` byte for byte, or nullptr. A lower-bound
// search over the name index, then one equality test.
const PatternRecord* find_by_name(std::string_view name) noexcept;

// The same search, adding the number of name comparisons it made to
// `comparisons` (the final equality test not included).
const PatternRecord* find_by_name_counted(std::string_view name,
                                          std::size_t& comparisons) noexcept;

// Name order of the index: negative, zero or positive like memcmp.
int compare_names(std::string_view a, std::string_view b) noexcept;

}  // namespace velmora
