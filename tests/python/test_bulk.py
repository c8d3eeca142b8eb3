"""velmora_bulk returns, bit for bit, what the per-call API returns, for every
built-in name, a user library and a recording, from every kind of pip input;
refuses bad input before it works; and runs its loops without the GIL."""

from __future__ import annotations

import array
import math
import os
import re
import threading
import time
from concurrent.futures import ThreadPoolExecutor

import pytest

np = pytest.importorskip("numpy")

import velmora  # noqa: E402
import velmora_bulk as vb  # noqa: E402

I32_MIN, I32_MAX = -(2**31), 2**31 - 1
ROWS = velmora.catalogue()
NAMES = [r["name"] for r in ROWS]


def per_call(sample, pips) -> np.ndarray:
    """The per-call results as an array of shape (len(pips), 3)."""
    return np.array([sample(int(p)).as_tuple() for p in pips], dtype=np.float64).reshape(-1, 3)


def assert_bits(got: np.ndarray, want: np.ndarray) -> None:
    assert got.dtype == np.float64 and got.flags.c_contiguous
    assert got.shape == want.shape
    assert np.array_equal(got.view(np.uint64), want.view(np.uint64))


def spread_of_pips(period: int) -> list[int]:
    """Negative pips, multiples of the period and the int32 extremes."""
    return [I32_MIN, I32_MIN + 1, -7 * period, -period - 1, -period, -1, 0, 1, period - 1,
            period, period + 1, 3 * period + period // 3, 1_000_003, I32_MAX - period, I32_MAX - 1,
            I32_MAX]


# ---- bit identity -------------------------------------------------------------


@pytest.mark.parametrize("chunk", range(8))
def test_every_built_in_name_matches_the_per_call_api(chunk):
    for row in ROWS[chunk::8]:
        name, period = row["name"], row["period_pips"]
        pips = spread_of_pips(period)
        want = per_call(lambda p: velmora.sample(name, p), pips)
        assert_bits(vb.sample(name, np.array(pips, dtype=np.int32)), want)
        assert_bits(vb.sample(name, np.array(pips, dtype=np.int64)), want)
        # a timeline across the zero pip, and one striding down over the period
        assert_bits(vb.timeline(name, -period - 3, 2 * period + 6),
                    per_call(lambda p: velmora.sample(name, p), range(-period - 3, period + 3)))
        assert_bits(vb.timeline(name, I32_MAX, 5, -(period + 1)),
                    per_call(lambda p: velmora.sample(name, p), range(I32_MAX, I32_MIN, -(period + 1))[:5]))


@pytest.mark.parametrize("name", ["bounce", "helix", "clay_background", NAMES[15], NAMES[700], NAMES[-1]])
def test_fixtures_spread_the_phase_over_the_rig(name):
    pips = np.array([I32_MIN, -130, -1, 0, 5, 64, I32_MAX - 252], dtype=np.int64)
    offsets = range(0, 64 * 4, 4)  # 64 fixtures, 4 pips apart
    got = vb.sample_fixtures(name, pips, offsets)
    assert got.shape == (len(pips), 64, 3)
    want = per_call(lambda p: velmora.sample(name, p), [p + o for p in pips for o in offsets])
    assert_bits(got, want.reshape(len(pips), 64, 3))
    # each fixture may reach an int32 extreme from the other side of it
    edge = vb.sample_fixtures(name, np.array([I32_MAX + 5]), np.array([-5, -(2**32) - 4]))
    assert_bits(edge, per_call(lambda p: velmora.sample(name, p), [I32_MAX, I32_MIN]).reshape(1, 2, 3))


def python_beats(sample, beats, smooth):
    """sample_beats written in Python over the per-call API."""
    out = []
    for b in beats:
        u = b * 64
        q = math.floor(u)
        f = u - q
        a = sample(q)
        if not smooth:
            out.append(a.as_tuple())
            continue
        c = sample(q + 1)
        out.append((a.x + f * (c.x - a.x), a.y + f * (c.y - a.y), a.z + f * (c.z - a.z)))
    return np.array(out, dtype=np.float64).reshape(-1, 3)


