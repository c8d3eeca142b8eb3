/*
 * Tests the sampled packs from the bottom up: how a pip selects a table entry, what a record must
 * satisfy, and how a name leads to a record. The name index is a permutation of record positions
 * sorted by compare_names, and the lookup tests hold find_by_name to a logarithmic number of
 * comparisons. Dispatch by name and the catalogue, which puts the procedural entries ahead of the
 * records, are checked on top. The last test reads the process's memory map to confirm that the
 * tables are not writable.
 */
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <array>
#include <climits>
#include <cmath>
#include <set>
#include <string>
#include <type_traits>

#include "bits.hpp"
#include "table_entry.hpp"
#include "velmora/catalogue.hpp"
#include "velmora/packs.hpp"
#include "velmora/packs/expansion.hpp"
#include "velmora/packs/initial.hpp"

namespace {

using velmora::Offset3;

// A table whose entry i holds i in x, to read back which entry a pip selects.
template <int Period>
std::array<Offset3, Period> ramp() {
    std::array<Offset3, Period> t{};
    for (int i = 0; i < Period; ++i) {
        t[static_cast<std::size_t>(i)] = {static_cast<double>(i), 0.0, 0.0};
    }
    return t;
}

template <int Period>
int entry(int pip) {
    // One static table exists per Period and is built on the first call, so later lookups reuse
    // it. Small whole numbers are exact in a double, so the cast back to int gives the entry
    // number unchanged.
    static const auto table = ramp<Period>();
    return static_cast<int>(velmora::detail::table_entry<Period>(table.data(), pip).x);
}

TEST(Sampler, EntryIsTheFlooredRemainder) {
    EXPECT_EQ(entry<160>(0), 0);
    EXPECT_EQ(entry<160>(159), 159);
    EXPECT_EQ(entry<160>(160), 0);
    EXPECT_EQ(entry<160>(-1), 159);
    EXPECT_EQ(entry<160>(-160), 0);
    // 2^31 leaves 128 when divided by 160, so INT_MIN floors to 160 - 128 = 32 and INT_MAX, one
    // below 2^31, gives 127.
    EXPECT_EQ(entry<160>(INT_MIN), 32);
    EXPECT_EQ(entry<160>(INT_MAX), 127);
    EXPECT_EQ(entry<448>(INT_MIN), 320);
    EXPECT_EQ(entry<448>(INT_MAX), 127);
    EXPECT_EQ(entry<1024>(-1), 1023);
    // 1024 divides 2^31, so the lowest int lands on entry 0.
    EXPECT_EQ(entry<1024>(INT_MIN), 0);
    // Ties table_entry to wrap_pip, so the two ways of wrapping cannot drift apart at these
    // periods.
    for (int pip : {INT_MIN, -12345, -1, 0, 77, 99999, INT_MAX}) {
        EXPECT_EQ(entry<256>(pip), velmora::wrap_pip(pip, 256));
        EXPECT_EQ(entry<480>(pip), velmora::wrap_pip(pip, 480));
        EXPECT_EQ(entry<768>(pip), velmora::wrap_pip(pip, 768));
    }
}

TEST(Records, AreConstantAndFollowTheNameRules) {
    static_assert(std::is_same_v<velmora::Sampler, Offset3 (*)(int)>);
    static_assert(std::is_trivially_copyable_v<velmora::PatternRecord>);
    const auto records = velmora::pattern_records();
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.front().name, "lfo_breathe");
    std::set<std::string_view> names;
    for (const auto& r : records) {
        // insert reports false for a name already in the set, so a duplicate fails here and is
        // printed.
        EXPECT_TRUE(names.insert(r.name).second) << r.name;
        EXPECT_GE(r.name.size(), 8u);
        EXPECT_LE(r.name.size(), 32u);
        EXPECT_EQ(r.period_pips % 32, 0);
        EXPECT_GE(r.dimensions, 1);
        EXPECT_LE(r.dimensions, 3);
        // the sampler wraps: pip period is entry 0, pip -1 the last entry
        const Offset3 a = r.sampler(0), b = r.sampler(r.period_pips);
        const Offset3 c = r.sampler(-1), d = r.sampler(r.period_pips - 1);
        expect_offset(a, b.x, b.y, b.z);
        expect_offset(c, d.x, d.y, d.z);
    }
}

TEST(Samplers, AreExportedPerPackAndBehindTheirRecords) {
    expect_offset(velmora_initial::sample_lfo_breathe(64), 0.8, 0.0, 0.0);
    expect_offset(velmora_initial::sample_lfo_breathe(-64), -0.8, 0.0, 0.0);
    expect_offset(velmora_expansion::sample_path_rose_4(128), 0.0, -0.82, 0.0);
    // Comparing function addresses shows that the record holds the exported sampler itself, not
    // another function with equal results.
    EXPECT_EQ(velmora::find_by_name("lfo_breathe")->sampler, &velmora_initial::sample_lfo_breathe);
    EXPECT_EQ(velmora::find_by_name("path_rose_4")->sampler, &velmora_expansion::sample_path_rose_4);
}

TEST(NameIndex, IsAPermutationSortedByByteOrder) {
    const auto records = velmora::pattern_records();
    const auto index = velmora::name_index();
    ASSERT_EQ(index.size(), records.size());
    // Sorting a copy and finding 0, 1, 2, ... proves that each record position occurs exactly
    // once. This comes before the neighbour check because that loop uses the index values as
    // subscripts into records, and ASSERT ends the test at a bad one.
    std::vector<std::uint64_t> sorted(index.begin(), index.end());
    std::sort(sorted.begin(), sorted.end());
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        ASSERT_EQ(sorted[i], i);
    }
    for (std::size_t i = 1; i < index.size(); ++i) {
        // Strictly below zero, so two neighbours with equal names fail too.
        EXPECT_LT(velmora::compare_names(records[index[i - 1]].name, records[index[i]].name), 0);
    }
}

