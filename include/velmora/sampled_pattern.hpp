// A user-defined looping pattern: one Offset3 per pip of its loop.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "velmora/offset3.hpp"
#include "velmora/pattern_info.hpp"

namespace velmora {

// Validated once at construction and immutable afterwards. Moving leaves the
// source with an empty name, an empty description and no rows (dimensions
// kept); a pattern without rows is a moved-from pattern, which the
// constructor can never produce.
class SampledPattern {
public:
    // Most rows a pattern holds.
    static constexpr std::size_t max_samples = 65535;

    // Throws std::invalid_argument, checking in this order:
    //   "Invalid pattern name": 1..128 bytes of a-z 0-9 _, first byte a-z;
    //   "Pattern description must be valid UTF-8" (strict, as Python decodes
    //     it; otherwise stored unchanged, any length, empty included);
    //   "A pattern requires 1..65535 samples (one per pip)";
    //   "Pattern samples must be finite and within [-1, 1]".
    SampledPattern(std::string name, std::string description, std::vector<Offset3> samples);

    SampledPattern(const SampledPattern&) = default;
    SampledPattern& operator=(const SampledPattern&) = default;
    SampledPattern(SampledPattern&& other) noexcept;
    SampledPattern& operator=(SampledPattern&& other) noexcept;
    ~SampledPattern() = default;

    // Row wrap_pip(pip, rows). Throws std::logic_error
    // "Cannot sample a moved-from pattern" when there are no rows.
    Offset3 sample(int pip) const;

    // Views of the pattern's own strings; valid while it lives unmoved.
    PatternInfo info() const noexcept;

    const std::string& name() const noexcept { return name_; }
    const std::string& description() const noexcept { return description_; }
    int period_pips() const noexcept { return static_cast<int>(samples_.size()); }

private:
    std::string name_;
    std::string description_;
    std::vector<Offset3> samples_;
    std::uint8_t dimensions_;  // highest axis in use: 3 if any z != 0, else 2 if any y != 0, else 1
};

}  // namespace velmora
