/*
 * Binds the calls that sample one built-in pattern by name at one pip and that list the catalogue.
 */
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <string_view>

#include "bound_types.hpp"
#include "catalogue_rows.hpp"
#include "registration.hpp"
#include "unknown_name.hpp"
#include "velmora/catalogue.hpp"

namespace py = pybind11;

namespace velmora::python {

void register_dispatch(py::module_& m) {
    m.def(
        "sample",
        [](std::string_view name, int pip) {
            // The sampling is passed as a callable, so that it runs inside sample_by_name.
            return sample_by_name(name, [&] { return velmora::sample(name, pip); });
        },
        py::arg("name"), py::arg("pip_count"));
    m.def("catalogue", [] { return catalogue_rows(velmora::catalogue()); });
}

}  // namespace velmora::python
