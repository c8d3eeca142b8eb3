"""One catalogue row of a sampled pattern."""

from __future__ import annotations

from dataclasses import dataclass
from typing import Union

# A peak is either the exact largest |component| of the table, or an
# inclusive (low, high) range it must fall in.
Peak = Union[float, tuple[float, float]]


@dataclass(frozen=True)
class Row:
    pack: str
    name: str
    description: str
    period: int
    dims: int
    peak: Peak
    # True where only y (and possibly z) moves: x stays zero throughout.
    x_zero: bool = False
