#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <climits>
#include <cstddef>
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

SampledRecording make_recording(std::string name, const AxisNames& dimensions, const Rows& samples,
                                double bpm, double beat_zero_seconds, int start_pip) {
    constexpr std::size_t max_values = SampledRecording::max_values;
    std::vector<py::object> axes;
    std::vector<py::object> rows;
    bool fits = take_items(dimensions.src, max_values, axes);
    if (fits) {
        // Rows beyond what the values limit or the pip range allow.
        const std::size_t by_values = max_values / std::max<std::size_t>(axes.size(), 1);
        const auto by_pips = static_cast<std::size_t>(INT_MAX - static_cast<long long>(start_pip));
        fits = take_items(samples.src, std::min(by_values, by_pips), rows);
    }
    if (!fits) {
        // Refused before any axis name or value is converted, by the
        // constructor itself so that the name and tempo checks still come
        // first. Without axes it always throws.
        SampledRecording(std::move(name), {}, {}, bpm, beat_zero_seconds, start_pip);
        throw std::logic_error("a recording without axes was accepted");
    }
    std::vector<std::string> names;
    names.reserve(axes.size());
    for (const py::object& axis : axes) {
        names.push_back(to_string(axis));
    }
    const std::size_t width = names.size();
    std::vector<std::vector<double>> values;
    values.reserve(rows.size());
    std::vector<py::object> items;
    for (const py::object& row : rows) {
        if (!is_ordered(row, true)) {
            argument_mismatch();
        }
        std::vector<double>& out = values.emplace_back();
        if (!take_items(row, width, items)) {
            // Longer than the axes: ragged whatever it holds, so it is not
            // read; a stand-in of the wrong length lets the constructor say so
            // in its order.
            out.assign(width + 1, 0.0);
            continue;
        }
        out.reserve(items.size());
        for (const py::object& item : items) {
            out.push_back(to_double(item));
        }
    }
    return SampledRecording(std::move(name), std::move(names), values, bpm, beat_zero_seconds,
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
