// The velmora_bulk extension module: velmora's patterns over whole arrays of
// pips, into NumPy arrays. It uses velmora's own classes, so it imports
// velmora first; both link the one shared native core.
//
// It does not declare free-threading support (Py_MOD_GIL_NOT_USED): the
// velmora module it depends on does not either.
#include <pybind11/pybind11.h>

#include "bulk/registration.hpp"

namespace py = pybind11;

PYBIND11_MODULE(velmora_bulk, m, py::multiple_interpreters::not_supported()) {
    m.doc() = "Whole timelines and fixture arrays of velmora patterns as NumPy arrays";
    py::module_::import("velmora");  // registers PatternLibrary and SampledRecording
    try {
        py::module_::import("numpy");
    } catch (py::error_already_set& e) {
        if (!e.matches(PyExc_ImportError)) {
            throw;
        }
        py::raise_from(e, PyExc_ImportError,
                       "velmora_bulk needs NumPy: pip install 'velmora[bulk]'");
        throw py::error_already_set();
    }
    velmora::python::bulk::register_builtin(m);
    velmora::python::bulk::register_library(m);
    velmora::python::bulk::register_recording(m);
}
