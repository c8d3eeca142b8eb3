// One registration function per area of velmora_bulk, called by the module
// in this order.
#pragma once

#include <pybind11/pybind11.h>

namespace velmora::python::bulk {

void register_builtin(pybind11::module_& m);
void register_library(pybind11::module_& m);
void register_recording(pybind11::module_& m);

}  // namespace velmora::python::bulk
