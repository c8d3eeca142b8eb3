"""Plain Python used as a hostile caller would: objects whose __init__ never
ran, sequences whose length lies, inputs far beyond the limits, text that is
not UTF-8, and unordered containers where order is the data.

The cases that used to crash the interpreter or exhaust memory run in a child
interpreter, so that such a fault fails one test instead of the whole run."""

from __future__ import annotations

import os
import subprocess
import sys
import textwrap

import pytest

import velmora

COUNT_MSG = "A pattern requires 1..65535 samples (one per pip)"
SIZE_MSG = "Empty recording or recording resource limit exceeded"
UTF8_MSG = "Pattern description must be valid UTF-8"

UNDER_ASAN = "asan" in os.environ.get("LD_PRELOAD", "")

# Run in the child: `setup` builds the input, then `call` is timed, its peak
# memory taken from the kernel's high-water mark, and its outcome printed.
CHILD = """
import itertools, resource, sys
import velmora as v
LIMIT_MB = {limit_mb}
if LIMIT_MB and not {under_asan}:
    # A fault that copies the whole claimed input hits this wall (MemoryError)
    # instead of the machine's memory.
    with open("/proc/self/statm") as f:
        now = int(f.read().split()[0]) * resource.getpagesize()
    resource.setrlimit(resource.RLIMIT_AS, (now + LIMIT_MB * 2**20, resource.RLIM_INFINITY))
{setup}
before = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
try:
    result = {call}
    outcome = "ok " + repr(result)
except BaseException as e:
    outcome = type(e).__name__ + " " + str(e).splitlines()[0]
grown = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss - before
print(grown // 1024, outcome, sep="\\n")
"""


def isolated(call: str, setup: str = "", limit_mb: int = 0) -> tuple[str, int]:
    """The outcome of `call` in a fresh interpreter ("ok <repr>" or "<Exception> <message>")
    and how many MiB its peak memory grew while it ran."""
    code = CHILD.format(setup=textwrap.dedent(setup), call=call, limit_mb=limit_mb, under_asan=UNDER_ASAN)
    run = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True)
    assert run.returncode == 0, f"child died with {run.returncode}:\n{run.stderr[-3000:]}"
    grown, outcome = run.stdout.splitlines()[-2:]
    return outcome, int(grown)


# ---- objects whose __init__ never ran ------------------------------------------

BLANK = {
    "Offset3": "v.Offset3.__new__(v.Offset3)",
    "SampledPattern": "v.SampledPattern.__new__(v.SampledPattern)",
    "PatternLibrary": "v.PatternLibrary.__new__(v.PatternLibrary)",
    "SampledRecording": "v.SampledRecording.__new__(v.SampledRecording)",
}

USES = [
    ("Offset3", "o.x"), ("Offset3", "o.y"), ("Offset3", "o.z"), ("Offset3", "o.as_tuple()"),
    ("SampledPattern", "o.name"), ("SampledPattern", "o.description"),
    ("SampledPattern", "o.period_pips"), ("SampledPattern", "o.sample(0)"),
    ("SampledPattern", "v.PatternLibrary([o])"),
    ("SampledPattern", "v.PatternLibrary([v.SampledPattern('a', '', [(0, 0, 0)]), o])"),
    ("PatternLibrary", "o.sample('bounce', 0)"), ("PatternLibrary", "o.catalogue()"),
    ("SampledRecording", "o.name"), ("SampledRecording", "o.dimensions"),
    ("SampledRecording", "o.sample_count"), ("SampledRecording", "o.bpm"),
    ("SampledRecording", "o.beat_zero_seconds"), ("SampledRecording", "o.start_pip"),
    ("SampledRecording", "o.sample(0)"),
]


@pytest.mark.parametrize("cls, use", USES)
def test_every_use_of_an_uninitialised_object_is_a_type_error(cls, use):
    outcome, _ = isolated(use, setup=f"o = {BLANK[cls]}")
    assert outcome == f"TypeError velmora.{cls} object is not initialised"


