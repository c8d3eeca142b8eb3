// The default catalogue of every built-in pattern, and evaluation by name.
#pragma once

#include <string_view>
#include <vector>

#include "velmora/offset3.hpp"
#include "velmora/packs.hpp"
#include "velmora/pattern_info.hpp"

namespace velmora {

// The fifteen procedural entries, then one entry per pack record in record
// order. Built on first call under the function-local static guard; a failed
// build (std::bad_alloc) is retried by the next call. Read-only afterwards.
const std::vector<PatternInfo>& catalogue();

// The built-in pattern called `name`, at `pip`. Procedural names are matched
// first (by length, then bytes); any other name goes through the pack name
// index. Throws std::invalid_argument "Unknown velmora: <name>" otherwise.
Offset3 sample(std::string_view name, int pip);

// The sampler that sample() uses for `name`, or nullptr for an unknown name:
// for callers that sample one pattern at many pips.
Sampler sampler_by_name(std::string_view name) noexcept;

}  // namespace velmora