BEATS = [0.0, -0.0, 1e-300, 0.01, 0.5, 1 / 3, 0.999999, 1.0, 3.3333, -0.001, -1.0, -2.71828,
         1000.015625, (I32_MAX - 1) / 64, I32_MIN / 64, 128 / 40 * 7]


@pytest.mark.parametrize("smooth", [True, False])
@pytest.mark.parametrize("name", ["sway", "helix", NAMES[15], NAMES[900], NAMES[-1]])
def test_beats_follow_the_python_formula(name, smooth):
    got = vb.sample_beats(name, np.array(BEATS), smooth=smooth)
    assert_bits(got, python_beats(lambda p: velmora.sample(name, p), BEATS, smooth))


@pytest.fixture(scope="module")
def library():
    wobble = velmora.SampledPattern("wobble", "user", [(math.sin(p / 3) / 2, -p / 200, 0.0) for p in range(96)])
    # -0.0 at pip 0: a beat of -0.0 must keep f = -0.0 (as Python computes it) to give +0.0
    step = velmora.SampledPattern("step", "", [(-0.0, 0.5, -0.75), (-1.0, 0.0, 1.0), (0.0, -0.0, 0.5)])
    return velmora.PatternLibrary([wobble, step])


@pytest.mark.parametrize("name", ["wobble", "step", "sway", NAMES[200]])
def test_library_functions_resolve_as_the_library_does(library, name):
    sample = lambda p: library.sample(name, p)  # noqa: E731
    pips = spread_of_pips(96)
    assert_bits(vb.library_sample(library, name, np.array(pips)), per_call(sample, pips))
    assert_bits(vb.library_timeline(library, name, -200, 400, 3), per_call(sample, range(-200, 1000, 3)))
    got = vb.library_sample_fixtures(library, name, range(-3, 3), np.array([0, 7, -7]))
    assert_bits(got, per_call(sample, [p + o for p in range(-3, 3) for o in (0, 7, -7)]).reshape(6, 3, 3))
    assert_bits(vb.library_sample_beats(library, name, np.array(BEATS)), python_beats(sample, BEATS, True))


def test_recording_rows_at_many_pips():
    rec = velmora.SampledRecording("take", ["pan", "tilt", "dim", "zoom", "iris"],
                                   [[math.sin(i + a) / 2 for a in range(5)] for i in range(300)], 120, 0.5, -100)
    pips = np.array([[-100, 0, 199], [5, 5, -99]], dtype=np.int16)
    got = vb.recording_sample(rec, pips)
    assert got.shape == (2, 3, 5)
    want = np.array([rec.sample(int(p)) for p in pips.ravel()]).reshape(2, 3, 5)
    assert_bits(got, want)
    assert_bits(vb.recording_sample(rec, range(-100, 200)), np.array([rec.sample(p) for p in range(-100, 200)]))
    for outside in ([-101], [200], [0, 200], [I32_MAX]):
        with pytest.raises(IndexError, match="^Pip outside non-looping recording$"):
            vb.recording_sample(rec, np.array(outside))
    with pytest.raises(OverflowError):
        vb.recording_sample(rec, np.array([2**40]))


# ---- inputs -------------------------------------------------------------------

PIPS = [-30000, -129, -1, 0, 1, 63, 64, 127, 30000, 99]


def unaligned_int32(values):
    raw = bytearray(1 + 4 * len(values))
    raw[1:] = np.array(values, dtype="<i4").tobytes()
    return np.frombuffer(raw, dtype="<i4", offset=1)


