/*
 * Tests SampledRecording, which maps consecutive pips from a start pip to rows of axis values and
 * does not wrap. Recordings are built in two ways, from a whole vector of rows or from a RowReader
 * filled row by row and then moved in, and both must fail with the same exception type and
 * message. A reader accepts rows of the wrong width and leaves their refusal to the constructor.
 * The remaining tests read values back bit for bit and probe the ends of the int and double
 * ranges.
 */
#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "bits.hpp"
#include "velmora/sampled_recording.hpp"

namespace {

using velmora::SampledRecording;
using Rows = std::vector<std::vector<double>>;

// ---- the native interface ---------------------------------------------------

static_assert(std::is_constructible_v<SampledRecording, std::string, std::vector<std::string>,
                                      const Rows&, double, double, int>);
static_assert(!std::is_default_constructible_v<SampledRecording>);
static_assert(!std::is_polymorphic_v<SampledRecording>);

using Rec = const SampledRecording&;

// Rec is a const reference, so these lines also require that the accessors can be called on a
// const recording.
static_assert(std::is_same_v<decltype(std::declval<Rec>().name()), const std::string&>);
static_assert(std::is_same_v<decltype(std::declval<Rec>().dimensions()), const std::vector<std::string>&>);
static_assert(std::is_same_v<decltype(std::declval<Rec>().sample_count()), int>);
static_assert(std::is_same_v<decltype(std::declval<Rec>().bpm()), double>);
static_assert(std::is_same_v<decltype(std::declval<Rec>().beat_zero_seconds()), double>);
static_assert(std::is_same_v<decltype(std::declval<Rec>().start_pip()), int>);
// sample returns a vector of its own, so the caller's values do not depend on the recording's
// lifetime.
static_assert(std::is_same_v<decltype(std::declval<Rec>().sample(0)), std::vector<double>>);

// ---- helpers ----------------------------------------------------------------


SampledRecording make(std::vector<std::string> axes, const Rows& rows, double bpm = 120.0,
                      double beat_zero = 0.0, int start = 0, std::string name = "rec") {
    return SampledRecording(std::move(name), std::move(axes), rows, bpm, beat_zero, start);
}

// The same recording with its rows fed one at a time through a RowReader
// that grows as it goes.
SampledRecording read(std::vector<std::string> axes, const Rows& rows, double bpm = 120.0,
                      double beat_zero = 0.0, int start = 0, std::string name = "rec") {
    // The reader needs the row width and the row limit up front. axes.size() is read here, before
    // axes is moved from in the return statement.
    SampledRecording::RowReader reader(axes.size(), rows.size());
    for (const std::vector<double>& row : rows) {
        // A row of the wrong width must not throw here: the case with two equal axes and a
        // one-value row expects "Duplicate axis", which the reader cannot report because it knows
        // only the number of axes.
        reader.add(row);
    }
    return SampledRecording(std::move(name), std::move(axes), std::move(reader), bpm, beat_zero, start);
}

using Maker = SampledRecording (*)(std::vector<std::string>, const Rows&, double, double, int, std::string);

// ---- exception types ----------------------------------------------------------

struct Failure {
    const char* label;
    // Builds the faulty recording when called, so that the exception appears inside
    // expect_exact_throw and not while the table is being filled.
    std::function<void()> build;
    const char* message;
};

TEST(SampledRecording, EveryConstructorFailureIsExactlyInvalidArgument) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The cases run through both makers. A function pointer carries no default arguments, so they
    // spell out all six.
    for (const Maker m : {&make, &read}) {
        SCOPED_TRACE(m == &make ? "rows" : "row reader");
        // The cases also fix the order of the checks: repeated axes are reported before row
        // widths, and among rows the first bad one decides. With {0.5}, {1.5}, {0.0, 0.0} the
        // value 1.5 in row 1 is met before the wide row 2. At 1e-308 BPM a beat of 60 / bpm
        // seconds would be 6e309, above the largest double. One row starting at INT_MAX is refused
        // because the pip after it does not fit in an int.
        const Failure cases[] = {
            {"name", [m] { m({"x"}, {{0.0}}, 120.0, 0.0, 0, "Rec"); }, "Invalid identifier"},
            {"bpm", [m] { m({"x"}, {{0.0}}, 0.0, 0.0, 0, "rec"); },
             "A finite positive BPM and beat origin are required"},
            {"beat length", [m] { m({"x"}, {{0.0}}, 1e-308, 0.0, 0, "rec"); },
             "A finite positive BPM and beat origin are required"},
            {"origin", [m, nan] { m({"x"}, {{0.0}}, 120.0, nan, 0, "rec"); },
             "A finite positive BPM and beat origin are required"},
            {"no axes", [m] { m({}, {{0.0}}, 120.0, 0.0, 0, "rec"); },
             "Empty recording or recording resource limit exceeded"},
            {"no rows", [m] { m({"x"}, {}, 120.0, 0.0, 0, "rec"); },
             "Empty recording or recording resource limit exceeded"},
            {"end pip", [m] { m({"x"}, {{0.0}}, 120.0, 0.0, INT_MAX, "rec"); },
             "Empty recording or recording resource limit exceeded"},
            {"axis name", [m] { m({"x", "Y"}, {{0.0, 0.0}}, 120.0, 0.0, 0, "rec"); }, "Invalid identifier"},
            {"axis twice", [m] { m({"x", "x"}, {{0.0, 0.0}}, 120.0, 0.0, 0, "rec"); }, "Duplicate axis"},
            {"axis before rows", [m] { m({"x", "x"}, {{0.0}}, 120.0, 0.0, 0, "rec"); }, "Duplicate axis"},
            {"ragged", [m] { m({"x"}, {{0.0}, {}}, 120.0, 0.0, 0, "rec"); }, "Ragged recording"},
            {"value", [m, nan] { m({"x"}, {{0.0}, {nan}}, 120.0, 0.0, 0, "rec"); }, "Invalid sample"},
            {"value before ragged", [m] { m({"x"}, {{0.5}, {1.5}, {0.0, 0.0}}, 120.0, 0.0, 0, "rec"); },
             "Invalid sample"},
            {"ragged before value", [m, nan] { m({"x"}, {{0.5}, {}, {nan}}, 120.0, 0.0, 0, "rec"); },
             "Ragged recording"},
        };
        for (const Failure& c : cases) {
            SCOPED_TRACE(c.label);
            expect_exact_throw<std::invalid_argument>(c.build, c.message);
        }
    }
}