TEST(NameOrder, ComparesBytesUnsignedThenLength) {
    using velmora::compare_names;
    EXPECT_LT(compare_names("meter_2_3", "meter_2_3_2"), 0);
    EXPECT_LT(compare_names("meter_2_3_2", "meter_2_3_2_2"), 0);
    EXPECT_GT(compare_names("meter_2_3_2", "meter_2_3"), 0);
    EXPECT_EQ(compare_names("", ""), 0);
    EXPECT_LT(compare_names("", "a"), 0);
    EXPECT_LT(compare_names("z", "\xc3\xa4"), 0);  // 0x7a < 0xc3 as unsigned bytes
    // The explicit length keeps the NUL as a byte of the name. The second bytes decide, 0x00
    // against 0x01, so the longer name still sorts first.
    EXPECT_LT(compare_names(std::string_view("a\0b", 3), "a\x01"), 0);
}

TEST(FindByName, FindsEveryRecordWithinTheComparisonBound) {
    const auto records = velmora::pattern_records();
    // a lower bound over n names needs at most floor(log2 n) + 1 comparisons
    const auto bound = static_cast<std::size_t>(std::floor(std::log2(records.size()))) + 1;
    // For 1716 names log2 is about 10.7, so the bound is 10 + 1 = 11.
    EXPECT_LE(bound, 11u);  // 1716 names at most
    for (const auto& r : records) {
        std::size_t comparisons = 0;
        // The result must be the address of the record in the table; a pointer to an equal copy
        // would fail.
        EXPECT_EQ(velmora::find_by_name_counted(r.name, comparisons), &r);
        EXPECT_LE(comparisons, bound) << r.name;
        EXPECT_EQ(velmora::find_by_name(r.name), &r);
    }
}

TEST(FindByName, RefusesNearMisses) {
    // bounce is a catalogue name but not a record, so this lookup misses it. Other names differ
    // from a record by case, by a missing or extra character, or by a trailing NUL that the length
    // 12 makes part of the name.
    for (const std::string_view name :
         {std::string_view(""), std::string_view("bounce"), std::string_view("meter_2"),
          std::string_view("LFO_BREATHE"), std::string_view("lfo_breath"),
          std::string_view("lfo_breathe_"), std::string_view("lfo_breathe\0", 12),
          std::string_view("\xff\xff\xff")}) {
        std::size_t comparisons = 0;
        EXPECT_EQ(velmora::find_by_name_counted(name, comparisons), nullptr) << name;
        // A miss is held to the same limit as a hit.
        EXPECT_LE(comparisons, 11u);
    }
}

TEST(Dispatch, UnknownNameIsInvalidArgumentNamingIt) {
    try {
        velmora::sample("sw\xc3\xa4y", 0);
        FAIL() << "no exception";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Unknown velmora: sw\xc3\xa4y");
    }
    // Names are case-sensitive: bounce exists, Bounce does not.
    EXPECT_THROW(velmora::sample("Bounce", 0), std::invalid_argument);
}

TEST(Catalogue, IsBuiltOnceAndListsProceduralEntriesThenRecords) {
    const auto& a = velmora::catalogue();
    const auto& b = velmora::catalogue();
    EXPECT_EQ(&a, &b);
    const auto records = velmora::pattern_records();
    // Record i sits at catalogue position 15 + i, after the 15 procedural entries. ASSERT stops
    // the test on a wrong size, before the loop could subscript past the end.
    ASSERT_EQ(a.size(), 15 + records.size());
    EXPECT_EQ(a[0].name, "bounce");
    EXPECT_EQ(a[14].name, "five_stroke_roll");
    for (std::size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(a[15 + i].name.data(), records[i].name.data());  // views, not copies
        EXPECT_EQ(a[15 + i].period_pips, records[i].period_pips);
    }
}

}  // namespace

namespace {

// Permissions of the mapping that holds `p`, from /proc/self/maps ("r--p").
std::string mapping_permissions(const void* p) {
    const auto addr = reinterpret_cast<std::uintptr_t>(p);
    std::FILE* maps = std::fopen("/proc/self/maps", "r");
    if (maps == nullptr) {
        return "";
    }
    char line[512];
    std::string perms;
    while (std::fgets(line, sizeof line, maps) != nullptr) {
        unsigned long lo = 0, hi = 0;
        // Four permission characters plus the terminating NUL, matching the %4s below.
        char mode[5] = {};
        // A mapping covers [lo, hi), so an address equal to hi is not part of it.
        if (std::sscanf(line, "%lx-%lx %4s", &lo, &hi, mode) == 3 && lo <= addr && addr < hi) {
            perms = mode;
            break;
        }
    }
    std::fclose(maps);
    return perms;
}

TEST(Records, LiveInReadOnlyMemory) {
    const std::string records = mapping_permissions(velmora::pattern_records().data());
    const std::string index = mapping_permissions(velmora::name_index().data());
    const std::string text = mapping_permissions(velmora::pattern_records()[0].description.data());
    // An empty string means that the map could not be opened or that no range matched. The skip
    // has to come before the subscripts below, which need at least two characters.
    if (records.empty()) {
        GTEST_SKIP() << "no /proc/self/maps";
    }
    // Position 1 is the write flag: r--p passes, rw-p fails.
    EXPECT_EQ(records[1], '-') << records;
    EXPECT_EQ(index[1], '-') << index;
    EXPECT_EQ(text[1], '-') << text;
}

}  // namespace
