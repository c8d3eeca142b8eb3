/*
 * Tests the user-supplied side: SampledPattern, an owned table of offsets that repeats over its
 * length, and PatternLibrary, which takes a vector of such patterns and answers by name next to
 * the defaults. A move empties the source pattern, which can then neither be sampled nor put in a
 * library. info() hands out views into the pattern's strings, so some tests check whose storage a
 * view points to. Library construction reports faults in a fixed order, shown by inputs that have
 * more than one.
 */
#include <climits>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "bits.hpp"
#include "velmora/catalogue.hpp"
#include "velmora/pattern_info.hpp"
#include "velmora/pattern_library.hpp"
#include "velmora/sampled_pattern.hpp"

namespace {

using velmora::Offset3;
using velmora::PatternInfo;
using velmora::PatternLibrary;
using velmora::SampledPattern;

// ---- the native interface ---------------------------------------------------

static_assert(std::is_constructible_v<SampledPattern, std::string, std::string, std::vector<Offset3>>);
static_assert(!std::is_default_constructible_v<SampledPattern>);
static_assert(std::is_copy_constructible_v<SampledPattern> && std::is_copy_assignable_v<SampledPattern>);
// Vectors of patterns move their elements on growth instead of copying rows.
static_assert(std::is_nothrow_move_constructible_v<SampledPattern>);
static_assert(!std::is_polymorphic_v<SampledPattern>);
static_assert(std::is_same_v<decltype(std::declval<const SampledPattern&>().sample(0)), Offset3>);
// The struct comes back by value, but its strings are views into the pattern, as
// InfoViewsThePatternsOwnStrings checks.
static_assert(std::is_same_v<decltype(std::declval<const SampledPattern&>().info()), PatternInfo>);
static_assert(std::is_same_v<decltype(std::declval<const SampledPattern&>().name()), const std::string&>);
static_assert(
    std::is_same_v<decltype(std::declval<const SampledPattern&>().description()), const std::string&>);
static_assert(std::is_same_v<decltype(std::declval<const SampledPattern&>().period_pips()), int>);

static_assert(std::is_constructible_v<PatternLibrary, std::vector<SampledPattern>>);
static_assert(!std::is_polymorphic_v<PatternLibrary>);
static_assert(std::is_same_v<decltype(std::declval<const PatternLibrary&>().sample(std::string_view{}, 0)),
                             Offset3>);
// Returned by value, unlike velmora::catalogue(), which returns a reference to one shared vector.
static_assert(
    std::is_same_v<decltype(std::declval<const PatternLibrary&>().catalogue()), std::vector<PatternInfo>>);

// ---- helpers ----------------------------------------------------------------


// Three rows using x and y only, so dimensions is 2 (not the initial 1).
SampledPattern three_rows(std::string name = "trio") {
    // The z of -0.0 in row 1 does not count as a used axis, so dimensions stays 2, yet sample must
    // return it with its sign.
    return SampledPattern(std::move(name), "three rows",
                          {{0.25, -0.5, 0.0}, {-1.0, 1.0, -0.0}, {0.125, 0.0, 0.0}});
}

void expect_like_three_rows(const SampledPattern& p) {
    EXPECT_EQ(p.name(), "trio");
    EXPECT_EQ(p.description(), "three rows");
    EXPECT_EQ(p.period_pips(), 3);
    const PatternInfo info = p.info();
    EXPECT_EQ(info.name, "trio");
    EXPECT_EQ(info.description, "three rows");
    EXPECT_EQ(info.period_pips, 3);
    EXPECT_EQ(info.dimensions, 2);
    expect_offset(p.sample(0), 0.25, -0.5, 0.0);
    expect_offset(p.sample(1), -1.0, 1.0, -0.0);
    // -1 wraps to the last row, row 2.
    expect_offset(p.sample(-1), 0.125, 0.0, 0.0);
    expect_offset(p.sample(INT_MIN), -1.0, 1.0, -0.0);  // floored INT_MIN mod 3 is 1
}

// Describes the state a move leaves behind: empty strings and a period of 0. The accessors still
// work, while sampling throws for any pip tried because there is no row to wrap to.
void expect_moved_from(const SampledPattern& p) {
    EXPECT_TRUE(p.name().empty());
    EXPECT_TRUE(p.description().empty());
    EXPECT_EQ(p.period_pips(), 0);
    const PatternInfo info = p.info();
    EXPECT_TRUE(info.name.empty());
    EXPECT_TRUE(info.description.empty());
    EXPECT_EQ(info.period_pips, 0);
    EXPECT_EQ(info.dimensions, 2);  // kept from before the move
    for (const int pip : {0, 1, -1, INT_MAX}) {
        // The type must be exactly logic_error; out_of_range and invalid_argument derive from it
        // and would fail the check.
        expect_exact_throw<std::logic_error>([&] { (void)p.sample(pip); },
                                             "Cannot sample a moved-from pattern");
    }
}

// ---- SampledPattern -----------------------------------------------------------

TEST(SampledPattern, MoveConstructionLeavesAnEmptySource) {
    SampledPattern source = three_rows();
    const SampledPattern moved(std::move(source));
    expect_moved_from(source);
    expect_like_three_rows(moved);
}

TEST(SampledPattern, MoveAssignmentLeavesAnEmptySource) {
    SampledPattern source = three_rows();
    // The target starts with other strings, one row and a used z, so its dimensions differ from
    // the source's 2. A field that the assignment left behind would show up in
    // expect_like_three_rows.
    SampledPattern target("other", "with z", {{0.0, 0.0, 1.0}});
    target = std::move(source);
    expect_moved_from(source);
    expect_like_three_rows(target);
}

TEST(SampledPattern, CopiesAreIndependent) {
    SampledPattern original = three_rows();
    SampledPattern copy = original;
    // Moving from the copy empties it. If the two shared their rows or strings, original would
    // change as well.
    SampledPattern elsewhere(std::move(copy));
    expect_like_three_rows(original);
    expect_like_three_rows(elsewhere);
}

TEST(SampledPattern, InfoViewsThePatternsOwnStrings) {
    const SampledPattern p = three_rows();
    const PatternInfo info = p.info();
    // The addresses must be equal, not only the text, so an info is usable only while its pattern
    // lives and keeps its strings.
    EXPECT_EQ(info.name.data(), p.name().data());
    EXPECT_EQ(info.description.data(), p.description().data());
}

TEST(SampledPattern, LargestPatternKeepsItsPeriodInSixteenBits) {
    // 65535 is the largest period the constructor accepts and the largest unsigned 16-bit value.
    std::vector<Offset3> rows(65535);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // x = i / 65535 tells the rows apart and stays below 1. Only row 40000 uses z, so
        // dimensions comes out as 3 only if that row is taken into account.
        rows[i] = {static_cast<double>(i) / 65535.0, 0.0, i == 40000 ? -0.25 : 0.0};
    }
    const SampledPattern p("big", "", rows);
    EXPECT_EQ(p.period_pips(), 65535);
    EXPECT_EQ(p.info().period_pips, 65535);
    EXPECT_EQ(p.info().dimensions, 3);
    // 2^31 leaves 32768 when divided by 65535, so INT_MIN floors to 65535 - 32768 = 32767.
    // INT_MAX, one below 2^31, gives 32767 as well.
    expect_offset(p.sample(INT_MIN), 32767.0 / 65535.0, 0.0, 0.0);
    expect_offset(p.sample(INT_MAX), 32767.0 / 65535.0, 0.0, 0.0);
    // -25535 + 65535 = 40000, the row with the z value.
    expect_offset(p.sample(-25535), 40000.0 / 65535.0, 0.0, -0.25);
}

