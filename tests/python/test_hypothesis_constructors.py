"""Every constructor against a model of its checks: for arbitrary names, texts,
rows, values, sizes around each limit and argument types, the call either
succeeds with the class's invariants or raises exactly the exception and
message that the model predicts, in the documented order.

`pytest --hypothesis-profile=deep` runs 10^5 examples per test."""

from __future__ import annotations

import math
import struct

from hypothesis import HealthCheck, assume, given, settings, strategies as st

import velmora

BELOW_ONE = math.nextafter(1.0, 0.0)
ABOVE_ONE = math.nextafter(1.0, 2.0)
SPECIAL = [math.nan, -math.nan, math.inf, -math.inf, 0.0, -0.0, 5e-324, -5e-324, 2.2250738585072014e-308,
           1.0, -1.0, BELOW_ONE, -BELOW_ONE, ABOVE_ONE, -ABOVE_ONE, 1e308, 3.3376107877608025e-307, 1e-308]
values = st.one_of(st.sampled_from(SPECIAL), st.floats(), st.floats(-1.0, 1.0), st.integers(-2, 2))
not_numbers = st.sampled_from(["0.5", None, b"\x00", [0.5], object()])

# Names: mostly near the identifier rule, sometimes anything, sometimes bytes.
ident_chars = "abz09_A-. \u00e9"
names = st.one_of(
    st.text(ident_chars, min_size=0, max_size=4),
    st.sampled_from(["a", "m" * 128, "m" * 129, "bounce", "lfo_breathe"]),
    st.text(max_size=6),
    st.binary(max_size=6),
)
texts = st.one_of(st.text(max_size=8), st.binary(max_size=8))
SIGNATURE = "incompatible constructor arguments"


def bits(v):
    return struct.pack("<d", v)


def outcome(call):
    try:
        return ("ok", call())
    except (TypeError, ValueError) as e:
        return (type(e).__name__, str(e))


def as_bytes(text):
    return text if isinstance(text, bytes) else text.encode()


def is_identifier(name: bytes) -> bool:
    return (1 <= len(name) <= 128 and b"a"[0] <= name[0] <= b"z"[0]
            and all(c in b"abcdefghijklmnopqrstuvwxyz0123456789_" for c in name))


def is_utf8(text: bytes) -> bool:
    try:
        text.decode("utf-8")
        return True
    except UnicodeDecodeError:
        return False


def in_unit(v) -> bool:
    return math.isfinite(v) and abs(v) <= 1.0


def number(v) -> bool:
    return isinstance(v, (int, float))


# ---- SampledPattern ----------------------------------------------------------------

ROW_COUNTS = st.one_of(st.integers(0, 4), st.sampled_from([65535, 65536, 70000]))
rows3 = st.one_of(
    st.tuples(values, values, values),
    st.lists(values, min_size=3, max_size=3),
    st.lists(values, min_size=0, max_size=5),              # wrong length
    st.tuples(values, not_numbers, values),                 # wrong type
    st.sampled_from(["abc", b"abc", frozenset([0.5])]),    # not ordered numbers
)


@st.composite
def pattern_rows(draw):
    distinct = draw(st.lists(rows3, min_size=1, max_size=3))
    count = draw(ROW_COUNTS)
    return [distinct[i % len(distinct)] for i in range(count)]


def expected_pattern(name, description, rows):
    if not isinstance(name, (str, bytes)) or not isinstance(description, (str, bytes)):
        return "TypeError"
    oversized = len(rows) > 65535
    if not oversized:
        for r in rows:
            ordered = isinstance(r, (tuple, list))
            if not ordered or len(r) != 3 or not all(number(v) for v in r):
                return "TypeError"
    if not is_identifier(as_bytes(name)):
        return ("ValueError", "Invalid pattern name")
    if not is_utf8(as_bytes(description)):
        return ("ValueError", "Pattern description must be valid UTF-8")
    if not rows or oversized:
        return ("ValueError", "A pattern requires 1..65535 samples (one per pip)")
    if not all(in_unit(float(v)) for r in rows for v in r):
        return ("ValueError", "Pattern samples must be finite and within [-1, 1]")
    return "ok"


@settings(deadline=None, suppress_health_check=[HealthCheck.too_slow])
@given(name=st.one_of(names, st.just(7)), description=texts, rows=pattern_rows(),
       pip=st.integers(-(2**31), 2**31 - 1))
