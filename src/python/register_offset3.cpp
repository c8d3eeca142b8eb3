#include <pybind11/pybind11.h>

#include "bound_types.hpp"
#include "registration.hpp"
#include "velmora/offset3.hpp"

namespace py = pybind11;

namespace velmora::python {

// No constructor: offsets reach Python only as results.
void register_offset3(py::module_& m) {
    py::class_<Offset3>(m, "Offset3")
        .def_readonly("x", &Offset3::x)
        .def_readonly("y", &Offset3::y)
        .def_readonly("z", &Offset3::z)
        .def("as_tuple", [](const Offset3& o) { return py::make_tuple(o.x, o.y, o.z); });
}

}  // namespace velmora::python
