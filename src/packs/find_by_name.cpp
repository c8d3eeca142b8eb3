// Lookup of a pack record by name: a lower bound over the sorted name index,
// then one equality test. At most ceil(log2(n + 1)) comparisons for n names.
#include <algorithm>
#include <cstring>

#include "velmora/packs.hpp"

namespace velmora {

int compare_names(std::string_view a, std::string_view b) noexcept {
    const std::size_t n = std::min(a.size(), b.size());
    if (n != 0) {
        // memcmp compares as unsigned bytes
        if (const int c = std::memcmp(a.data(), b.data(), n); c != 0) {
            return c;
        }
    }
    if (a.size() == b.size()) {
        return 0;
    }
    return a.size() < b.size() ? -1 : 1;
}

namespace {

template <bool Count>
const PatternRecord* find(std::string_view name, std::size_t* comparisons) noexcept {
    const auto records = pattern_records();
    const auto index = name_index();
    const std::uint64_t* first = index.data();
    std::size_t count = index.size();
    while (count > 0) {
        const std::size_t half = count / 2;
        const std::uint64_t* mid = first + half;
        if constexpr (Count) {
            ++*comparisons;
        }
        if (compare_names(records[*mid].name, name) < 0) {
            first = mid + 1;
            count -= half + 1;
        } else {
            count = half;
        }
    }
    if (first == index.data() + index.size()) {
        return nullptr;
    }
    const PatternRecord& candidate = records[*first];
    return candidate.name == name ? &candidate : nullptr;
}

}  // namespace

const PatternRecord* find_by_name(std::string_view name) noexcept {
    return find<false>(name, nullptr);
}

const PatternRecord* find_by_name_counted(std::string_view name,
                                          std::size_t& comparisons) noexcept {
    return find<true>(name, &comparisons);
}

}  // namespace velmora
