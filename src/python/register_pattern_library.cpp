#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "bound_types.hpp"
#include "catalogue_rows.hpp"
#include "registration.hpp"
#include "sequences.hpp"
#include "unknown_name.hpp"
#include "velmora/pattern_library.hpp"

namespace py = pybind11;

namespace velmora::python {
namespace {

using Patterns = Ordered<std::vector<SampledPattern>>;

// Copies the patterns out of the Python objects; the caller's objects stay
// as they were.
PatternLibrary make_library(const Patterns& patterns) {
    std::vector<py::object> items;
    if (!take_items(patterns.src, PatternLibrary::max_patterns, items)) {
        PatternLibrary::require_pattern_count(PatternLibrary::max_patterns + 1);  // throws
    }
    // Every element must be a SampledPattern, as argument matching requires,
    // before any is copied. The objects in `items` keep the patterns alive.
    std::vector<const SampledPattern*> given;
    given.reserve(items.size());
    for (const py::object& item : items) {
        py::detail::make_caster<SampledPattern> conv;
        if (!conv.load(item, true)) {
            argument_mismatch();
        }
        given.push_back(&py::detail::cast_op<const SampledPattern&>(conv));
    }
    // The constructor refuses the list at the first pattern that takes the
    // rows past the limit, if not before: the patterns after it cannot change
    // the outcome, so they are not copied.
    std::vector<SampledPattern> copies;
    copies.reserve(given.size());
    std::uint64_t rows = 0;
    for (const SampledPattern* p : given) {
        copies.push_back(*p);
        rows += static_cast<std::uint64_t>(p->period_pips());
        if (rows > PatternLibrary::max_rows) {
            break;
        }
    }
    return PatternLibrary(std::move(copies));
}

}  // namespace

void register_pattern_library(py::module_& m) {
    py::class_<PatternLibrary>(m, "PatternLibrary")
        .def(py::init(&make_library), py::arg("patterns") = py::list())
        .def(
            "sample",
            [](const PatternLibrary& lib, std::string_view name, int pip) {
                return sample_by_name(name, [&] { return lib.sample(name, pip); });
            },
            py::arg("name"), py::arg("pip_count").noconvert())
        .def("catalogue", [](const PatternLibrary& lib) { return catalogue_rows(lib.catalogue()); });
}

}  // namespace velmora::python
