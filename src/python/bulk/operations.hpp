// The bulk operations over one resolved pattern. Each checks its sizes and
// pips before it allocates, allocates its result with the GIL held, and runs
// its loop without the GIL.
#pragma once

#include <pybind11/pybind11.h>

#include <string_view>

#include "bulk/inputs.hpp"
#include "velmora/packs.hpp"
#include "velmora/pattern_library.hpp"
#include "velmora/sampled_pattern.hpp"
#include "velmora/sampled_recording.hpp"

namespace velmora::python::bulk {

// What a name stands for: a built-in sampler or a user pattern.
struct Pattern {
    Sampler builtin = nullptr;
    const SampledPattern* user = nullptr;
};

// The built-in pattern `name`; raises velmora.sample's ValueError for any other.
Pattern builtin_pattern(std::string_view name);
// The library's own pattern `name`, else the built-in, as PatternLibrary.sample
// resolves it; raises its ValueError for an unknown name.
Pattern library_pattern(const PatternLibrary& library, std::string_view name);

pybind11::object sample(const Pattern& pattern, PipsInput& pips);
pybind11::object sample_fixtures(const Pattern& pattern, PipsInput& pips, PipsInput& offsets);
pybind11::object sample_run(const Pattern& pattern, const PipRun& run);
pybind11::object sample_beats(const Pattern& pattern, BeatsInput& beats, bool smooth);
pybind11::object recording_sample(const SampledRecording& recording, PipsInput& pips);

}  // namespace velmora::python::bulk
