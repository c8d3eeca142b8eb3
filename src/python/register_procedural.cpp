/*
 * Binds fifteen pattern functions straight to module names, so Python calls them without a pattern
 * lookup.
 */
#include <pybind11/pybind11.h>

#include "bound_types.hpp"
#include "registration.hpp"
#include "velmora/procedural.hpp"

namespace py = pybind11;

namespace velmora::python {

// One positional argument without a declared name: no keyword form.
void register_procedural(py::module_& m) {
    // pybind11 takes the argument and result types from the function's declaration. Each name must
    // stay a single function: an overload would make its address ambiguous and stop the build.
    m.def("bounce", &bounce);
    m.def("sway", &sway);
    m.def("circle", &circle);
    m.def("figure_eight", &figure_eight);
    m.def("step_touch", &step_touch);
    m.def("box_step", &box_step);
    m.def("helix", &helix);
    m.def("clay_background", &clay_background);
    m.def("single_stroke_roll", &single_stroke_roll);
    m.def("double_stroke_roll", &double_stroke_roll);
    m.def("multiple_bounce_roll", &multiple_bounce_roll);
    m.def("single_paradiddle", &single_paradiddle);
    m.def("flam", &flam);
    m.def("drag", &drag);
    m.def("five_stroke_roll", &five_stroke_roll);
}

}  // namespace velmora::python
