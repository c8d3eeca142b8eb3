#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <array>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "bound_types.hpp"
#include "registration.hpp"
#include "sequences.hpp"
#include "velmora/sampled_pattern.hpp"

namespace py = pybind11;

namespace velmora::python {
namespace {

using Rows = Ordered<std::vector<std::array<double, 3>>>;

SampledPattern make_pattern(std::string name, std::string description, const Rows& samples) {
    std::vector<py::object> rows;
    if (!take_items(samples.src, SampledPattern::max_samples, rows)) {
        // Too many rows: refused before any row is converted, by the
        // constructor itself so that the name and description checks still
        // come first. Without rows it always throws.
        SampledPattern(std::move(name), std::move(description), {});
        throw std::logic_error("a pattern without rows was accepted");
    }
    std::vector<Offset3> values;
    values.reserve(rows.size());
    std::vector<py::object> items;
    items.reserve(4);
    for (const py::object& row : rows) {
        // Exactly three numbers, counted on the items taken.
        if (!is_ordered(row, true) || !take_items(row, 3, items) || items.size() != 3) {
            argument_mismatch();
        }
        values.push_back({to_double(items[0]), to_double(items[1]), to_double(items[2])});
    }
    return SampledPattern(std::move(name), std::move(description), std::move(values));
}

}  // namespace

void register_sampled_pattern(py::module_& m) {
    py::class_<SampledPattern>(m, "SampledPattern")
        .def(py::init(&make_pattern), py::arg("name"), py::arg("description"), py::arg("samples"))
        .def_property_readonly("name", &SampledPattern::name)
        .def_property_readonly("description", &SampledPattern::description)
        .def_property_readonly("period_pips", &SampledPattern::period_pips)
        .def("sample", &SampledPattern::sample, py::arg("pip_count").noconvert());
}

}  // namespace velmora::python
