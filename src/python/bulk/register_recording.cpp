#include <pybind11/pybind11.h>

#include "bound_types.hpp"
#include "bulk/inputs.hpp"
#include "bulk/operations.hpp"
#include "bulk/registration.hpp"
#include "velmora/sampled_recording.hpp"

namespace py = pybind11;

namespace velmora::python::bulk {

// A velmora.SampledRecording at many pips: one row of values per pip.
void register_recording(py::module_& m) {
    m.def(
        "recording_sample",
        [](const SampledRecording& recording, py::handle pips) {
            PipsInput input(pips, "pips");
            return recording_sample(recording, input);
        },
        py::arg("recording"), py::arg("pips"));
}

}  // namespace velmora::python::bulk
