/*
 * Binds the four bulk calls for built-in patterns: each lambda turns its Python arguments into
 * inputs, resolves the name to a Pattern and passes both to a bulk operation that returns the
 * array. The input objects are locals, since the operations take them by reference and prepare
 * them in place.
 */
#include <pybind11/pybind11.h>

#include <string_view>

#include "bulk/inputs.hpp"
#include "bulk/operations.hpp"
#include "bulk/registration.hpp"

namespace py = pybind11;

namespace velmora::python::bulk {

// The built-in patterns by name, as velmora.sample has them. Arguments are
// read (TypeError) before the name is looked up (ValueError).
void register_builtin(py::module_& m) {
    m.def(
        "sample",
        [](std::string_view name, py::handle pips) {
            PipsInput input(pips, "pips");
            return sample(builtin_pattern(name), input);
        },
        py::arg("name"), py::arg("pips"));
    m.def(
        "sample_fixtures",
        [](std::string_view name, py::handle pips, py::handle offsets) {
            PipsInput times(pips, "pips");
            PipsInput spread(offsets, "offsets");
            return sample_fixtures(builtin_pattern(name), times, spread);
        },
        py::arg("name"), py::arg("pips"), py::arg("offsets"));
    m.def(
        "timeline",
        [](std::string_view name, py::handle start_pip, py::handle count, py::handle step) {
            const py::int_ start = index_of(start_pip);
            const py::int_ n = index_of(count);
            const py::int_ stride = index_of(step);
            // Resolved in its own statement: as arguments of one call, the lookup and
            // arithmetic_pips could run in either order, and so could their errors.
            const Pattern pattern = builtin_pattern(name);
            return sample_run(pattern, arithmetic_pips(start, n, stride));
        },
        py::arg("name"), py::arg("start_pip"), py::arg("count"), py::arg("step") = 1);
    m.def(
        "sample_beats",
        [](std::string_view name, py::handle beats, bool smooth) {
            BeatsInput input(beats);
            // With smooth the result blends neighbouring pips; without it each beat takes the pip
            // at or below it.
            return sample_beats(builtin_pattern(name), input, smooth);
        },
        py::arg("name"), py::arg("beats"), py::arg("smooth") = true);
}

}  // namespace velmora::python::bulk