INPUTS = {
    "int32": lambda v: np.array(v, dtype=np.int32),
    "int64": lambda v: np.array(v, dtype=np.int64),
    "int16": lambda v: np.array(v, dtype=np.int16),
    "big-endian int32": lambda v: np.array(v, dtype=">i4"),
    "big-endian int64": lambda v: np.array(v, dtype=">i8"),
    "strided": lambda v: np.array([x for p in v for x in (p, 12345)], dtype=np.int64)[::2],
    "reversed": lambda v: np.array(v[::-1], dtype=np.int32)[::-1],
    "unaligned": unaligned_int32,
    "array.array i": lambda v: array.array("i", v),
    "array.array q": lambda v: array.array("q", v),
    "memoryview": lambda v: memoryview(array.array("l", v)),
}


@pytest.mark.parametrize("form", INPUTS)
def test_every_integer_buffer_is_read_as_its_values(form):
    pips = INPUTS[form](PIPS)
    assert_bits(vb.sample("figure_eight", pips), per_call(lambda p: velmora.sample("figure_eight", p), PIPS))


@pytest.mark.parametrize("pips", [
    np.array([0, 70000, 2**31 - 1], dtype=np.uint32), np.array([0, 1, 200, 255], dtype=np.uint8),
    np.array([0, 2**31 - 1], dtype=np.uint64), range(-5, 100, 7), range(100, -5, -7), range(3, 4),
])
def test_unsigned_buffers_and_ranges(pips):
    values = [int(p) for p in pips]
    assert_bits(vb.sample(NAMES[30], pips), per_call(lambda p: velmora.sample(NAMES[30], p), values))


def test_result_has_the_shape_of_the_input_plus_three():
    grid = np.arange(-12, 12, dtype=np.int64).reshape(2, 3, 4)
    got = vb.sample("circle", grid)
    assert got.shape == (2, 3, 4, 3)
    assert_bits(got.reshape(-1, 3), vb.sample("circle", grid.ravel()))
    # Fortran order is read in C order, as NumPy indexes it
    assert_bits(vb.sample("circle", np.asfortranarray(grid)), got)
    assert vb.sample("circle", np.array(5, dtype=np.int32)).shape == (3,)
    # a C-contiguous view of 2-D memory
    assert_bits(vb.sample("circle", memoryview(grid).cast("B").cast("q", (6, 4))), got.reshape(6, 4, 3))


def test_timeline_takes_any_integer_with_index():
    want = vb.timeline("helix", -7, 9, 5)
    assert_bits(vb.timeline("helix", np.int64(-7), np.uint8(9), step=np.int16(5)), want)
    assert_bits(vb.library_timeline(velmora.PatternLibrary(), "helix", np.int32(-7), 9, 5), want)


@pytest.mark.parametrize("call, shape", [
    (lambda: vb.sample("sway", np.empty((0, 4), dtype=np.int32)), (0, 4, 3)),
    (lambda: vb.sample("sway", range(0)), (0, 3)),
    (lambda: vb.sample("sway", range(2**40, 2**40)), (0, 3)),
    (lambda: vb.timeline("sway", 2**40, 0), (0, 3)),
    (lambda: vb.sample_fixtures("sway", range(5), array.array("i")), (5, 0, 3)),
    (lambda: vb.sample_fixtures("sway", np.empty(0, dtype=np.int64), range(4)), (0, 4, 3)),
    (lambda: vb.sample_beats("sway", np.empty((3, 0))), (3, 0, 3)),
    (lambda: vb.recording_sample(velmora.SampledRecording("r", ["a", "b"], [[0, 0]], 120), range(0)), (0, 2)),
])
def test_empty_inputs_give_empty_results(call, shape):
    got = call()
    assert got.shape == shape and got.dtype == np.float64


# ---- errors --------------------------------------------------------------------


@pytest.mark.parametrize("bad", [
    np.array([1.0, 2.0]), np.array([1, 2], dtype=np.float32), np.array([True, False]),
    np.array([1, 2], dtype=object), np.array([1 + 2j]), [1, 2], (1, 2), None, "12", 3,
    memoryview(b"ab").cast("c"),
])
def test_non_integer_pips_are_type_errors(bad):
    with pytest.raises(TypeError, match="must be an integer buffer or a range"):
        vb.sample("sway", bad)
    with pytest.raises(TypeError, match="^offsets must be an integer buffer or a range"):
        vb.sample_fixtures("sway", range(1), bad)


