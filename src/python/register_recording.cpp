#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <exception>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "bound_types.hpp"
#include "registration.hpp"
#include "sequences.hpp"
#include "velmora/sampled_recording.hpp"

namespace py = pybind11;

namespace velmora::python {
namespace {

using AxisNames = Ordered<std::vector<std::string>>;
using Rows = Ordered<std::vector<std::vector<double>>>;

using RowReader = SampledRecording::RowReader;

// Converts a row that is an exact list or tuple of plain floats, or longer
// than the axes, into `reader` and returns true; false for any other row.
// Runs no Python code.
bool read_plain_row(py::handle row, std::size_t width, std::vector<double>& values, RowReader& reader) {
    PyObject* o = row.ptr();
    if (!PyList_CheckExact(o) && !PyTuple_CheckExact(o)) {
        return false;
    }
    const auto n = static_cast<std::size_t>(PySequence_Fast_GET_SIZE(o));
    if (n > width) {
        // Ragged whatever it holds, so it is not read; the constructor
        // reports it in its order.
        reader.add_ragged();
        return true;
    }
    PyObject** cells = PySequence_Fast_ITEMS(o);
    values.clear();
    for (std::size_t i = 0; i < n; ++i) {
        if (!PyFloat_CheckExact(cells[i])) {
            return false;
        }
        values.push_back(PyFloat_AS_DOUBLE(cells[i]));
    }
    reader.add(values);
    return true;
}

// Converts any other row into `reader`, as pybind11 would convert it.
void read_row(py::handle row, std::size_t width, std::vector<py::object>& items, std::vector<double>& values,
              RowReader& reader) {
    if (!is_ordered(row, true)) {
        argument_mismatch();
    }
    if (!take_items(row, width, items)) {
        reader.add_ragged();
        return;
    }
    values.clear();
    for (const py::object& item : items) {
        values.push_back(to_double(item));
    }
    reader.add(values);
}

SampledRecording make_recording(std::string name, const AxisNames& dimensions, const Rows& samples,
                                double bpm, double beat_zero_seconds, int start_pip) {
    constexpr std::size_t max_values = SampledRecording::max_values;
    std::vector<py::object> axes;
    bool fits = take_items(dimensions.src, max_values, axes);
    // The first argument that fails to convert (pybind11's TypeError, or an
    // exception raised while a row is read) is reported only once every row
    // is counted: a refusal by size comes first. After it, rows are counted
    // but not converted.
    std::exception_ptr failure;
    std::vector<std::string> names;
    const std::size_t width = axes.size();
    // Rows beyond what the values limit or the pip range allow.
    const std::size_t by_values = max_values / std::max<std::size_t>(width, 1);
    const auto by_pips = static_cast<std::size_t>(INT_MAX - static_cast<long long>(start_pip));
    RowReader reader(width, std::min(by_values, by_pips));
    if (fits) {
        try {
            names.reserve(width);
            for (const py::object& axis : axes) {
                names.push_back(to_string(axis));
            }
        } catch (...) {
            failure = std::current_exception();
        }
        // A list of rows is read in place while its rows are plain; before
        // the first row whose conversion may run Python code, the rest of the
        // list is copied, so that code cannot change which rows are read.
        Items rows(samples.src, std::min(by_values, by_pips));
        if (rows.length_is_exact()) {
            reader.reserve_rows(rows.length());
        }
        std::vector<py::object> items;
        std::vector<double> values;
        while (py::object row = rows.next()) {
            if (failure || read_plain_row(row, width, values, reader)) {
                continue;
            }
            try {
                rows.hold_rest();
                read_row(row, width, items, values, reader);
            } catch (...) {
                failure = std::current_exception();
            }
        }
        fits = !rows.past_limit();
    }
    if (!fits) {
        // Refused by the constructor itself, so that the name and tempo checks
        // still come first. Without axes it always throws.
        SampledRecording(std::move(name), {}, std::vector<std::vector<double>>{}, bpm, beat_zero_seconds,
                         start_pip);
        throw std::logic_error("a recording without axes was accepted");
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
    return SampledRecording(std::move(name), std::move(names), std::move(reader), bpm, beat_zero_seconds,
                            start_pip);
}

}  // namespace

void register_recording(py::module_& m) {
    py::class_<SampledRecording>(m, "SampledRecording")
        .def(py::init(&make_recording), py::arg("name"), py::arg("dimensions"), py::arg("samples"),
             py::arg("bpm"), py::arg("beat_zero_seconds") = 0.0, py::arg("start_pip") = 0)
        .def_property_readonly("name", &SampledRecording::name)
        .def_property_readonly("dimensions", &SampledRecording::dimensions)
        .def_property_readonly("sample_count", &SampledRecording::sample_count)
        .def_property_readonly("bpm", &SampledRecording::bpm)
        .def_property_readonly("beat_zero_seconds", &SampledRecording::beat_zero_seconds)
        .def_property_readonly("start_pip", &SampledRecording::start_pip)
        .def("sample", &SampledRecording::sample, py::arg("pip").noconvert());
}

}  // namespace velmora::python
