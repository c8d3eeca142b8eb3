#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <array>
#include <string>
#include <vector>

#include "registration.hpp"
#include "velmora/sampled_pattern.hpp"

namespace py = pybind11;

namespace velmora::python {

void register_sampled_pattern(py::module_& m) {
    py::class_<SampledPattern>(m, "SampledPattern")
        .def(py::init([](std::string name, std::string description,
                         const std::vector<std::array<double, 3>>& samples) {
                 std::vector<Offset3> rows;
                 rows.reserve(samples.size());
                 for (const auto& r : samples) {
                     rows.push_back({r[0], r[1], r[2]});
                 }
                 return SampledPattern(std::move(name), std::move(description), std::move(rows));
             }),
             py::arg("name"), py::arg("description"), py::arg("samples"))
        .def_property_readonly("name", &SampledPattern::name)
        .def_property_readonly("description", &SampledPattern::description)
        .def_property_readonly("period_pips", &SampledPattern::period_pips)
        .def("sample", &SampledPattern::sample, py::arg("pip_count").noconvert());
}

}  // namespace velmora::python
