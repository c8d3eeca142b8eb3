#include "velmora/sampled_recording.hpp"

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "../core/identifier.hpp"

namespace velmora {

bool SampledRecording::sizes_within_limits(std::size_t axes, std::size_t rows, int start_pip) noexcept {
    return axes != 0 && axes <= max_values && rows != 0 && rows <= max_values / axes &&
           static_cast<std::int64_t>(start_pip) + static_cast<std::int64_t>(rows) < 2147483648LL;
}

SampledRecording::SampledRecording(std::string name, std::vector<std::string> dimensions,
                                   const std::vector<std::vector<double>>& samples, double bpm,
                                   double beat_zero_seconds, int start_pip)
    : name_(std::move(name)),
      dimensions_(std::move(dimensions)),
      bpm_(bpm),
      beat_zero_seconds_(beat_zero_seconds),
      start_pip_(start_pip) {
    if (!detail::is_identifier(name_)) {
        throw std::invalid_argument("Invalid identifier");
    }
    // The beat length must be finite too: a tiny positive bpm overflows it.
    if (!(std::isfinite(bpm_) && bpm_ > 0.0 && std::isfinite(60.0 / bpm_) &&
          std::isfinite(beat_zero_seconds_))) {
        throw std::invalid_argument("A finite positive BPM and beat origin are required");
    }
    const std::size_t axes = dimensions_.size();
    const std::size_t rows = samples.size();
    if (!sizes_within_limits(axes, rows, start_pip_)) {
        throw std::invalid_argument("Empty recording or recording resource limit exceeded");
    }
    {
        std::unordered_set<std::string_view> seen;
        for (const std::string& axis : dimensions_) {
            if (!detail::is_identifier(axis)) {
                throw std::invalid_argument("Invalid identifier");
            }
            if (!seen.insert(axis).second) {
                throw std::invalid_argument("Duplicate axis");
            }
        }
    }
    samples_.reserve(axes * rows);
    for (const std::vector<double>& row : samples) {
        if (row.size() != axes) {
            throw std::invalid_argument("Ragged recording");
        }
        for (const double v : row) {
            if (!std::isfinite(v) || std::fabs(v) > 1.0) {
                throw std::invalid_argument("Invalid sample");
            }
            samples_.push_back(v);
        }
    }
}

int SampledRecording::sample_count() const noexcept {
    // A constructed recording has at least one axis; only a moved-from one
    // has none, and it holds no rows.
    if (dimensions_.empty()) {
        return 0;
    }
    return static_cast<int>(samples_.size() / dimensions_.size());
}

std::vector<double> SampledRecording::sample(int pip) const {
    if (pip < start_pip_) {
        throw std::out_of_range("Pip outside non-looping recording");
    }
    const std::int64_t offset = static_cast<std::int64_t>(pip) - start_pip_;
    if (offset >= sample_count()) {
        throw std::out_of_range("Pip outside non-looping recording");
    }
    const std::size_t axes = dimensions_.size();
    const auto first = samples_.begin() + static_cast<std::ptrdiff_t>(offset * static_cast<std::int64_t>(axes));
    return std::vector<double>(first, first + static_cast<std::ptrdiff_t>(axes));
}

}  // namespace velmora
