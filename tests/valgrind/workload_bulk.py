"""A workload for valgrind memcheck over velmora_bulk: every function, every
input form and every error path, in one interpreter. Prints one line and
exits 0; memcheck decides (make valgrind)."""

from __future__ import annotations

import array

import numpy as np

import velmora
import velmora_bulk as vb

ERRORS = (TypeError, ValueError, OverflowError, IndexError)
refused = 0


def refuse(call, *args):
    global refused
    try:
        call(*args)
    except ERRORS:
        refused += 1
        return
    raise AssertionError(f"{call} accepted {args}")


names = ["sway", "helix", velmora.catalogue()[15]["name"], velmora.catalogue()[-1]["name"]]
grid = np.arange(-40, 40, dtype=np.int64).reshape(4, 20)
inputs = [grid, grid.astype(np.int32), grid.astype(">i4"), grid[:, ::3], np.asfortranarray(grid),
          array.array("h", range(-5, 5)), memoryview(array.array("q", [0, 2**31 - 1])), range(-3, 9, 2),
          np.array(7, dtype=np.uint8), np.empty((0, 3), dtype=np.int32)]
lib = velmora.PatternLibrary([velmora.SampledPattern("mine", "", [(0.5, -0.0, 0.25)] * 5)])
rec = velmora.SampledRecording("r", ["a", "b"], [[0.1, 0.2]] * 100, 120, 0.0, -50)
for name in names:
    for pips in inputs:
        vb.sample(name, pips)
        vb.library_sample(lib, name, pips)
    vb.sample_fixtures(name, range(10), np.array([0, 3, -3]))
    vb.timeline(name, -2**31, 100, 2**24)
    vb.sample_beats(name, np.linspace(-3, 3, 50).reshape(5, 10))
    vb.sample_beats(name, np.linspace(-3, 3, 50)[::-2].astype(">f8"), smooth=False)
vb.library_sample_fixtures(lib, "mine", range(3), range(2))
vb.library_timeline(lib, "mine", 0, 10)
vb.library_sample_beats(lib, "mine", np.array([0.5, -0.0]))
vb.recording_sample(rec, grid[:, :5])
for bad in [("nope", range(1)), ("sway", np.array([1.5])), ("sway", [1]), ("sway", np.array([2**40])),
            (b"\xff", range(1)), ("sway", range(2**40))]:
    refuse(vb.sample, *bad)
refuse(vb.sample_fixtures, "sway", np.array([2**31 - 1]), range(2))
refuse(vb.sample_fixtures, "sway", np.zeros((2, 2), dtype=np.int32), range(2))
refuse(vb.timeline, "sway", 0, -1)
refuse(vb.sample_beats, "sway", np.array([np.nan]))
refuse(vb.sample_beats, "sway", np.array([1, 2]))
refuse(vb.recording_sample, rec, range(100))
refuse(vb.library_sample, velmora.PatternLibrary.__new__(velmora.PatternLibrary), "sway", range(1))
print(f"bulk workload done, {refused} refused")
