// Strict UTF-8, as Python's decoder reads it: no overlong forms, no
// surrogates (U+D800..U+DFFF), nothing above U+10FFFF, no cut-off sequence.
#pragma once

#include <cstddef>
#include <string_view>

namespace velmora::detail {

constexpr bool is_utf8(std::string_view s) noexcept {
    const std::size_t n = s.size();
    std::size_t i = 0;
    while (i < n) {
        const auto b0 = static_cast<unsigned char>(s[i]);
        if (b0 < 0x80) {
            ++i;
            continue;
        }
        // Length of the sequence and the allowed range of its second byte,
        // which is where overlong forms, surrogates and values above
        // U+10FFFF show; later bytes are plain continuation bytes.
        std::size_t len = 0;
        unsigned char lo = 0x80;
        unsigned char hi = 0xBF;
        if (b0 >= 0xC2 && b0 <= 0xDF) {
            len = 2;
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            len = 3;
            lo = b0 == 0xE0 ? 0xA0 : 0x80;
            hi = b0 == 0xED ? 0x9F : 0xBF;
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            len = 4;
            lo = b0 == 0xF0 ? 0x90 : 0x80;
            hi = b0 == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;  // a continuation byte, C0/C1 or F5..FF
        }
        if (n - i < len) {
            return false;
        }
        const auto b1 = static_cast<unsigned char>(s[i + 1]);
        if (b1 < lo || b1 > hi) {
            return false;
        }
        for (std::size_t k = 2; k < len; ++k) {
            const auto b = static_cast<unsigned char>(s[i + k]);
            if (b < 0x80 || b > 0xBF) {
                return false;
            }
        }
        i += len;
    }
    return true;
}

}  // namespace velmora::detail