TEST(SampledRecording, RowReaderKeepsEveryRowAcrossItsGrowth) {
    // 1000 rows of 3 axes: the array doubles from 16 values and ends at the cap.
    Rows rows;
    for (int i = 0; i < 1000; ++i) {
        // Values stay within [-1, 1], and the three columns follow different sequences so that a
        // swapped or shifted value shows.
        rows.push_back({i / 1000.0, -i / 1000.0, (i % 7) / 7.0});
    }
    // Starting at -500 places row i at pip i - 500, so the pips run from -500 to 499.
    const SampledRecording r = read({"a", "b", "c"}, rows, 120.0, 0.0, -500);
    ASSERT_EQ(r.sample_count(), 1000);
    for (int i = 0; i < 1000; ++i) {
        const std::vector<double> got = r.sample(i - 500);
        for (std::size_t a = 0; a < 3; ++a) {
            EXPECT_SAME_BITS(got[a], rows[i][a]);
        }
    }
}

TEST(SampledRecording, RowReaderRefusesRowsPastItsLimit) {
    SampledRecording::RowReader reader(2, 3);
    const std::vector<double> row{0.25, -0.25};
    reader.add(row);
    // A ragged row takes up one of the three places, as the row count below shows.
    reader.add_ragged();
    reader.add(row);
    EXPECT_EQ(reader.rows(), 3u);
    EXPECT_THROW(reader.add(row), std::length_error);
    EXPECT_THROW(reader.add_ragged(), std::length_error);
    // One ragged row spoils the recording even with good rows on both sides. The axis counts match
    // here, so they are not the cause.
    expect_exact_throw<std::invalid_argument>(
        [&] { SampledRecording("rec", {"x", "y"}, std::move(reader), 120.0, 0.0, 0); }, "Ragged recording");
}

