// The identifier rule shared by pattern, recording and axis names.
#pragma once

#include <string_view>

namespace velmora::detail {

// 1 to 128 bytes; first byte a-z; every byte a-z, 0-9 or _.
constexpr bool is_identifier(std::string_view s) noexcept {
    if (s.empty() || s.size() > 128 || s[0] < 'a' || s[0] > 'z') {
        return false;
    }
    for (const char c : s) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok) {
            return false;
        }
    }
    return true;
}

}  // namespace velmora::detail
