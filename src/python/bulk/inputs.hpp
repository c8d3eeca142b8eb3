// The array arguments of velmora_bulk: pips (any integer buffer, or a range)
// and beats (a float64 buffer), read in place where their layout allows and
// converted otherwise. An input holds its buffer from construction to
// destruction, so the exporter can neither free nor resize it while a loop
// runs without the GIL; both of those need the GIL held.
#pragma once

#include <pybind11/pybind11.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace velmora::python::bulk {

// Most values one result may hold: 2^28 doubles, 2 GiB.
inline constexpr std::uint64_t max_result_values = std::uint64_t{1} << 28;

// Raises ValueError unless `a * b * c` values stay within max_result_values.
void require_result_size(std::uint64_t a, std::uint64_t b, std::uint64_t c);

// A run of pips, readable without the GIL: int32 or int64 values in place,
// or first + i * step.
struct PipRun {
    enum class Kind { int32, int64, arithmetic };
    Kind kind = Kind::arithmetic;
    const std::int32_t* i32 = nullptr;
    const std::int64_t* i64 = nullptr;
    std::int64_t first = 0;
    std::int64_t step = 0;
    std::size_t count = 0;
    // smallest and largest value, when count > 0
    std::int64_t min = 0;
    std::int64_t max = 0;
};

// Calls f with an accessor `at(i) -> int64` specialised for the run's kind.
template <typename F>
decltype(auto) visit(const PipRun& run, F&& f) {
    switch (run.kind) {
        case PipRun::Kind::int32:
            return f([p = run.i32](std::size_t i) { return static_cast<std::int64_t>(p[i]); });
        case PipRun::Kind::int64:
            return f([p = run.i64](std::size_t i) { return p[i]; });
        case PipRun::Kind::arithmetic:
            break;
    }
    return f([a = run.first, d = run.step](std::size_t i) { return a + static_cast<std::int64_t>(i) * d; });
}

// How the elements of a buffer are stored.
struct Element {
    char kind = 0;  // 'i' signed, 'u' unsigned integer, 'f' float64
    std::size_t width = 0;
    bool swapped = false;  // stored in the other byte order
};

// A Py_buffer exported for as long as this object lives.
class HeldBuffer {
public:
    HeldBuffer() = default;
    HeldBuffer(const HeldBuffer&) = delete;
    HeldBuffer& operator=(const HeldBuffer&) = delete;
    ~HeldBuffer();

    // Exports `src` with strides and format; false when it has no buffer.
    bool acquire(pybind11::handle src);
    const Py_buffer& view() const noexcept { return view_; }
    // True when the elements can be read in place: C-contiguous, aligned and
    // in native byte order.
    bool in_place(const Element& e) const noexcept;
    // Calls f(const unsigned char* element) for every element in C order.
    template <typename F>
    void for_each(F&& f) const;
    std::size_t count() const noexcept;
    std::vector<pybind11::ssize_t> shape() const;

private:
    Py_buffer view_{};
    bool held_ = false;
};

template <typename F>
void HeldBuffer::for_each(F&& f) const {
    const auto* p = static_cast<const unsigned char*>(view_.buf);
    const int ndim = view_.ndim;
    if (ndim == 0) {
        f(p);
        return;
    }
    for (int k = 0; k < ndim; ++k) {
        if (view_.shape[k] == 0) {
            return;
        }
    }
    std::vector<Py_ssize_t> index(static_cast<std::size_t>(ndim), 0);
    for (;;) {
        f(p);
        int k = ndim - 1;
        for (; k >= 0; --k) {
            auto& i = index[static_cast<std::size_t>(k)];
            if (++i < view_.shape[k]) {
                p += view_.strides[k];
                break;
            }
            p -= view_.strides[k] * (view_.shape[k] - 1);
            i = 0;
        }
        if (k < 0) {
            return;
        }
    }
}

// `pips`, `offsets` and the like: an integer buffer of any shape, or a range.
class PipsInput {
public:
    // Raises TypeError for anything else, naming the argument as `what`.
    PipsInput(pybind11::handle src, const char* what);

    const std::vector<pybind11::ssize_t>& shape() const noexcept { return shape_; }
    std::size_t count() const noexcept { return run_.count; }

    // Converts what cannot be read in place and finds the bounds. Needs no
    // GIL. False when a value does not fit an int64.
    bool prepare();
    const PipRun& run() const noexcept { return run_; }

private:
    HeldBuffer buffer_;
    Element element_;
    std::vector<std::int64_t> converted_;
    std::vector<pybind11::ssize_t> shape_;
    PipRun run_;
    bool from_buffer_ = false;
};

// `beats`: a float64 buffer of any shape.
class BeatsInput {
public:
    // Raises TypeError for anything else.
    explicit BeatsInput(pybind11::handle src);

    const std::vector<pybind11::ssize_t>& shape() const noexcept { return shape_; }
    std::size_t count() const noexcept { return count_; }

    // Converts what cannot be read in place. Needs no GIL.
    void prepare();
    const double* data() const noexcept { return data_; }

private:
    HeldBuffer buffer_;
    Element element_;
    std::vector<double> converted_;
    std::vector<pybind11::ssize_t> shape_;
    const double* data_ = nullptr;
    std::size_t count_ = 0;
};

// `v` as a Python int through __index__; TypeError for a float or a non-number.
pybind11::int_ index_of(pybind11::handle v);

// The pips start_pip + i * step for i in 0..count-1. Raises ValueError for a
// negative count or a result past the limit, OverflowError when a pip leaves
// int32.
PipRun arithmetic_pips(const pybind11::int_& start_pip, const pybind11::int_& count,
                       const pybind11::int_& step);

// Raises OverflowError "Pip outside the int32 range" unless the run is empty
// or its bounds are int32 values.
void require_int32(const PipRun& run);

[[noreturn]] void raise_pip_overflow();

}  // namespace velmora::python::bulk
