/*
 * Turns a pattern name into a Pattern, then fills a new float64 array with offsets or recording
 * values at many pips. The usual path is to check the result size, prepare the input, check the
 * range of its pips, allocate with the GIL held and then loop without it. Range errors are thrown
 * with the GIL held, so a loop that meets a bad value sets a flag and stops. Inputs may be read in
 * place, which is why some loops check each value a second time.
 */
#include "bulk/operations.hpp"

#include <pybind11/numpy.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "unknown_name.hpp"
#include "velmora/catalogue.hpp"

namespace py = pybind11;

namespace velmora::python::bulk {
namespace {

using Shape = std::vector<py::ssize_t>;

constexpr const char* kBeatOutside = "Beats must be finite, with their pips within the int32 range";
constexpr const char* kOutsideRecording = "Pip outside non-looping recording";  // as SampledRecording.sample

// A new C-contiguous float64 array of `shape` plus a last axis of `last`.
py::array_t<double> new_result(Shape shape, py::ssize_t last) {
    // `shape` is a by-value copy, so the caller's stays as it was: {4, 5} with a last axis of 3
    // becomes {4, 5, 3}, and an empty shape becomes {3}.
    shape.push_back(last);
    return py::array_t<double, py::array::c_style>(shape);
}

// Calls f with a callable `int pip -> Offset3` for the pattern.
template <typename F>
void with_sampler(const Pattern& pattern, F&& f) {
    // The choice is made once per call, not per pip: f is compiled for each kind of callable and
    // its loop runs inside it.
    if (pattern.user != nullptr) {
        f([user = pattern.user](int pip) { return user->sample(pip); });
    } else {
        f(pattern.builtin);
    }
}

inline void store(double* out, const Offset3& o) noexcept {
    out[0] = o.x;
    out[1] = o.y;
    out[2] = o.z;
}

// Reads the input in place or converts it, without the GIL; OverflowError
// when a pip has no int64 value.
void prepare(PipsInput& pips) {
    bool fits = false;
    {
        py::gil_scoped_release nogil;
        fits = pips.prepare();
    }
    if (!fits) {
        raise_pip_overflow();
    }
}

[[noreturn]] void unreachable_unknown() {
    throw std::logic_error("an unknown name was sampled without an error");
}

}  // namespace

Pattern builtin_pattern(std::string_view name) {
    if (const Sampler fn = sampler_by_name(name)) {
        return {fn, nullptr};
    }
    // the per-call path raises the very error velmora.sample gives
    sample_by_name(name, [&] { return velmora::sample(name, 0); });
    unreachable_unknown();
}

Pattern library_pattern(const PatternLibrary& library, std::string_view name) {
    // A library pattern hides a built-in of the same name. The Pattern only borrows this pointer,
    // so the library must outlive its use.
    if (const SampledPattern* user = library.find(name)) {
        return {nullptr, user};
    }
    if (const Sampler fn = sampler_by_name(name)) {
        return {fn, nullptr};
    }
    sample_by_name(name, [&] { return library.sample(name, 0); });
    unreachable_unknown();
}

// The pattern at every pip of a checked run, in an array of `shape` + (3,).
static py::object sample_checked(const Pattern& pattern, const PipRun& run, const Shape& shape) {
    py::array_t<double> result = new_result(shape, 3);
    double* out = result.mutable_data();
    py::gil_scoped_release nogil;
    with_sampler(pattern, [&](auto&& fn) {
        visit(run, [&](auto at) {
            for (std::size_t i = 0; i < run.count; ++i) {
                store(out + 3 * i, fn(static_cast<int>(at(i))));
            }
        });
    });
    // The return value is built while nogil is still in scope, so the reference must be moved: a
    // copy would change the reference count without the GIL.
    return std::move(result);
}

py::object sample(const Pattern& pattern, PipsInput& pips) {
    require_result_size(pips.count(), 3, 1);
    prepare(pips);
    require_int32(pips.run());
    return sample_checked(pattern, pips.run(), pips.shape());
}

// Makes no size or range check of its own, unlike sample: the run must arrive already checked,
// with int32 pips, because the loop narrows each one to int.
py::object sample_run(const Pattern& pattern, const PipRun& run) {
    return sample_checked(pattern, run, {static_cast<py::ssize_t>(run.count)});
}

py::object sample_fixtures(const Pattern& pattern, PipsInput& pips, PipsInput& offsets) {
    if (pips.shape().size() != 1 || offsets.shape().size() != 1) {
        throw py::value_error("pips and offsets must be one-dimensional");
    }
    const std::size_t n = pips.count();
    const std::size_t m = offsets.count();
    require_result_size(n, m, 3);
    prepare(pips);
    prepare(offsets);
    if (n != 0 && m != 0) {
        const PipRun& p = pips.run();
        const PipRun& o = offsets.run();
        std::int64_t lo = 0;
        std::int64_t hi = 0;
        // The smallest and largest sums bound all the others, so two additions check n * m sums.
        // Only the sums must be int32: pip 3000000000 with offset -3000000000 gives 0 and passes,
        // while 2147483647 with offset 1 is refused.
        if (__builtin_add_overflow(p.min, o.min, &lo) || __builtin_add_overflow(p.max, o.max, &hi) ||
            lo < INT32_MIN || hi > INT32_MAX) {
            raise_pip_overflow();
        }
    }
    py::array_t<double> result = new_result({static_cast<py::ssize_t>(n), static_cast<py::ssize_t>(m)}, 3);
    double* out = result.mutable_data();
    py::gil_scoped_release nogil;
    std::vector<std::int64_t> spread(m);
    visit(offsets.run(), [&](auto at) {
        for (std::size_t j = 0; j < m; ++j) {
            spread[j] = at(j);
        }
    });
    with_sampler(pattern, [&](auto&& fn) {
        visit(pips.run(), [&](auto at) {
            for (std::size_t i = 0; i < n; ++i) {
                const std::int64_t pip = at(i);
                // Each row holds m offsets of three doubles: with m = 4, row 2 starts at out[24]
                // and its entry j = 1 fills out[27] to out[29].
                double* row = out + 3 * m * i;
                for (std::size_t j = 0; j < m; ++j) {
                    // the sum is an int32 for checked pips; wrapping keeps any other defined
                    const auto sum = static_cast<std::uint64_t>(pip) + static_cast<std::uint64_t>(spread[j]);
                    store(row + 3 * j, fn(static_cast<int>(sum)));
                }
            }
        });
    });
    return std::move(result);
}

py::object sample_beats(const Pattern& pattern, BeatsInput& beats, bool smooth) {
    const std::size_t n = beats.count();
    require_result_size(n, 3, 1);
    // q, and q + 1 when smoothing, must be int32 pips
    const double lowest = INT32_MIN;
    // Smoothing also samples q + 1, so q must stop at 2147483646; a double holds these limits
    // exactly.
    const double highest = smooth ? INT32_MAX - 1.0 : INT32_MAX;
    bool valid = true;
    {
        py::gil_scoped_release nogil;
        beats.prepare();
        const double* b = beats.data();
        for (std::size_t i = 0; i < n; ++i) {
            // Floor, not truncation: beat 1.5 gives pip 96 and beat -0.01 gives pip -1.
            const double q = std::floor(b[i] * 64.0);
            valid = valid && std::isfinite(b[i]) && q >= lowest && q <= highest;
        }
    }
    if (!valid) {
        throw py::value_error(kBeatOutside);
    }
    py::array_t<double> result = new_result(beats.shape(), 3);
    double* out = result.mutable_data();
    const double* b = beats.data();
    {
        py::gil_scoped_release nogil;
        with_sampler(pattern, [&](auto&& fn) {
            for (std::size_t i = 0; i < n && valid; ++i) {
                // as Python computes u = b * 64, q = math.floor(u), f = u - q:
                // q becomes an int first, so a beat of -0.0 keeps f = -0.0
                const double u = b[i] * 64.0;
                const double floored = std::floor(u);
                // checked again: another thread may write the caller's array meanwhile
                if (!(floored >= lowest && floored <= highest)) {
                    // The condition is negated so that NaN, which fails both comparisons, is
                    // refused too. The partly filled result is dropped by the throw after the
                    // loop.
                    valid = false;
                    break;
                }
                const int q = static_cast<int>(floored);
                // Beat 0.0234375 gives u = 1.5, q = 1 and f = 0.5, so smoothing stores the point
                // halfway between pips 1 and 2; without it the offset at pip 1 is stored.
                const double f = u - static_cast<double>(q);
                const Offset3 a = fn(q);
                if (!smooth) {
                    store(out + 3 * i, a);
                    continue;
                }
                const Offset3 c = fn(q + 1);
                store(out + 3 * i, {a.x + f * (c.x - a.x), a.y + f * (c.y - a.y), a.z + f * (c.z - a.z)});
            }
        });
    }
    if (!valid) {
        throw py::value_error(kBeatOutside);
    }
    return std::move(result);
}

py::object recording_sample(const SampledRecording& recording, PipsInput& pips) {
    const std::size_t axes = recording.dimensions().size();
    require_result_size(pips.count(), axes, 1);
    prepare(pips);
    const PipRun& run = pips.run();
    require_int32(run);
    const std::int64_t start = recording.start_pip();
    // With start 100 and 50 samples, pips 100 to 149 pass. An empty run has no minimum or maximum
    // to test.
    if (run.count != 0 && (run.min < start || run.max >= start + recording.sample_count())) {
        throw py::index_error(kOutsideRecording);
    }
    py::array_t<double> result = new_result(pips.shape(), static_cast<py::ssize_t>(axes));
    double* out = result.mutable_data();
    const double* values = recording.values().data();
    const auto rows = static_cast<std::uint64_t>(recording.sample_count());
    bool inside = true;
    {
        py::gil_scoped_release nogil;
        visit(run, [&](auto at) {
            for (std::size_t i = 0; i < run.count; ++i) {
                // checked again: another thread may write the caller's array meanwhile
                const auto row = static_cast<std::uint64_t>(at(i)) - static_cast<std::uint64_t>(start);
                // The unsigned difference covers both ends in one test: with start 100, pip 99
                // wraps to 2^64 - 1, far above the row count.
                if (row >= rows) {
                    inside = false;
                    break;
                }
                std::memcpy(out + axes * i, values + axes * row, axes * sizeof(double));
            }
        });
    }
    if (!inside) {
        throw py::index_error(kOutsideRecording);
    }
    return std::move(result);
}

}  // namespace velmora::python::bulk
