// The velmora extension module. pybind11's module macro supplies the version
// check (the interpreter must be 3.13), multi-phase initialisation and the
// translation of exceptions raised while registering into ImportError.
#include <pybind11/pybind11.h>

#include "bound_types.hpp"
#include "registration.hpp"
#include "velmora/offset3.hpp"

namespace py = pybind11;

PYBIND11_MODULE(velmora, m, py::multiple_interpreters::not_supported()) {
    m.doc() = "Integer-pip rhythmic position functions";
    m.attr("PIPS_PER_BEAT") = velmora::PIPS_PER_BEAT;
    velmora::python::register_recording(m);
    velmora::python::register_offset3(m);
    velmora::python::register_sampled_pattern(m);
    velmora::python::register_pattern_library(m);
    velmora::python::register_dispatch(m);
    velmora::python::register_procedural(m);
}
