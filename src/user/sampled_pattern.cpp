/*
 * Holds one looping pattern: a name, a description and one row per pip. The constructor takes the
 * arguments over, throws at the first rule they break, and works out dimensions_ while it checks
 * the rows. sample() wraps the pip into the period, so negative and large pips are accepted.
 * Moving from a pattern empties it, and sample() recognises that state by its empty samples_.
 */
#include "velmora/sampled_pattern.hpp"

#include <cmath>
#include <stdexcept>
#include <utility>

#include "../core/identifier.hpp"
#include "utf8.hpp"

namespace velmora {
namespace {

bool in_unit_range(double v) noexcept {
    // NaN fails both comparisons; the infinities fail the bound.
    return std::isfinite(v) && std::fabs(v) <= 1.0;
}

}  // namespace

SampledPattern::SampledPattern(std::string name, std::string description,
                               std::vector<Offset3> samples)
    : name_(std::move(name)),
      description_(std::move(description)),
      samples_(std::move(samples)),
      dimensions_(1) {
    if (!detail::is_identifier(name_)) {
        throw std::invalid_argument("Invalid pattern name");
    }
    // Python reads the description back as a str on every access.
    if (!detail::is_utf8(description_)) {
        throw std::invalid_argument("Pattern description must be valid UTF-8");
    }
    if (samples_.empty() || samples_.size() > max_samples) {
        throw std::invalid_argument("A pattern requires 1..65535 samples (one per pip)");
    }
    for (const Offset3& row : samples_) {
        if (!in_unit_range(row.x) || !in_unit_range(row.y) || !in_unit_range(row.z)) {
            throw std::invalid_argument("Pattern samples must be finite and within [-1, 1]");
        }
        // The count only rises. Rows (0.5, 0, 0), (0, 0.2, 0) and (0, 0, 0.1) take it from 1 to 2
        // to 3, and a later flat row leaves it at 3. Negative zero counts as zero.
        if (row.z != 0.0) {
            dimensions_ = 3;
        } else if (row.y != 0.0 && dimensions_ != 3) {
            dimensions_ = 2;
        }
    }
}

SampledPattern::SampledPattern(SampledPattern&& other) noexcept
    : name_(std::move(other.name_)),
      description_(std::move(other.description_)),
      samples_(std::move(other.samples_)),
      dimensions_(other.dimensions_) {
    // A moved-from std::string has an unspecified value, so clearing makes the empty state
    // certain.
    other.name_.clear();
    other.description_.clear();
    other.samples_.clear();
}

SampledPattern& SampledPattern::operator=(SampledPattern&& other) noexcept {
    // Without this test a self-move would clear the pattern's own data.
    if (this != &other) {
        name_ = std::move(other.name_);
        description_ = std::move(other.description_);
        samples_ = std::move(other.samples_);
        dimensions_ = other.dimensions_;
        other.name_.clear();
        other.description_.clear();
        other.samples_.clear();
    }
    return *this;
}

Offset3 SampledPattern::sample(int pip) const {
    if (samples_.empty()) {
        throw std::logic_error("Cannot sample a moved-from pattern");
    }
    return samples_[static_cast<std::size_t>(wrap_pip(pip, period_pips()))];
}

PatternInfo SampledPattern::info() const noexcept {
    // The size fits the 16-bit field, whose largest value is the 65535 named in the constructor's
    // message.
    return {name_, description_, static_cast<std::uint16_t>(samples_.size()), dimensions_};
}

}  // namespace velmora
