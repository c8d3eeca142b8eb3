// Pip timebase and the offset value type shared by every pattern.
#pragma once

namespace velmora {

// Pips per beat: time is an integer count of 1/64 beats.
inline constexpr int PIPS_PER_BEAT = 64;

// Displacement along three axes; every producer keeps each component in [-1, 1].
struct Offset3 {
    double x;
    double y;
    double z;
};

// Floored remainder of pip by period: the unique value in [0, period) that
// differs from pip by a multiple of period. Returns 0 for a period below 1.
// Never overflows: a period of at least 1 cannot make the division trap.
constexpr int wrap_pip(int pip, int period) noexcept {
    if (period < 1) {
        return 0;
    }
    int r = pip % period;
    if (r < 0) {
        r += period;
    }
    return r;
}

}  // namespace velmora
