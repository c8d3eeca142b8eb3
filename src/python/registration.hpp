// One registration function per area, called by the module in this order.
#pragma once

#include <pybind11/pybind11.h>

namespace velmora::python {

void register_recording(pybind11::module_& m);
void register_offset3(pybind11::module_& m);
void register_sampled_pattern(pybind11::module_& m);
void register_pattern_library(pybind11::module_& m);
void register_dispatch(pybind11::module_& m);
void register_procedural(pybind11::module_& m);

}  // namespace velmora::python
