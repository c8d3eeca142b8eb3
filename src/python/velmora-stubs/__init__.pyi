"""Integer-pip rhythmic position functions"""

from collections.abc import Sequence
from typing import Final, Never, SupportsFloat, SupportsIndex, SupportsInt, TypedDict, final, type_check_only

PIPS_PER_BEAT: Final[int]
"""Pips per beat: 64."""

@type_check_only
class CatalogueRow(TypedDict):
    """One catalogue row: keys in this order."""

    name: str
    description: str
    period_pips: int
    dimensions: int

# Arguments the module converts as pybind11 does: a pip given to a module
# function may be anything with __int__ or __index__; the sample methods of
# the classes take only an int (or an object with __index__).
_Int = SupportsInt | SupportsIndex
_Float = SupportsFloat | SupportsIndex
# A row of three numbers (x, y, z), each finite and within [-1, 1].
_Row = Sequence[_Float]

@final
class SampledRecording:
    """A non-looping recording, one row per pip from `start_pip`, one value per
    named axis. Holds at most 8,388,608 values (axes x rows)."""

    def __init__(
        self,
        name: str,
        dimensions: Sequence[str],
        samples: Sequence[Sequence[_Float]],
        bpm: _Float,
        beat_zero_seconds: _Float = 0.0,
        start_pip: _Int = 0,
    ) -> None:
        """Checks, in this order, raising ValueError: the name ("Invalid
        identifier"), `bpm` and `beat_zero_seconds` ("A finite positive BPM and
        beat origin are required"), the sizes ("Empty recording or recording
        resource limit exceeded": no axes, no rows, more than 2^23 values, or
        `start_pip` + rows beyond 2^31 - 1), each axis name ("Invalid
        identifier", "Duplicate axis"), then each row ("Ragged recording") and
        value ("Invalid sample": NaN, infinite or outside [-1, 1]). Names are
        1 to 128 of a-z, 0-9 and _, starting with a letter. `dimensions` and
        `samples` are sequences (not str or bytes) or generators, map or zip
        objects, read once, in order."""
    @property
    def name(self) -> str:
        """The recording's name."""
    @property
    def dimensions(self) -> list[str]:
        """A new list of the axis names, in order."""
    @property
    def sample_count(self) -> int:
        """The number of rows."""
    @property
    def bpm(self) -> float:
        """The tempo given, in beats per minute; kept, not used for lookup."""
    @property
    def beat_zero_seconds(self) -> float:
        """The time of beat zero given, in seconds; kept, not used for lookup."""
    @property
    def start_pip(self) -> int:
        """The pip of the first row."""
    def sample(self, pip: SupportsIndex) -> list[float]:
        """A new list of the row at `pip`, one value per axis; IndexError
        "Pip outside non-looping recording" outside [start_pip,
        start_pip + sample_count). Takes only an int or an object with
        __index__."""

@final
class Offset3:
    """An offset at one pip: read-only `x`, `y`, `z`, each in [-1, 1], and
    `as_tuple()`; made only by the module, never by callers."""

    # Calling the class raises TypeError: it has no constructor.
    def __init__(self, *args: Never, **kwargs: Never) -> None:
        """Not constructible from Python: raises TypeError."""

    @property
    def x(self) -> float:
        """Lateral offset, left to right."""
    @property
    def y(self) -> float:
        """Vertical offset, down to up."""
    @property
    def z(self) -> float:
        """Depth offset, away from and towards the viewer."""
    def as_tuple(self) -> tuple[float, float, float]:
        """The offset as (x, y, z)."""