@pytest.mark.parametrize("bad", [np.array([1, 2]), np.array([1.0], dtype=np.float32), [0.5], np.array([True])])
def test_beats_must_be_float64(bad):
    with pytest.raises(TypeError, match="beats must be a float64 buffer"):
        vb.sample_beats("sway", bad)


@pytest.mark.parametrize("name", ["nope", "", "sway ", b"bo\xffunce", "bo\u2713unce", "bo\x00unce"])
def test_unknown_names_raise_what_velmora_raises(name, library):
    with pytest.raises(ValueError) as per_call_error:
        velmora.sample(name, 0)
    message = f"^{re.escape(str(per_call_error.value))}$"
    for call in (lambda: vb.sample(name, range(3)), lambda: vb.timeline(name, 0, 3),
                 lambda: vb.sample_fixtures(name, range(1), range(1)),
                 lambda: vb.sample_beats(name, np.zeros(2)), lambda: vb.library_sample(library, name, range(2)),
                 lambda: vb.library_timeline(library, name, 0, 2)):
        with pytest.raises(ValueError, match=message):
            call()


@pytest.mark.parametrize("call", [
    lambda: vb.sample("sway", np.array([0, 2**31])),
    lambda: vb.sample("sway", np.array([I32_MIN - 1], dtype=np.int64)),
    lambda: vb.sample("sway", np.array([2**63], dtype=np.uint64)),
    lambda: vb.sample("sway", range(I32_MAX - 2, I32_MAX + 2)),
    lambda: vb.sample("sway", range(2**70, 2**70 + 1)),
    lambda: vb.sample_fixtures("sway", np.array([I32_MAX]), range(2)),
    lambda: vb.sample_fixtures("sway", range(I32_MIN, I32_MIN + 3), range(-1, 1)),
    lambda: vb.sample_fixtures("sway", np.array([2**62]), np.array([2**62])),
    lambda: vb.timeline("sway", I32_MAX, 2),
    lambda: vb.timeline("sway", 0, 3, 2**30),
    lambda: vb.timeline("sway", 2**100, 1),
    lambda: vb.timeline("sway", 0, 2, 2**100),
])
def test_pips_that_leave_int32_are_overflow_errors(call):
    with pytest.raises(OverflowError, match="^Pip outside the int32 range$"):
        call()


@pytest.mark.parametrize("beat", [math.nan, math.inf, -math.inf, 2**31 / 64, (I32_MIN - 1) / 64, 1e300])
def test_beats_outside_the_pips_are_value_errors(beat):
    with pytest.raises(ValueError, match="^Beats must be finite"):
        vb.sample_beats("sway", np.array([0.5, beat]))


def test_smoothing_needs_the_next_pip_too():
    last = np.array([I32_MAX / 64])
    assert_bits(vb.sample_beats("sway", last, smooth=False), per_call(lambda p: velmora.sample("sway", p), [I32_MAX]))
    with pytest.raises(ValueError, match="^Beats must be finite"):
        vb.sample_beats("sway", last)