def test_sampled_pattern_constructor(name, description, rows, pip):
    want = expected_pattern(name, description, rows)
    got = outcome(lambda: velmora.SampledPattern(name, description, rows))
    if want == "TypeError":
        assert got[0] == "TypeError" and SIGNATURE in got[1]
        return
    if want != "ok":
        assert got == want
        return
    assert got[0] == "ok"
    p = got[1]
    assert (p.name, p.description, p.period_pips) == (as_bytes(name).decode(), as_bytes(description).decode(),
                                                      len(rows))
    got_row = p.sample(pip).as_tuple()
    assert list(map(bits, got_row)) == [bits(float(v)) for v in rows[pip % len(rows)]]
    dims = 3 if any(r[2] != 0 for r in rows) else 2 if any(r[1] != 0 for r in rows) else 1
    if p.name not in DEFAULT_NAMES:
        entry = velmora.PatternLibrary([p]).catalogue()[-1]
        assert entry == {"name": p.name, "description": p.description, "period_pips": len(rows),
                         "dimensions": dims}


@given(description=st.binary(max_size=12))
def test_description_is_accepted_exactly_when_python_decodes_it(description):
    got = outcome(lambda: velmora.SampledPattern("a", description, [(0, 0, 0)]).description)
    if is_utf8(description):
        assert got == ("ok", description.decode())
    else:
        assert got == ("ValueError", "Pattern description must be valid UTF-8")


# ---- PatternLibrary ------------------------------------------------------------------

DEFAULTS = {e["name"]: e for e in velmora.catalogue()}
DEFAULT_NAMES = set(DEFAULTS)


def _repeat(name):
    e = DEFAULTS[name]
    return velmora.SampledPattern(name, e["description"],
                                  [velmora.sample(name, p).as_tuple() for p in range(e["period_pips"])])


BIG = [velmora.SampledPattern(f"big{i}", "", [(0.5, 0.0, 0.0)] * 65535) for i in range(17)]
POOL = [velmora.SampledPattern(n, "", [(x, 0.0, 0.0)] * k)
        for n, x, k in [("a", 0.5, 1), ("b", -0.5, 2), ("c", 0.25, 16), ("d", 0.0, 17)]]
POOL += [_repeat("bounce"), velmora.SampledPattern("bounce", "changed", [(0, 0, 0)]),
         velmora.SampledPattern("a", "same name, other rows", [(0.125, 0, 0)])]
elements = st.one_of(st.sampled_from(POOL), st.sampled_from(BIG), st.sampled_from([0.5, "a", None]))


@st.composite
def pattern_lists(draw):
    given_ = draw(st.lists(elements, max_size=20))
    if draw(st.integers(0, 9)) == 0:  # around the count limit
        filler = draw(st.sampled_from([1023, 1024, 1025, 2000]))
        given_ = given_ + [POOL[0]] * max(filler - len(given_), 0)
    return given_


def expected_library(patterns):
    if len(patterns) > 1024:
        return ("ValueError", "Too many patterns")
    if not all(isinstance(p, velmora.SampledPattern) for p in patterns):
        return "TypeError"
    seen, rows, stored = set(), 0, []
    for p in patterns:
        if p.name in seen:
            return ("ValueError", f"Duplicate pattern name: {p.name}")
        seen.add(p.name)
        rows += p.period_pips
        if rows > 2**20:
            return ("ValueError", "Pattern pack is too large")
        if p.name in DEFAULTS:
            e = DEFAULTS[p.name]
            same = (p.description == e["description"] and p.period_pips == e["period_pips"]
                    and all(p.sample(i).as_tuple() == velmora.sample(p.name, i).as_tuple()
                            for i in range(p.period_pips)))
            if not same:
                return ("ValueError", f"Cannot override default pattern: {p.name}")
        else:
            stored.append(p)
    return stored


@settings(deadline=None, suppress_health_check=[HealthCheck.too_slow, HealthCheck.data_too_large])
@given(patterns=pattern_lists(), pip=st.integers(-(2**31), 2**31 - 1))
def test_pattern_library_constructor(patterns, pip):
    want = expected_library(patterns)
    got = outcome(lambda: velmora.PatternLibrary(patterns))
    if want == "TypeError":
        assert got[0] == "TypeError" and SIGNATURE in got[1]
        return
    if isinstance(want, tuple):
        assert got == want
        return
    lib = got[1]
    rows = lib.catalogue()
    assert rows[:len(DEFAULTS)] == velmora.catalogue()
    assert [r["name"] for r in rows[len(DEFAULTS):]] == [p.name for p in want]
    for p in want:
        assert lib.sample(p.name, pip).as_tuple() == p.sample(pip).as_tuple()