def test_uninitialised_instance_of_a_python_subclass_is_refused_too():
    setup = """
        class Mine(v.SampledPattern):
            pass
        blank = Mine.__new__(Mine)
        """
    outcome, _ = isolated("blank.sample(0)", setup=setup)
    assert outcome.endswith("Mine object is not initialised")
    # once constructed, the same object works
    outcome, _ = isolated("(v.SampledPattern.__init__(blank, 'm', '', [(0.5, 0, 0)]), blank.sample(3).as_tuple())[1]",
                          setup=setup)
    assert outcome == "ok (0.5, 0.0, 0.0)"


# ---- lengths that lie --------------------------------------------------------------

def _liar(claims, items, base=list):
    """A `base` holding `items` whose __len__ answers from `claims`, one call after another."""
    answers = iter(claims)
    last = [claims[-1]]

    def length(self):
        last[0] = next(answers, last[0])
        return last[0]

    return type("Liar", (base,), {"__len__": length})(items)


@pytest.mark.parametrize("claims, items", [
    ([3, 1], [0.5]),                   # says 3, holds 1: read past the buffer before
    ([3], [0.5, 0.25, 0.125, 1.0]),    # says 3, holds 4: silently cut to 3 before
    ([3], []),
], ids=["holds-1", "holds-4", "holds-0"])
def test_a_row_is_three_numbers_by_what_it_yields(claims, items):
    outcome, _ = isolated("v.SampledPattern('a', '', [row]).sample(0).as_tuple()", setup=f"""
        answers = iter({claims!r})
        class Liar(list):
            n = None
            def __len__(self):
                Liar.n = next(answers, Liar.n)
                return Liar.n
        row = Liar({items!r})
        """)
    assert outcome.startswith("TypeError __init__(): incompatible constructor arguments")


def test_outer_sequences_are_read_by_iteration_not_by_len():
    rows = _liar([1], [(0.5, 0, 0), (0.25, 0, 0), (0.125, 0, 0)])
    assert velmora.SampledPattern("a", "", rows).period_pips == 3
    rec = velmora.SampledRecording("r", _liar([5], ["x", "y"]), _liar([0], [[0.5, 0.25]]), 120)
    assert (rec.dimensions, rec.sample_count, rec.sample(0)) == (["x", "y"], 1, [0.5, 0.25])


# ---- limits before the work --------------------------------------------------------

BIG_PATTERN = "p = v.SampledPattern('p', '', [(0.5, 0.0, 0.0)] * 65535)"
PATTERNS = "ps = [v.SampledPattern(f'p{i}', '', [(0.5, 0.0, 0.0)] * 65535) for i in range(20)]"

OVERSIZED = [
    # (setup, call, outcome)
    (BIG_PATTERN, "v.PatternLibrary([p] * 4000)", "ValueError Too many patterns"),
    (BIG_PATTERN, "v.PatternLibrary(p for _ in itertools.count())", "ValueError Too many patterns"),
    (PATTERNS, "v.PatternLibrary(ps * 50)", "ValueError Pattern pack is too large"),
    ("", "v.SampledRecording('r', ['x'], [[0.0] * 2**23] * 1000, 120)", "ValueError Ragged recording"),
    ("", "v.SampledRecording('r', ['x', 'y'], [[0.0, 0.0]] * (2**22 + 1), 120)", f"ValueError {SIZE_MSG}"),
    ("", "v.SampledRecording('r', ['x'] * (2**23 + 1), [[0.0]], 120)", f"ValueError {SIZE_MSG}"),
    ("row = [0.0]", "v.SampledRecording('r', ['x'], (row for _ in itertools.count()), 120)",
     f"ValueError {SIZE_MSG}"),
    # each row a new list: converted as it is read, so the rows are never all held
    ("", "v.SampledRecording('r', ['x'], ([0.0] for _ in itertools.count()), 120)", f"ValueError {SIZE_MSG}"),
    # a row that fails to convert, or a ragged one, is reported only if the count fits
    ("", "v.SampledRecording('r', ['x'], (['a'] if i == 0 else [0.0] for i in itertools.count()), 120)",
     f"ValueError {SIZE_MSG}"),
    ("", "v.SampledRecording('r', ['x'], ([] if i == 0 else [0.0] for i in itertools.count()), 120)",
     f"ValueError {SIZE_MSG}"),
    ("", "v.SampledRecording('r', ['x'], [[0.0]] * 3, 120, start_pip=2**31 - 3)", f"ValueError {SIZE_MSG}"),
    ("", "v.SampledPattern('a', '', ((0.5, 0, 0) for _ in itertools.count()))", f"ValueError {COUNT_MSG}"),
    ("", "v.SampledPattern('a', '', [(0.5, 0, 0)] * 65536)", f"ValueError {COUNT_MSG}"),
    # what is checked before the count still decides
    ("", "v.SampledPattern('A', '', ((0.5, 0, 0) for _ in itertools.count()))", "ValueError Invalid pattern name"),
    ("", "v.SampledRecording('R', ['x'], [[0.0]] * 2**24, 120)", "ValueError Invalid identifier"),
    ("", "v.SampledRecording('r', ['x'], [[0.0]] * 2**24, 0.0)",
     "ValueError A finite positive BPM and beat origin are required"),
    # a length that claims far more than the limit is refused unread
    ("class Huge(list):\n    def __len__(self): return 2**40\nrows = Huge([(0.5, 0, 0)])",
     "v.SampledPattern('a', '', rows)", f"ValueError {COUNT_MSG}"),
]


