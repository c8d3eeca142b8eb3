"""A workload for valgrind memcheck: every class, every member and every error
path of the module, in one interpreter. Prints one line and exits 0; memcheck
decides (make valgrind).

Run: PYTHONMALLOC=malloc valgrind --suppressions=tests/valgrind/python.supp python tests/valgrind/workload.py"""

from __future__ import annotations

import itertools

import velmora as v

ERRORS = (TypeError, ValueError, IndexError, RuntimeError)
refused = 0


def refuse(call, *args, **kw):
    global refused
    try:
        call(*args, **kw)
    except ERRORS:
        refused += 1
        return
    raise AssertionError(f"{call} accepted {args} {kw}")


# module functions and the procedural patterns
for name in ("bounce", "sway", "circle", "figure_eight", "step_touch", "box_step", "helix",
             "clay_background", "single_stroke_roll", "double_stroke_roll", "multiple_bounce_roll",
             "single_paradiddle", "flam", "drag", "five_stroke_roll"):
    for pip in (0, 1, -1, 63, 2**31 - 1, -(2**31)):
        o = getattr(v, name)(pip)
        assert o.as_tuple() == (o.x, o.y, o.z) == v.sample(name, pip).as_tuple()
rows = v.catalogue()
for row in rows[15::97]:
    v.sample(row["name"], 12345)
for bad in (("nope", 0), (b"\xff", 0), ("bounce", 2**31), ("bounce", 1.5), (None, 0)):
    refuse(v.sample, *bad)
refuse(v.bounce, pip=3)
refuse(v.Offset3)

# SampledPattern
p = v.SampledPattern("p", "d \u2713", [(0.5, -0.5, 0.0), [1, -1, 0.25]])
assert (p.name, p.description, p.period_pips) == ("p", "d \u2713", 2)
p.sample(-3)
v.SampledPattern("q", b"bytes", ((0.0, 0.0, 0.0) for _ in range(3)))
for args in [("P", "", [(0, 0, 0)]), ("p", b"\xff", [(0, 0, 0)]), ("p", "", []), ("p", "", [(2, 0, 0)]),
             ("p", "", [(0, 0)]), ("p", "", [(0, 0, "x")]), ("p", "", {(0, 0, 0)}),
             ("p", "", [(0, 0, 0)] * 65536), ("p", "", ((0, 0, 0) for _ in itertools.count())),
             ("p", "", [{0, 1, 2}])]:
    refuse(v.SampledPattern, *args)
refuse(p.sample, 1.0)

# PatternLibrary
lib = v.PatternLibrary([p, v.SampledPattern("r", "", [(0, 0, 1)] * 70)])
lib.sample("p", 5)
lib.sample("bounce", 5)
assert len(lib.catalogue()) == len(rows) + 2
v.PatternLibrary()
big = v.SampledPattern("big", "", [(0.5, 0, 0)] * 65535)
for args in [([p] * 1025,), ([p, p],), ([big] * 17,), ([v.SampledPattern("bounce", "x", [(0, 0, 0)])],),
             ([p, 1],), ({p},), ((big for _ in itertools.count()),)]:
    refuse(v.PatternLibrary, *args)
refuse(lib.sample, "none", 0)
refuse(lib.sample, b"\xfe", 0)
refuse(lib.sample, "p", 0.5)

# SampledRecording
rec = v.SampledRecording("r", ["x", "y"], [[0.1, 0.2], (0.3, 0.4)], 120, -1.5, 7)
assert (rec.name, rec.dimensions, rec.sample_count, rec.bpm, rec.beat_zero_seconds, rec.start_pip) == (
    "r", ["x", "y"], 2, 120.0, -1.5, 7)
rec.sample(8)
for pip in (6, 9, 1.0):
    refuse(rec.sample, pip)
for args in [("R", ["x"], [[0.0]], 120), ("r", ["x"], [[0.0]], 0), ("r", [], [[0.0]], 120),
             ("r", ["x", "x"], [[0.0, 0.0]], 120), ("r", ["x"], [[0.0, 1.0]], 120), ("r", ["x"], [[2.0]], 120),
             ("r", {"x"}, [[0.0]], 120), ("r", ["x"], [[0.0] * 2**20] * 50, 120),
             ("r", ["x"], [[0.0]] * 3, 120, 0.0, 2**31 - 2), ("r", ["x"], "rows", 120)]:
    refuse(v.SampledRecording, *args)
# rows read from a generator, converted as they come, through the array's growth
streamed = v.SampledRecording("g", ["x", "y"],
                              ([i / 1000, -0.5] if i % 2 else (0.25, i / 1000) for i in range(1000)), 120)
assert (streamed.sample_count, streamed.sample(999), streamed.sample(998)) == (1000, [0.999, -0.5], [0.25, 0.998])
for rows in [([0.0], [0.0, 1.0]), ([0.0], ["a"], [2.0]), ([2.0], []), (iter([0.0]) for _ in range(3)),
             ([0.0] for _ in range(100))]:
    # the last: more rows than the pips up to 2^31 - 1 allow
    refuse(v.SampledRecording, "r", ["x"], (row for row in rows), 120, 0.0, 2**31 - 50)

# objects whose __init__ never ran
USES = {
    v.Offset3: [lambda o: o.x, lambda o: o.as_tuple()],
    v.SampledPattern: [lambda o: o.name, lambda o: o.description, lambda o: o.sample(0)],
    v.PatternLibrary: [lambda o: o.sample("bounce", 0), lambda o: o.catalogue()],
    v.SampledRecording: [lambda o: o.name, lambda o: o.dimensions, lambda o: o.bpm, lambda o: o.sample(0)],
}
for cls, uses in USES.items():
    for use in uses:
        refuse(use, cls.__new__(cls))
refuse(v.PatternLibrary, [v.SampledPattern.__new__(v.SampledPattern)])

print(f"workload done: {refused} refusals")
