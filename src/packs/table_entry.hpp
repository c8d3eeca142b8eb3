// Entry of a sampled table at any pip: the floored remainder of the pip by the
// period, as a mask for the power-of-two periods.
#pragma once

#include "velmora/offset3.hpp"

namespace velmora::detail {

template <int Period>
inline Offset3 table_entry(const Offset3* table, int pip) noexcept {
    static_assert(Period > 0 && Period % 32 == 0);
    if constexpr ((Period & (Period - 1)) == 0) {
        return table[static_cast<unsigned>(pip) & static_cast<unsigned>(Period - 1)];
    } else {
        int i = pip % Period;
        if (i < 0) {
            i += Period;
        }
        return table[i];
    }
}

}  // namespace velmora::detail