@pytest.mark.parametrize("setup, call, outcome", OVERSIZED, ids=[c for _, c, _ in OVERSIZED])
def test_oversized_input_is_refused_before_it_is_copied(setup, call, outcome):
    got, grown_mib = isolated(call, setup=setup, limit_mb=1024)
    assert got == outcome
    # The bound is generous (the refusals measure far below it, see the README);
    # a copy of the claimed input would take gigabytes.
    assert grown_mib < 400


# ---- text that Python reads back ----------------------------------------------------

@pytest.mark.parametrize("description", [
    b"\xff", b"ok\x80", b"\xc0\xaf", b"\xe0\x80\xaf", b"\xed\xa0\x80", b"\xf4\x90\x80\x80",
    b"\xf8\x88\x80\x80\x80", b"cut \xe2\x82", b"\xe2\x28\xa1",
], ids=["ff", "lone-continuation", "overlong-2", "overlong-3", "surrogate", "above-10ffff",
        "five-bytes", "cut-short", "bad-continuation"])
def test_description_must_be_utf8(description):
    with pytest.raises(ValueError) as err:
        velmora.SampledPattern("a", description, [(0, 0, 0)])
    assert str(err.value) == UTF8_MSG
    assert description.decode("utf-8", "replace")  # Python refuses them too
    with pytest.raises(UnicodeDecodeError):
        description.decode("utf-8")


def test_utf8_given_as_bytes_stays_accepted():
    text = "Zw\u00f6lf \u2713 \U0010ffff \ud7ff\ue000"
    p = velmora.SampledPattern("a", text.encode(), [(0, 0, 0)])
    assert p.description == text
    assert velmora.PatternLibrary([p]).catalogue()[-1]["description"] == text


@pytest.mark.parametrize("sample", [velmora.sample, velmora.PatternLibrary().sample],
                         ids=["module", "library"])
@pytest.mark.parametrize("name, reported", [
    (b"bo\xffunce", "bo\\xffunce"),
    ("bo\x00unce", "bo\\x00unce"),
    (b"bo\x00unce", "bo\\x00unce"),
    ("\x00", "\\x00"),
    ("bounce\x00", "bounce\\x00"),
    (b"\x00\xff\x00" + "\u00e9".encode(), "\\x00\\xff\\x00\u00e9"),
], ids=["bad-utf8", "nul", "nul-bytes", "only-nul", "nul-after-builtin", "nul-bad-utf8-and-text"])
def test_unknown_name_is_reported_whole_and_escaped(sample, name, reported):
    with pytest.raises(ValueError) as err:
        sample(name, 0)
    assert str(err.value) == "Unknown velmora: " + reported
    assert sample(b"bounce", 5).as_tuple() == velmora.bounce(5).as_tuple()


# ---- order is the data ----------------------------------------------------------------

