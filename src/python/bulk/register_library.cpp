/*
 * Binds the bulk calls that take a PatternLibrary as first argument. Each reads its arguments,
 * looks the name up with library_pattern and runs the same operation as the call for built-in
 * patterns, so the two sets differ only in how a name is resolved.
 */
#include <pybind11/pybind11.h>

#include <string_view>

#include "bound_types.hpp"
#include "bulk/inputs.hpp"
#include "bulk/operations.hpp"
#include "bulk/registration.hpp"
#include "velmora/pattern_library.hpp"

namespace py = pybind11;

namespace velmora::python::bulk {

// The same functions over a velmora.PatternLibrary: its own patterns first,
// then the built-ins. The library argument keeps the library alive for the
// call; it is immutable, so the loops read it without the GIL.
void register_library(py::module_& m) {
    m.def(
        "library_sample",
        [](const PatternLibrary& library, std::string_view name, py::handle pips) {
            // Constructed before the lookup, so an argument of the wrong type is reported even
            // when the name is unknown too.
            PipsInput input(pips, "pips");
            // The Pattern may point into the library, so it is used within the call and never
            // stored.
            return sample(library_pattern(library, name), input);
        },
        py::arg("library"), py::arg("name"), py::arg("pips"));
    m.def(
        "library_sample_fixtures",
        [](const PatternLibrary& library, std::string_view name, py::handle pips, py::handle offsets) {
            PipsInput times(pips, "pips");
            PipsInput spread(offsets, "offsets");
            return sample_fixtures(library_pattern(library, name), times, spread);
        },
        py::arg("library"), py::arg("name"), py::arg("pips"), py::arg("offsets"));
    m.def(
        "library_timeline",
        [](const PatternLibrary& library, std::string_view name, py::handle start_pip, py::handle count,
           py::handle step) {
            const py::int_ start = index_of(start_pip);
            const py::int_ n = index_of(count);
            const py::int_ stride = index_of(step);
            // The name is resolved before the run is built, so an unknown name is reported ahead
            // of any error from arithmetic_pips.
            const Pattern pattern = library_pattern(library, name);
            return sample_run(pattern, arithmetic_pips(start, n, stride));
        },
        py::arg("library"), py::arg("name"), py::arg("start_pip"), py::arg("count"), py::arg("step") = 1);
    m.def(
        "library_sample_beats",
        [](const PatternLibrary& library, std::string_view name, py::handle beats, bool smooth) {
            BeatsInput input(beats);
            return sample_beats(library_pattern(library, name), input, smooth);
        },
        py::arg("library"), py::arg("name"), py::arg("beats"), py::arg("smooth") = true);
}

}  // namespace velmora::python::bulk
