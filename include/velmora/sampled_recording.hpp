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

    // Rows gathered one at a time by a reader that cannot hold them all
    // first (the Python binding reads a generator this way). The values of
    // the rows before the first ragged one go straight into the flat value
    // array; rows from the first ragged one on are only counted. Without
    // reserve_rows, the array doubles from 16 values, capped at max_rows x
    // axes: while it grows, the old array and the part of the new one that
    // the copy touches never exceed the power of two at or above that cap
    // (max_values for the largest recordings).
    class RowReader {
    public:
        RowReader(std::size_t axes, std::size_t max_rows) noexcept : axes_(axes), max_rows_(max_rows) {}

        // Makes room for exactly `rows` rows (at most max_rows) at once.
        void reserve_rows(std::size_t rows);
        // Appends a row; one whose length is not `axes` is ragged. Throws
        // std::length_error past max_rows.
        void add(std::span<const double> row);
        // Appends a ragged row that was not read.
        void add_ragged();

        std::size_t rows() const noexcept { return rows_; }

    private:
        friend class SampledRecording;
        void count_row();

        std::size_t axes_;
        std::size_t max_rows_;
        std::size_t rows_ = 0;
        std::size_t first_ragged_ = static_cast<std::size_t>(-1);
        std::vector<double> values_;
    };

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

    // The same checks in the same order on rows gathered by a RowReader,
    // whose values it takes over without copying. A reader made for another
    // number of axes than `dimensions` holds only ragged rows.
    SampledRecording(std::string name, std::vector<std::string> dimensions, RowReader samples, double bpm,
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
    // The checks before the rows: name, tempo and origin, sizes, axis names.
    void check_all_but_rows(std::size_t rows) const;

    std::string name_;
    std::vector<std::string> dimensions_;
    std::vector<double> samples_;  // row after row, axes within a row
    double bpm_;
    double beat_zero_seconds_;
    int start_pip_;
};

}  // namespace velmora
