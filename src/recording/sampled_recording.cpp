/*
 * Builds and serves a non-looping table of samples, kept row after row in one flat vector with one
 * value per axis. Both constructors run check_all_but_rows first and then test the rows in order,
 * so the same data gives the same first error either way. RowReader gathers rows one at a time
 * under a row cap and merely notes the first row of the wrong width; the constructor that takes
 * the reader reports it. sample() turns a pip into a row index by subtracting start_pip_ and
 * throws outside the table.
 */
#include "velmora/sampled_recording.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "../core/identifier.hpp"

namespace velmora {

// Dividing max_values by axes avoids a product that could overflow, and the zero test has to come
// before it. The last condition keeps the pip just past the end within int: a start of 2147483640
// allows 7 rows but not 8.
bool SampledRecording::sizes_within_limits(std::size_t axes, std::size_t rows, int start_pip) noexcept {
    return axes != 0 && axes <= max_values && rows != 0 && rows <= max_values / axes &&
           static_cast<std::int64_t>(start_pip) + static_cast<std::int64_t>(rows) < 2147483648LL;
}

namespace {

void check_value(double v) {
    // NaN compares false with everything, so the bound alone would let it through.
    if (!std::isfinite(v) || std::fabs(v) > 1.0) {
        throw std::invalid_argument("Invalid sample");
    }
}

// Stands for "no ragged row". A row index below rows_ cannot reach this value, so the
// constructor's loop needs no separate test for it.
constexpr std::size_t no_row = static_cast<std::size_t>(-1);

}  // namespace

void SampledRecording::RowReader::reserve_rows(std::size_t rows) {
    values_.reserve(std::min(rows, max_rows_) * axes_);
}

void SampledRecording::RowReader::count_row() {
    // Tested before counting, so rows_ stays at or below max_rows_. Ragged rows count too.
    if (rows_ == max_rows_) {
        throw std::length_error("recording rows past the reader's limit");
    }
    ++rows_;
}

void SampledRecording::RowReader::add(std::span<const double> row) {
    if (row.size() != axes_) {
        add_ragged();
        return;
    }
    count_row();
    // Values after a ragged row are not kept, because the constructor throws at that row before it
    // would read them.
    if (first_ragged_ != no_row) {
        return;
    }
    if (values_.capacity() - values_.size() < row.size()) {
        // Doubling from 16: every capacity below the cap is a power of two,
        // so the old array and the copied part of the new one together stay
        // within the power of two at or above the cap.
        std::size_t next = std::max<std::size_t>(16, 2 * values_.capacity());
        // One doubling may not hold a wide row: the first row of 40 values goes from 16 through 32
        // to 64. The cap below still leaves room, since count_row() admits at most max_rows_ rows.
        while (next < values_.size() + row.size()) {
            next *= 2;
        }
        values_.reserve(std::min(next, max_rows_ * axes_));
    }
    values_.insert(values_.end(), row.begin(), row.end());
}

void SampledRecording::RowReader::add_ragged() {
    count_row();
    if (first_ragged_ == no_row) {
        first_ragged_ = rows_ - 1;
    }
}

void SampledRecording::check_all_but_rows(std::size_t rows) const {
    if (!detail::is_identifier(name_)) {
        throw std::invalid_argument("Invalid identifier");
    }
    // The beat length must be finite too: a tiny positive bpm overflows it.
    if (!(std::isfinite(bpm_) && bpm_ > 0.0 && std::isfinite(60.0 / bpm_) &&
          std::isfinite(beat_zero_seconds_))) {
        throw std::invalid_argument("A finite positive BPM and beat origin are required");
    }
    if (!sizes_within_limits(dimensions_.size(), rows, start_pip_)) {
        throw std::invalid_argument("Empty recording or recording resource limit exceeded");
    }
    // The views point into dimensions_, which stays unchanged while the set lives.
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

SampledRecording::SampledRecording(std::string name, std::vector<std::string> dimensions,
                                   const std::vector<std::vector<double>>& samples, double bpm,
                                   double beat_zero_seconds, int start_pip)
    : name_(std::move(name)),
      dimensions_(std::move(dimensions)),
      bpm_(bpm),
      beat_zero_seconds_(beat_zero_seconds),
      start_pip_(start_pip) {
    check_all_but_rows(samples.size());
    const std::size_t axes = dimensions_.size();
    samples_.reserve(axes * samples.size());
    for (const std::vector<double>& row : samples) {
        if (row.size() != axes) {
            throw std::invalid_argument("Ragged recording");
        }
        for (const double v : row) {
            check_value(v);
            samples_.push_back(v);
        }
    }
}

SampledRecording::SampledRecording(std::string name, std::vector<std::string> dimensions, RowReader samples,
                                   double bpm, double beat_zero_seconds, int start_pip)
    : name_(std::move(name)),
      dimensions_(std::move(dimensions)),
      bpm_(bpm),
      beat_zero_seconds_(beat_zero_seconds),
      start_pip_(start_pip) {
    check_all_but_rows(samples.rows_);
    const std::size_t axes = dimensions_.size();
    // A reader built for another width makes every row ragged. Index 0 then stops the loop before
    // values is indexed with the wrong row size.
    const std::size_t first_ragged = samples.axes_ == axes ? samples.first_ragged_ : 0;
    const std::vector<double>& values = samples.values_;
    for (std::size_t row = 0; row < samples.rows_; ++row) {
        if (row == first_ragged) {
            throw std::invalid_argument("Ragged recording");
        }
        for (std::size_t i = row * axes; i < (row + 1) * axes; ++i) {
            check_value(values[i]);
        }
    }
    samples_ = std::move(samples.values_);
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
    // Widened first, because the difference can exceed int: pip 2147483647 with a start of -1
    // gives 2147483648.
    const std::int64_t offset = static_cast<std::int64_t>(pip) - start_pip_;
    if (offset >= sample_count()) {
        throw std::out_of_range("Pip outside non-looping recording");
    }
    const std::size_t axes = dimensions_.size();
    const auto first = samples_.begin() + static_cast<std::ptrdiff_t>(offset * static_cast<std::int64_t>(axes));
    return std::vector<double>(first, first + static_cast<std::ptrdiff_t>(axes));
}

}  // namespace velmora
