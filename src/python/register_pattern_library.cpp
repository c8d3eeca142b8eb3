#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <vector>

#include "catalogue_rows.hpp"
#include "registration.hpp"
#include "velmora/pattern_library.hpp"

namespace py = pybind11;

namespace velmora::python {

// The constructor copies each SampledPattern out of the Python list; the
// caller's objects stay as they were.
void register_pattern_library(py::module_& m) {
    py::class_<PatternLibrary>(m, "PatternLibrary")
        .def(py::init<std::vector<SampledPattern>>(),
             py::arg("patterns") = std::vector<SampledPattern>{})
        .def("sample", &PatternLibrary::sample, py::arg("name"), py::arg("pip_count").noconvert())
        .def("catalogue", [](const PatternLibrary& lib) { return catalogue_rows(lib.catalogue()); });
}

}  // namespace velmora::python