def _p(name="a"):
    return velmora.SampledPattern(name, "", [(0.5, 0, 0)])


UNORDERED = [
    lambda: velmora.SampledPattern("a", "", [{0.5, 0.25, 0.125}]),
    lambda: velmora.SampledPattern("a", "", {(0.5, 0.0, 0.0), (0.25, 0.0, 0.0)}),
    lambda: velmora.SampledPattern("a", "", {(0.5, 0.0, 0.0): 1}.keys()),
    lambda: velmora.SampledPattern("a", "", [{0.5: 0, 0.25: 0, 0.0: 0}.keys()]),
    lambda: velmora.PatternLibrary({_p("a"), _p("b")}),
    lambda: velmora.PatternLibrary(frozenset([_p()])),
    lambda: velmora.PatternLibrary({"a": _p()}.values()),
    lambda: velmora.SampledRecording("r", {"x", "y", "z"}, [[0.1, 0.2, 0.3]], 120),
    lambda: velmora.SampledRecording("r", {"x": 0, "y": 1}.keys(), [[0.1, 0.2]], 120),
    lambda: velmora.SampledRecording("r", ["x"], [{0.1}], 120),
    lambda: velmora.SampledRecording("r", ["x"], {(0.1,), (0.2,)}, 120),
    lambda: velmora.SampledRecording("r", ["x"], {0: [0.1]}.values(), 120),
]


@pytest.mark.parametrize("call", UNORDERED, ids=[
    "pattern-set-row", "pattern-set-of-rows", "pattern-rows-keys", "pattern-keys-row",
    "library-set", "library-frozenset", "library-values", "recording-set-axes",
    "recording-keys-axes", "recording-set-row", "recording-set-of-rows", "recording-values-rows"])
def test_unordered_containers_are_type_errors(call):
    with pytest.raises(TypeError, match="incompatible constructor arguments"):
        call()


def test_hash_seed_no_longer_decides_the_axes():
    code = ("import velmora as v\ntry: v.SampledRecording('r', {'x', 'y', 'z'}, [[0.1, 0.2, 0.3]], 120)\n"
            "except TypeError: print('refused')")
    for seed in ("0", "1"):
        run = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True,
                             env={**os.environ, "PYTHONHASHSEED": seed})
        assert run.stdout.strip() == "refused", run.stderr


ROWS = [(0.5, 0.0, 0.0), (0.0, -0.25, 0.0), (0.0, 0.0, 1.0)]


@pytest.mark.parametrize("samples, expected", [
    (lambda: tuple(ROWS), ROWS),
    (lambda: (r for r in ROWS), ROWS),
    (lambda: map(tuple, ROWS), ROWS),
    (lambda: zip(*zip(*ROWS)), ROWS),
    (lambda: [list(r) for r in ROWS], ROWS),
    (lambda: [bytearray(b"\x00\x00\x01")], [(0.0, 0.0, 1.0)]),
], ids=["tuple", "generator", "map", "zip", "lists", "bytearray-row"])
def test_ordered_sequences_and_iterators_stay_accepted(samples, expected):
    p = velmora.SampledPattern("a", "", samples())
    assert [p.sample(i).as_tuple() for i in range(p.period_pips)] == expected


def test_library_and_recording_take_iterators_in_order():
    lib = velmora.PatternLibrary(_p(n) for n in ("zeta", "alpha"))
    assert [r["name"] for r in lib.catalogue()[-2:]] == ["zeta", "alpha"]
    rec = velmora.SampledRecording("r", (a for a in "zyx"), map(list, [(0.1, 0.2, 0.3)]), 120)
    assert (rec.dimensions, rec.sample(0)) == (["z", "y", "x"], [0.1, 0.2, 0.3])


def test_iteration_stops_one_item_past_the_limit():
    setup = """
        drawn = []
        def endless():
            while True:
                drawn.append(None)
                yield (0.5, 0, 0)
        def call():
            try:
                v.SampledPattern("a", "", endless())
            except ValueError as e:
                return str(e), len(drawn)
        """
    outcome, _ = isolated("call()", setup=setup, limit_mb=1024)
    assert outcome == f"ok ({COUNT_MSG!r}, 65536)"
