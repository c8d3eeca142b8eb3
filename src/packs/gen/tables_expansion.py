"""Table designs of the pack expansion."""

from __future__ import annotations

import math

from blocks import TAU, sample_curve

TABLES = {}


def path_rose_4(row):
    # closed formula: r = 0.82 cos(2 theta), theta = 2 pi p / 512
    def at(p):
        t = TAU * p / 512
        r = 0.82 * math.cos(2 * t)
        return (r * math.cos(t), r * math.sin(t), 0.0)
    return sample_curve(row.period, at)


TABLES["path_rose_4"] = path_rose_4