TEST(SampledPattern, ConstructorFailuresAreInvalidArgument) {
    expect_exact_throw<std::invalid_argument>([] { SampledPattern("", "", {{0.0, 0.0, 0.0}}); },
                                              "Invalid pattern name");
    // The two sizes just outside 1..65535 are tried: 0 here and 65536 next.
    expect_exact_throw<std::invalid_argument>([] { SampledPattern("p", "", {}); },
                                              "A pattern requires 1..65535 samples (one per pip)");
    expect_exact_throw<std::invalid_argument>(
        [] { SampledPattern("p", "", std::vector<Offset3>(65536, Offset3{})); },
        "A pattern requires 1..65535 samples (one per pip)");
    expect_exact_throw<std::invalid_argument>([] { SampledPattern("p", "", {{0.0, 0.0, 1.5}}); },
                                              "Pattern samples must be finite and within [-1, 1]");
}

// ---- PatternLibrary -------------------------------------------------------------

std::vector<SampledPattern> with_moved_from(std::vector<SampledPattern> before) {
    // keep takes the content and p is left empty. The function takes and returns the list by
    // value, so calls can be nested to append more than one such pattern.
    SampledPattern p = three_rows("gone");
    SampledPattern keep(std::move(p));
    before.push_back(std::move(p));  // moving a moved-from pattern keeps it empty
    return before;
}

