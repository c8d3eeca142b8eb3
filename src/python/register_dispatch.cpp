#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include "catalogue_rows.hpp"
#include "registration.hpp"
#include "velmora/catalogue.hpp"

namespace py = pybind11;

namespace velmora::python {

void register_dispatch(py::module_& m) {
    m.def("sample", &velmora::sample, py::arg("name"), py::arg("pip_count"));
    m.def("catalogue", [] { return catalogue_rows(velmora::catalogue()); });
}

}  // namespace velmora::python
