// Catalogue entries as Python rows: a new list of new dicts with the keys
// name, description, period_pips, dimensions in that order.
#pragma once

#include <pybind11/pybind11.h>

#include <vector>

#include "velmora/pattern_info.hpp"

namespace velmora::python {

pybind11::list catalogue_rows(const std::vector<PatternInfo>& entries);

}  // namespace velmora::python