TEST(PatternLibrary, RefusesMovedFromPatterns) {
    expect_exact_throw<std::invalid_argument>([] { PatternLibrary lib(with_moved_from({})); },
                                              "Empty/moved-from pattern");
    // The first entry is good and the second is not, so checking only the front of the list would
    // not be enough.
    expect_exact_throw<std::invalid_argument>(
        [] { PatternLibrary lib(with_moved_from({three_rows("first")})); }, "Empty/moved-from pattern");
}

TEST(PatternLibrary, MovedFromCheckPrecedesDuplicateCheck) {
    // Two moved-from patterns share the empty name; the first one is refused
    // as moved from before any name is looked at.
    expect_exact_throw<std::invalid_argument>(
        [] { PatternLibrary lib(with_moved_from(with_moved_from({}))); }, "Empty/moved-from pattern");
    // A duplicate earlier in the list still wins.
    expect_exact_throw<std::invalid_argument>(
        [] { PatternLibrary lib(with_moved_from({three_rows("a"), three_rows("a")})); },
        "Duplicate pattern name: a");
}

TEST(PatternLibrary, TooManyPrecedesMovedFrom) {
    // 1024 equal names plus one moved-from pattern make 1025 entries that break three rules at
    // once. The size is reported ahead of both the duplicates and the moved-from entry.
    std::vector<SampledPattern> many(1024, three_rows("same"));
    expect_exact_throw<std::invalid_argument>([&] { PatternLibrary lib(with_moved_from(many)); },
                                              "Too many patterns");
}

TEST(PatternLibrary, CatalogueEntriesOutliveTheInputVector) {
    // The input vector is gone once the lambda returns, so the names read later must live in the
    // library. Short strings are commonly stored inside the string object itself, so a view taken
    // before the patterns were moved would dangle.
    const PatternLibrary lib = [] {
        std::vector<SampledPattern> input;
        input.push_back(three_rows("first"));
        input.push_back(three_rows());
        return PatternLibrary(std::move(input));
    }();
    const std::vector<PatternInfo> entries = lib.catalogue();
    const std::vector<PatternInfo>& defaults = velmora::catalogue();
    ASSERT_EQ(entries.size(), defaults.size() + 2);
    // The defaults come first, in the same order, and view the same characters as
    // velmora::catalogue(). The user patterns follow in input order.
    for (std::size_t i = 0; i < defaults.size(); ++i) {
        EXPECT_EQ(entries[i].name.data(), defaults[i].name.data()) << i;
    }
    EXPECT_EQ(entries[defaults.size()].name, "first");
    EXPECT_EQ(entries.back().name, "trio");
    EXPECT_EQ(entries.back().description, "three rows");
    EXPECT_EQ(entries.back().period_pips, 3);
    EXPECT_EQ(entries.back().dimensions, 2);
    // Pip 4 wraps to row 1 of the three rows.
    expect_offset(lib.sample("trio", 4), -1.0, 1.0, -0.0);
}

TEST(PatternLibrary, FailuresAreInvalidArgument) {
    // bounce is a default name, so a user pattern may not take it.
    expect_exact_throw<std::invalid_argument>(
        [] { PatternLibrary lib({SampledPattern("bounce", "", {{0.0, 0.0, 0.0}})}); },
        "Cannot override default pattern: bounce");
    const PatternLibrary lib({three_rows()});
    // trio2 only extends a name in the library, so a lookup that matched on a prefix would fail
    // this test.
    expect_exact_throw<std::invalid_argument>([&] { (void)lib.sample("trio2", 0); },
                                              "Unknown velmora: trio2");
}

}  // namespace