@pytest.mark.parametrize("call", [
    lambda: vb.sample("sway", range(2**28 // 3 + 1)),
    lambda: vb.sample("sway", range(2**62)),
    lambda: vb.sample("sway", range(2**80)),
    lambda: vb.timeline("sway", 0, 2**28 // 3 + 1),
    lambda: vb.sample_fixtures("sway", range(2**20), range(2**7)),
    lambda: vb.sample_fixtures("sway", range(2**40), range(2**40)),
    lambda: vb.recording_sample(velmora.SampledRecording("r", list("abcdefgh"), [[0] * 8], 120), range(2**25 + 1)),
])
def test_results_past_two_gib_are_refused_before_allocating(call):
    # the ones far past the limit would fail with MemoryError if they allocated
    with pytest.raises(ValueError, match="^Result too large"):
        call()


@pytest.mark.parametrize("call", [
    lambda: vb.sample_fixtures("sway", np.zeros((2, 2), dtype=np.int32), range(2)),
    lambda: vb.sample_fixtures("sway", range(2), np.zeros((1, 2), dtype=np.int32)),
    lambda: vb.timeline("sway", 0, -1),
])
def test_shapes_and_counts_are_value_errors(call):
    with pytest.raises(ValueError):
        call()


def test_uninitialised_objects_and_wrong_types_are_type_errors():
    for call in (lambda: vb.library_sample(velmora.PatternLibrary.__new__(velmora.PatternLibrary), "sway", [0]),
                 lambda: vb.recording_sample(velmora.SampledRecording.__new__(velmora.SampledRecording), [0]),
                 lambda: vb.library_sample("sway", "sway", range(1)),
                 lambda: vb.timeline("sway", 0.5, 3),
                 lambda: vb.sample(3, range(1))):
        with pytest.raises(TypeError):
            call()


# ---- threads and sharing --------------------------------------------------------


def test_eight_threads_of_timelines_agree_with_one():
    names = ["helix", "clay_background", "figure_eight", NAMES[15], NAMES[400], NAMES[800], NAMES[1200], NAMES[-1]]
    alone = {n: vb.timeline(n, -300_000, 200_000, 3) for n in names}
    start = threading.Barrier(len(names))

    def run(name):
        start.wait()
        return [vb.timeline(name, -300_000, 200_000, 3) for _ in range(3)]

    with ThreadPoolExecutor(len(names)) as pool:
        for name, results in zip(names, pool.map(run, names)):
            for got in results:
                assert_bits(got, alone[name])


def test_the_loop_runs_without_the_gil_and_keeps_its_arguments_alive():
    rows = [(math.sin(p / 5) / 2, 0.0, 0.0) for p in range(1000)]
    held = [velmora.PatternLibrary([velmora.SampledPattern("slow", "", rows)])]
    count = 6_000_000
    window = {}

    def work():
        lib = held[0]
        window["start"] = time.perf_counter()
        window["result"] = vb.library_timeline(lib, "slow", 0, count)
        window["end"] = time.perf_counter()

    worker = threading.Thread(target=work)
    lib_ref = held[0]
    worker.start()
    ticks = []
    del lib_ref
    while worker.is_alive():
        held.clear()  # the caller's last references go while the call runs
        ticks.append(time.perf_counter())
    worker.join()
    start, end = window["start"], window["end"]
    inside = [t for t in ticks if start + (end - start) / 4 < t < end - (end - start) / 4]
    assert len(inside) > 100, f"{len(inside)} ticks of this thread in the middle half of the call"
    table = np.array(rows)
    assert_bits(window["result"], table[np.arange(count) % 1000])


def test_both_modules_map_one_core():
    maps = open("/proc/self/maps").read().split("\n")
    cores = {line.split()[-1] for line in maps if "libvelmora_core" in line}
    assert len(cores) == 1, cores
    (core,) = cores
    # the pack records (and their tables beside them) are in the core only
    description = ROWS[-1]["description"].encode()
    assert description in open(core, "rb").read()
    for module in (velmora, vb):
        assert os.path.dirname(module.__file__) == os.path.dirname(core)
        assert description not in open(module.__file__, "rb").read()


def test_a_writer_racing_the_call_never_sends_it_outside_the_recording():
    """The pips are checked before the loop and again in it: another thread
    may write the caller's array while the loop runs without the GIL."""
    rec = velmora.SampledRecording("r", ["a"], [[0.5]] * 1000, 120)
    pips = np.zeros(2_000_000, dtype=np.int64)
    stop = threading.Event()

    def writer():
        while not stop.is_set():  # the first pip: read first by the check and by the loop
            pips[0] = I32_MAX
            pips[0] = 0

    thread = threading.Thread(target=writer)
    thread.start()
    try:
        for _ in range(40):
            try:
                got = vb.recording_sample(rec, pips)
            except IndexError:
                continue
            assert (got == 0.5).all()
    finally:
        stop.set()
        thread.join()