# ---- SampledRecording -------------------------------------------------------------------

axis_names = st.one_of(st.sampled_from(["x", "y", "z", "x", "Y", "1"]), names, st.sampled_from([3, None]))
bpms = st.one_of(st.sampled_from([120.0, 0.0, -0.0, -120.0, math.nan, math.inf, 1e-308,
                                  3.3376107877608025e-307, 5e-324]), st.floats(), st.integers(-1, 200),
                 st.just("fast"))
origins = st.one_of(st.sampled_from([0.0, -12.5, math.nan, math.inf, -math.inf]), st.floats())
starts = st.one_of(st.sampled_from([0, -(2**31), 2**31 - 1, 2**31 - 2, 2**31 - 5, 2**31, -(2**31) - 1]),
                   st.integers(-(2**31), 2**31 - 1), st.just(1.0))
cells = st.one_of(values, not_numbers)
recording_rows = st.lists(st.one_of(st.lists(values, max_size=4), st.lists(cells, max_size=4),
                                    st.sampled_from(["ab", {0.5}])), max_size=6)

INT_MAX = 2**31 - 1


def expected_recording(name, dims, rows, bpm, origin, start):
    if not isinstance(name, (str, bytes)) or not all(number(v) for v in (bpm, origin)):
        return "TypeError"
    if not isinstance(start, int) or not -(2**31) <= start <= INT_MAX:
        return "TypeError"
    if not isinstance(dims, list) or not isinstance(rows, list):
        return "TypeError"
    a, r = len(dims), len(rows)
    oversized = a > 2**23 or r > min(2**23 // max(a, 1), INT_MAX - start)
    if not oversized:
        if not all(isinstance(d, (str, bytes)) for d in dims):
            return "TypeError"
        for row in rows:
            if not isinstance(row, list):
                return "TypeError"
            if len(row) <= a and not all(number(v) for v in row):
                return "TypeError"
    if not is_identifier(as_bytes(name)):
        return ("ValueError", "Invalid identifier")
    bpm, origin = float(bpm), float(origin)
    if not (math.isfinite(bpm) and bpm > 0 and math.isfinite(60.0 / bpm) and math.isfinite(origin)):
        return ("ValueError", "A finite positive BPM and beat origin are required")
    if oversized or a == 0 or r == 0:
        return ("ValueError", "Empty recording or recording resource limit exceeded")
    seen = set()
    for d in map(as_bytes, dims):
        if not is_identifier(d):
            return ("ValueError", "Invalid identifier")
        if d in seen:
            return ("ValueError", "Duplicate axis")
        seen.add(d)
    for row in rows:
        if len(row) != a:
            return ("ValueError", "Ragged recording")
        if not all(in_unit(float(v)) for v in row):
            return ("ValueError", "Invalid sample")
    return "ok"


@settings(deadline=None)
@given(name=st.one_of(names, st.just(1)), dims=st.lists(axis_names, max_size=4), rows=recording_rows,
       bpm=bpms, origin=origins, start=starts, probe=st.integers(-2, 8), streamed=st.booleans())
def test_sampled_recording_constructor(name, dims, rows, bpm, origin, start, probe, streamed):
    want = expected_recording(name, dims, rows, bpm, origin, start)
    # Rows from a generator are converted as they are read, with the same outcome.
    given_rows = (row for row in rows) if streamed else rows
    got = outcome(lambda: velmora.SampledRecording(name, dims, given_rows, bpm, origin, start))
    if want == "TypeError":
        assert got[0] == "TypeError" and SIGNATURE in got[1]
        return
    if want != "ok":
        assert got == want
        return
    rec = got[1]
    assert (rec.name, rec.dimensions, rec.sample_count) == (
        as_bytes(name).decode(), [as_bytes(d).decode() for d in dims], len(rows))
    assert (bits(rec.bpm), bits(rec.beat_zero_seconds), rec.start_pip) == (bits(float(bpm)), bits(float(origin)),
                                                                            start)
    pip = start + probe
    assume(-(2**31) <= pip <= INT_MAX)
    if 0 <= probe < len(rows):
        assert list(map(bits, rec.sample(pip))) == [bits(float(v)) for v in rows[probe]]
    else:
        assert _outside(rec, pip)


def _outside(rec, pip):
    try:
        rec.sample(pip)
    except IndexError as e:
        return str(e) == "Pip outside non-looping recording"
    return False