@final
class SampledPattern:
    """A user loop, one (x, y, z) row per pip; its period is the number of rows."""

    def __init__(self, name: str, description: str | bytes, samples: Sequence[_Row]) -> None:
        """Raises ValueError for a name that is not 1 to 128 of a-z, 0-9 and _
        starting with a letter ("Invalid pattern name"), a description that is
        not valid UTF-8 ("Pattern description must be valid UTF-8"), no rows or
        more than 65,535 ("A pattern requires 1..65535 samples (one per pip)")
        and values that are not finite or outside [-1, 1] ("Pattern samples
        must be finite and within [-1, 1]"). Each row must yield exactly three
        numbers."""
    @property
    def name(self) -> str:
        """The pattern's name."""
    @property
    def description(self) -> str:
        """The pattern's description."""
    @property
    def period_pips(self) -> int:
        """The loop's length in pips: its number of rows."""
    def sample(self, pip_count: SupportsIndex) -> Offset3:
        """The row at `pip_count` wrapped into the period, negative pips
        included. Takes only an int or an object with __index__."""

@final
class PatternLibrary:
    """Up to 1024 user patterns (2^20 rows in all) over the built-ins, which
    it never changes: a pattern under a built-in name is refused unless it
    repeats that pattern exactly."""

    def __init__(self, patterns: Sequence[SampledPattern] = []) -> None:
        """Raises ValueError for more than 1024 patterns ("Too many
        patterns"), two of one name ("Duplicate pattern name: <name>"), more
        than 2^20 rows in all ("Pattern pack is too large") and a pattern that
        differs from the built-in of its name ("Cannot override default
        pattern: <name>")."""
    def sample(self, name: str, pip_count: SupportsIndex) -> Offset3:
        """Its own pattern of that name, else the built-in; ValueError
        "Unknown velmora: <name>" otherwise. Takes only an int pip (or an
        object with __index__)."""
    def catalogue(self) -> list[CatalogueRow]:
        """A new list of the built-in rows, then one for each of its own
        patterns, in the order given."""

def sample(name: str, pip_count: _Int) -> Offset3:
    """Any built-in pattern by name, at a pip; ValueError "Unknown velmora:
    <name>" otherwise."""

def catalogue() -> list[CatalogueRow]:
    """A new list of dicts {"name", "description", "period_pips",
    "dimensions"}, one per built-in pattern; `dimensions` is the highest axis
    in use (1 x only, 2 x and y, 3 x, y and z)."""

# The fifteen procedural patterns: pip -> offset, positional only.
def bounce(arg0: _Int, /) -> Offset3:
    """One-beat vertical bounce: 64 pips, x only."""

def sway(arg0: _Int, /) -> Offset3:
    """Two-beat side-to-side sway: 128 pips, x only."""

def circle(arg0: _Int, /) -> Offset3:
    """One-beat circular orbit: 64 pips, x and y."""

def figure_eight(arg0: _Int, /) -> Offset3:
    """Two-beat figure eight: 128 pips, x and y."""

def step_touch(arg0: _Int, /) -> Offset3:
    """Two-beat side step with a small lift: 128 pips, x and y."""

def box_step(arg0: _Int, /) -> Offset3:
    """Four-beat softened square path: 256 pips, x and y."""

def helix(arg0: _Int, /) -> Offset3:
    """Four-beat double-turn helix: 256 pips, x, y and z."""

def clay_background(arg0: _Int, /) -> Offset3:
    """Clay/Stars four-beat accented background drift: 256 pips, x and y."""

def single_stroke_roll(arg0: _Int, /) -> Offset3:
    """Alternating R/L strokes with smooth attack and decay: 64 pips, x and y."""

def double_stroke_roll(arg0: _Int, /) -> Offset3:
    """RRLL strokes with a softer second motion: 64 pips, x and y."""

def multiple_bounce_roll(arg0: _Int, /) -> Offset3:
    """Decaying same-hand bounce clusters: 64 pips, x and y."""

def single_paradiddle(arg0: _Int, /) -> Offset3:
    """RLRR LRLL with accented lead strokes: 128 pips, x and y."""

def flam(arg0: _Int, /) -> Offset3:
    """Grace motion flowing into an opposite-hand primary motion: 64 pips, x and y."""

def drag(arg0: _Int, /) -> Offset3:
    """Two grace motions flowing into an opposite-hand primary motion: 64 pips, x and y."""

def five_stroke_roll(arg0: _Int, /) -> Offset3:
    """Two diddles resolving to an accented fifth motion: 128 pips, x and y."""
