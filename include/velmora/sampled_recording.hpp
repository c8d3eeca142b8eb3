// A recording already laid on the pip grid: one row per pip from start_pip,
// one value per named axis. Never loops.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace velmora {

class SampledRecording {
public:
    // Most values (axes x rows) a recording holds: 64 MiB of doubles.
    static constexpr std::size_t max_values = 8388608;

    // The size check of the constructor: at least one axis and one row, at
    // most max_values values, and the last row's pip within int.
    static bool sizes_within_limits(std::size_t axes, std::size_t rows, int start_pip) noexcept;

    // Throws std::invalid_argument, checking in this order:
    //   name: "Invalid identifier";
    //   tempo and origin: "A finite positive BPM and beat origin are required";
    //   sizes: "Empty recording or recording resource limit exceeded"
    //     (no axes, no rows, more than 2^23 values, or start_pip + rows
    //     beyond INT_MAX);
    //   each axis name in order: "Invalid identifier", then "Duplicate axis";
    //   each row in order: "Ragged recording", then each value "Invalid sample".
    SampledRecording(std::string name, std::vector<std::string> dimensions,
                     const std::vector<std::vector<double>>& samples, double bpm,
                     double beat_zero_seconds, int start_pip);

    const std::string& name() const noexcept { return name_; }
    const std::vector<std::string>& dimensions() const noexcept { return dimensions_; }
    int sample_count() const noexcept;
    double bpm() const noexcept { return bpm_; }
    double beat_zero_seconds() const noexcept { return beat_zero_seconds_; }
    int start_pip() const noexcept { return start_pip_; }

    // The row at `pip`, one value per axis. Throws std::out_of_range
    // "Pip outside non-looping recording" outside
    // [start_pip, start_pip + sample_count).
    std::vector<double> sample(int pip) const;

    // Every value, row after row and the axes within a row: the row at `pip`
    // starts at (pip - start_pip) * dimensions().size().
    std::span<const double> values() const noexcept { return samples_; }

private:
    std::string name_;
    std::vector<std::string> dimensions_;
    std::vector<double> samples_;  // row after row, axes within a row
    double bpm_;
    double beat_zero_seconds_;
    int start_pip_;
};

}  // namespace velmora
