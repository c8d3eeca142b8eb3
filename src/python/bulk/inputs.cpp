/*
 * Turns Python arguments into C++ data that loops can read without the interpreter. A constructor,
 * run with the GIL held, exports the buffer, has parse_format classify its elements and throws on
 * a wrong type, but reads no element of a buffer. prepare() comes next and chooses between
 * pointing straight at the exported memory and filling converted_ through for_each and load_bits.
 * Only after it do run() and data() describe a buffer's values. Ranges and start/count/step
 * triples need no storage: they become a first value and a step, with bounds taken from their two
 * ends.
 */
#include "bulk/inputs.hpp"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>

namespace py = pybind11;

namespace velmora::python::bulk {
namespace {

// The element type of a buffer from its struct-module format and item size:
// one integer code or 'd', after an optional byte-order mark. The item size
// gives the width, since '<', '>', '=' and '!' mean standard sizes.
bool parse_format(const char* format, Py_ssize_t itemsize, Element& e) {
    const char* f = format == nullptr ? "B" : format;  // no format means unsigned bytes
    // Native order is the default, and '=' and '@' keep it; only '<', '>' and '!' set it
    // explicitly.
    bool big = std::endian::native == std::endian::big;
    if (*f == '<' || *f == '>' || *f == '!' || *f == '=' || *f == '@') {
        if (*f == '<') {
            big = false;
        } else if (*f == '>' || *f == '!') {
            big = true;
        }
        ++f;
    }
    // Exactly one code may remain, so "ii" or "2i" is refused. The empty case must also leave
    // here, because strchr below would match a terminating zero and call it signed.
    if (f[0] == '\0' || f[1] != '\0') {
        return false;
    }
    if (std::strchr("bhilqn", f[0]) != nullptr) {
        e.kind = 'i';
    } else if (std::strchr("BHILQN", f[0]) != nullptr) {
        e.kind = 'u';
    } else if (f[0] == 'd') {
        e.kind = 'f';
    } else {
        return false;
    }
    e.width = static_cast<std::size_t>(itemsize);
    if (e.kind == 'f' ? e.width != 8 : (e.width != 1 && e.width != 2 && e.width != 4 && e.width != 8)) {
        return false;
    }
    // '>' on a little-endian machine gives true, on a big-endian one false.
    e.swapped = big != (std::endian::native == std::endian::big);
    return true;
}

std::string describe(py::handle src, const Py_buffer* view) {
    if (view != nullptr) {
        return std::string("a buffer of format '") + (view->format ? view->format : "B") + "'";
    }
    return std::string("'") + Py_TYPE(src.ptr())->tp_name + "'";
}

// The element's bytes in native order, zero-extended to 64 bits.
std::uint64_t load_bits(const unsigned char* p, const Element& e) noexcept {
    // Only the first e.width bytes are filled, so the reversal and the reads below must stay
    // within that width.
    unsigned char bytes[8];
    std::memcpy(bytes, p, e.width);
    if (e.swapped) {
        std::reverse(bytes, bytes + e.width);
    }
    switch (e.width) {
        case 1:
            return bytes[0];
        case 2: {
            std::uint16_t v;
            std::memcpy(&v, bytes, 2);
            return v;
        }
        case 4: {
            std::uint32_t v;
            std::memcpy(&v, bytes, 4);
            return v;
        }
        // parse_format admits widths 1, 2, 4 and 8 only, so this case is width 8.
        default: {
            std::uint64_t v;
            std::memcpy(&v, bytes, 8);
            return v;
        }
    }
}

// An integer element as an int64; false when it has no int64 value.
bool load_integer(const unsigned char* p, const Element& e, std::int64_t& out) noexcept {
    const std::uint64_t bits = load_bits(p, e);
    if (e.kind == 'u') {
        // Only an 8-byte element can exceed the limit; narrower unsigned values always fit.
        if (bits > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return false;
        }
        out = static_cast<std::int64_t>(bits);
        return true;
    }
    // Moves the element's sign bit to bit 63, then shifts back arithmetically. For width 1 and
    // byte 0xFF, bits is 255, shift is 56 and the result is -1; for width 8 the shift is 0.
    const unsigned shift = 64 - 8 * static_cast<unsigned>(e.width);
    out = static_cast<std::int64_t>(bits << shift) >> shift;  // sign-extended
    return true;
}

// An empty run keeps its min and max of 0, which mean nothing while count is 0.
template <typename T>
void find_bounds(const T* values, std::size_t n, PipRun& run) noexcept {
    if (n == 0) {
        return;
    }
    T lo = values[0];
    T hi = values[0];
    for (std::size_t i = 1; i < n; ++i) {
        lo = std::min(lo, values[i]);
        hi = std::max(hi, values[i]);
    }
    run.min = lo;
    run.max = hi;
}

bool aligned(const void* p, std::size_t width) noexcept {
    return reinterpret_cast<std::uintptr_t>(p) % width == 0;
}

std::int64_t as_int64(py::handle v) {
    int overflow = 0;
    const long long x = PyLong_AsLongLongAndOverflow(v.ptr(), &overflow);
    // -1 is a legitimate value as well as the error mark, hence the second test. An integer too
    // large for long long sets overflow without a Python exception, so it is handled separately
    // below.
    if (x == -1 && PyErr_Occurred()) {
        throw py::error_already_set();
    }
    if (overflow != 0) {
        raise_pip_overflow();
    }
    return x;
}

}  // namespace

void require_result_size(std::uint64_t a, std::uint64_t b, std::uint64_t c) {
    // each factor is checked first, so the product cannot wrap
    bool fits = a <= max_result_values && b <= max_result_values && c <= max_result_values;
    if (fits) {
        // a * b is at most 2^56 here, and n * c is evaluated only once n is within 2^28, so it has
        // the same ceiling.
        std::uint64_t n = a * b;
        fits = n <= max_result_values && n * c <= max_result_values;
    }
    if (!fits) {
        throw py::value_error("Result too large: more than 2**28 values (2 GiB)");
    }
}

[[noreturn]] void raise_pip_overflow() {
    throw std::overflow_error("Pip outside the int32 range");  // OverflowError
}

// PyNumber_Index returns a new reference, which the py::int_ takes over without another increment.
py::int_ index_of(py::handle v) {
    PyObject* index = PyNumber_Index(v.ptr());
    if (index == nullptr) {
        throw py::error_already_set();
    }
    return py::reinterpret_steal<py::int_>(index);
}

PipRun arithmetic_pips(const py::int_& start_pip, const py::int_& count, const py::int_& step) {
    const std::int64_t n = as_int64(count);
    if (n < 0) {
        throw py::value_error("count must not be negative");
    }
    // Three values are counted per pip: 89478485 pips give 268435455 values and pass, one more pip
    // gives 268435458 and fails.
    require_result_size(static_cast<std::uint64_t>(n), 3, 1);
    PipRun run;
    run.count = static_cast<std::size_t>(n);
    // An empty run returns before start_pip and step are converted, so neither can overflow;
    // likewise step is ignored for a single pip.
    if (n == 0) {
        return run;
    }
    run.first = as_int64(start_pip);
    run.step = n > 1 ? as_int64(step) : 0;
    std::int64_t span = 0;
    std::int64_t last = 0;
    // The run is monotonic, so its two ends bound every pip between. Start 10, step -3 and count 4
    // give span -9 and last 1, hence min 1 and max 10. The checked arithmetic is needed because
    // step may be any int64.
    if (__builtin_mul_overflow(n - 1, run.step, &span) || __builtin_add_overflow(run.first, span, &last)) {
        raise_pip_overflow();
    }
    run.min = std::min(run.first, last);
    run.max = std::max(run.first, last);
    require_int32(run);
    return run;
}

void require_int32(const PipRun& run) {
    if (run.count != 0 && (run.min < INT32_MIN || run.max > INT32_MAX)) {
        raise_pip_overflow();
    }
}

HeldBuffer::~HeldBuffer() {
    if (held_) {
        PyBuffer_Release(&view_);
    }
}

// False means src has no buffer protocol; an exporter that refuses the request raises its own
// error instead. Call it once per object, since view_ has room for one export.
bool HeldBuffer::acquire(py::handle src) {
    if (!PyObject_CheckBuffer(src.ptr())) {
        return false;
    }
    // This request accepts read-only memory and makes the exporter supply shape, strides and
    // format, which shape(), for_each and parse_format depend on.
    if (PyObject_GetBuffer(src.ptr(), &view_, PyBUF_RECORDS_RO) != 0) {
        throw py::error_already_set();
    }
    held_ = true;
    return true;
}

bool HeldBuffer::in_place(const Element& e) const noexcept {
    return !e.swapped && aligned(view_.buf, e.width) && PyBuffer_IsContiguous(&view_, 'C') != 0;
}

// A zero-dimensional buffer counts as one element, as its len equals its itemsize.
std::size_t HeldBuffer::count() const noexcept {
    return view_.itemsize > 0 ? static_cast<std::size_t>(view_.len / view_.itemsize) : 0;
}

std::vector<py::ssize_t> HeldBuffer::shape() const {
    return std::vector<py::ssize_t>(view_.shape, view_.shape + view_.ndim);
}

PipsInput::PipsInput(py::handle src, const char* what) {
    if (PyRange_Check(src.ptr())) {
        const Py_ssize_t n = PyObject_Size(src.ptr());
        if (n < 0) {
            // A range longer than Py_ssize_t can express raises OverflowError; it is exchanged for
            // the ValueError that other oversized requests get.
            if (!PyErr_ExceptionMatches(PyExc_OverflowError)) {
                throw py::error_already_set();
            }
            PyErr_Clear();
            require_result_size(max_result_values + 1, 1, 1);  // throws
        }
        run_.count = static_cast<std::size_t>(n);
        shape_ = {n};
        if (n > 0) {
            const py::object first = py::reinterpret_steal<py::object>(PySequence_GetItem(src.ptr(), 0));
            const py::object last = py::reinterpret_steal<py::object>(PySequence_GetItem(src.ptr(), n - 1));
            if (!first || !last) {
                throw py::error_already_set();
            }
            run_.first = as_int64(first);
            const std::int64_t end = as_int64(last);
            // with two or more values |step| <= |last - first|, so it fits
            run_.step = n > 1 ? as_int64(src.attr("step")) : 0;
            run_.min = std::min(run_.first, end);
            run_.max = std::max(run_.first, end);
        }
        return;
    }
    const bool buffer = buffer_.acquire(src);
    // The short circuit keeps parse_format away from a view that was never filled. If this throws,
    // buffer_ is already constructed, so its destructor still releases the export.
    if (!buffer || !parse_format(buffer_.view().format, buffer_.view().itemsize, element_) ||
        element_.kind == 'f') {
        throw py::type_error(std::string(what) + " must be an integer buffer or a range, not " +
                             describe(src, buffer ? &buffer_.view() : nullptr));
    }
    from_buffer_ = true;
    shape_ = buffer_.shape();
    run_.count = buffer_.count();
}

bool PipsInput::prepare() {
    if (!from_buffer_) {
        return true;
    }
    const void* data = buffer_.view().buf;
    if (buffer_.in_place(element_) && element_.kind == 'i' && element_.width == 4) {
        run_.kind = PipRun::Kind::int32;
        run_.i32 = static_cast<const std::int32_t*>(data);
        find_bounds(run_.i32, run_.count, run_);
        return true;
    }
    if (buffer_.in_place(element_) && element_.kind == 'i' && element_.width == 8) {
        run_.kind = PipRun::Kind::int64;
        run_.i64 = static_cast<const std::int64_t*>(data);
        find_bounds(run_.i64, run_.count, run_);
        return true;
    }
    // Everything else is widened to int64: other widths, unsigned, byte-swapped, strided or
    // misaligned elements.
    converted_.resize(run_.count);
    std::size_t i = 0;
    bool fits = true;
    buffer_.for_each([&](const unsigned char* p) {
        // load_integer stands left of && so that it runs for every element, while a single false
        // persists to the end.
        fits = load_integer(p, element_, converted_[i++]) && fits;
    });
    if (!fits) {
        // Reported by value because a Python error needs the GIL. run_ still has its arithmetic
        // kind here, so the caller must not read it after false.
        return false;
    }
    run_.kind = PipRun::Kind::int64;
    run_.i64 = converted_.data();
    find_bounds(run_.i64, run_.count, run_);
    return true;
}

BeatsInput::BeatsInput(py::handle src) {
    const bool buffer = buffer_.acquire(src);
    if (!buffer || !parse_format(buffer_.view().format, buffer_.view().itemsize, element_) ||
        element_.kind != 'f') {
        throw py::type_error("beats must be a float64 buffer, not " +
                             describe(src, buffer ? &buffer_.view() : nullptr));
    }
    shape_ = buffer_.shape();
    count_ = buffer_.count();
}

void BeatsInput::prepare() {
    if (buffer_.in_place(element_)) {
        data_ = static_cast<const double*>(buffer_.view().buf);
        return;
    }
    converted_.resize(count_);
    std::size_t i = 0;
    buffer_.for_each([&](const unsigned char* p) {
        const std::uint64_t bits = load_bits(p, element_);
        // The bits are copied, not converted numerically, so NaN payloads and signed zeros survive
        // the byte swap.
        std::memcpy(&converted_[i++], &bits, sizeof(double));
    });
    data_ = converted_.data();
}

}  // namespace velmora::python::bulk
