// User patterns layered over the built-in patterns in one name space.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "velmora/offset3.hpp"
#include "velmora/pattern_info.hpp"
#include "velmora/sampled_pattern.hpp"

namespace velmora {

// Holds up to 1024 user patterns (2^20 rows in all). A user pattern may add a
// name but never change what a built-in name means: an exact repeat of a
// built-in is accepted and dropped, any difference is refused.
class PatternLibrary {
public:
    static constexpr std::size_t max_patterns = 1024;
    static constexpr std::uint64_t max_rows = std::uint64_t{1} << 20;  // over all patterns given

    // The constructor's first check, for callers that know the count before
    // they have the patterns: throws std::invalid_argument "Too many
    // patterns" when `count` exceeds max_patterns.
    static void require_pattern_count(std::size_t count);

    // Throws std::invalid_argument, the first faulty pattern in input order
    // deciding: "Too many patterns" (checked before all else),
    // "Empty/moved-from pattern", "Duplicate pattern name: <name>",
    // "Pattern pack is too large", "Cannot override default pattern: <name>".
    explicit PatternLibrary(std::vector<SampledPattern> patterns);

    // The stored pattern of that name, else the built-in dispatch (which
    // throws std::invalid_argument "Unknown velmora: <name>").
    Offset3 sample(std::string_view name, int pip) const;

    // The stored pattern of that name, or nullptr (the name is then served by
    // the built-ins, if by anything). Valid while the library lives.
    const SampledPattern* find(std::string_view name) const noexcept;

    // The default catalogue, then one entry per stored pattern in input
    // order. User entries view the library's own strings.
    std::vector<PatternInfo> catalogue() const;

private:
    std::vector<SampledPattern> patterns_;
};

}  // namespace velmora