TEST(SampledRecording, RowReaderForOtherAxesHoldsOnlyRaggedRows) {
    SampledRecording::RowReader reader(1, 4);
    // The row is well formed for this one-axis reader but too narrow for the two axes below, so
    // the constructor treats it as ragged.
    reader.add(std::vector<double>{0.5});
    expect_exact_throw<std::invalid_argument>(
        [&] { SampledRecording("rec", {"x", "y"}, std::move(reader), 120.0, 0.0, 0); }, "Ragged recording");
}

TEST(SampledRecording, PipOutsideIsExactlyOutOfRange) {
    const SampledRecording r = make({"x", "y"}, {{0.1, -0.1}, {0.2, -0.2}}, 120.0, 0.0, -5);
    // Two rows from pip -5 cover -5 and -4. The pips tried are the neighbours on either side and
    // both ends of the int range, where INT_MAX - (-5) would overflow an int.
    for (const int pip : {-6, -3, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(pip);
        expect_exact_throw<std::out_of_range>([&] { (void)r.sample(pip); },
                                              "Pip outside non-looping recording");
    }
}

// ---- reading back ---------------------------------------------------------------

TEST(SampledRecording, RowsComeBackBitForBitInAxisOrder) {
    // The sign of -0.0 and the smallest subnormals, 5e-324 and -5e-324, would be lost by rounding
    // or flushing to zero. The axis names below are out of alphabetical order to show that they
    // are not sorted.
    const Rows rows = {{1.0, -0.0, 5e-324}, {-1.0, 0.5, -5e-324}};
    const SampledRecording r = make({"c", "a", "b"}, rows, 93.0, -12.5, INT_MIN);
    EXPECT_EQ(r.sample_count(), 2);
    EXPECT_EQ(r.dimensions(), (std::vector<std::string>{"c", "a", "b"}));
    for (int i = 0; i < 2; ++i) {
        const std::vector<double> got = r.sample(INT_MIN + i);
        ASSERT_EQ(got.size(), 3u);
        for (std::size_t a = 0; a < 3; ++a) {
            EXPECT_SAME_BITS(got[a], rows[i][a]);
        }
    }
}

TEST(SampledRecording, LastPipBeforeIntMax) {
    // Three rows from INT_MAX - 3 end at INT_MAX - 1, which leaves INT_MAX as the first pip past
    // the end.
    const SampledRecording r = make({"x"}, {{0.1}, {0.2}, {0.3}}, 120.0, 0.0, INT_MAX - 3);
    EXPECT_SAME_BITS(r.sample(INT_MAX - 1)[0], 0.3);
    expect_exact_throw<std::out_of_range>([&] { (void)r.sample(INT_MAX); },
                                          "Pip outside non-looping recording");
}

TEST(SampledRecording, SmallestAcceptedTempo) {
    // 60 divided by this value is about 1.7977e308, just within the range of a double. nextafter
    // below gives the next double towards zero, so acceptance and refusal are tested on adjacent
    // values.
    const double smallest = 3.3376107877608025e-307;
    EXPECT_EQ(make({"x"}, {{0.0}}, smallest).bpm(), smallest);
    expect_exact_throw<std::invalid_argument>(
        [&] { make({"x"}, {{0.0}}, std::nextafter(smallest, 0.0)); },
        "A finite positive BPM and beat origin are required");
}

TEST(SampledRecording, MovedFromRecordingHoldsNoRows) {
    SampledRecording source = make({"x", "y"}, {{0.1, 0.2}, {0.3, 0.4}}, 120.0, 0.0, 7);
    const SampledRecording moved(std::move(source));
    EXPECT_EQ(moved.sample_count(), 2);
    EXPECT_SAME_BITS(moved.sample(8)[1], 0.4);
    // The source keeps no rows after the move, so pip 7, formerly its first row, is now outside
    // it.
    EXPECT_EQ(source.sample_count(), 0);
    expect_exact_throw<std::out_of_range>([&] { (void)source.sample(7); },
                                          "Pip outside non-looping recording");
}

}  // namespace
