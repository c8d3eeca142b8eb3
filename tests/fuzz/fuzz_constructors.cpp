// Arbitrary bytes as names, descriptions, rows and pips for SampledPattern,
// PatternLibrary, SampledRecording and the built-in name dispatch. Each call
// either succeeds with the class's invariants or throws std::invalid_argument
// with one of its documented messages; anything else aborts the run.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/identifier.hpp"
#include "user/utf8.hpp"
#include "velmora/catalogue.hpp"
#include "velmora/pattern_library.hpp"
#include "velmora/sampled_pattern.hpp"
#include "velmora/sampled_recording.hpp"

namespace {

using velmora::Offset3;

// The length is passed to the format because a string_view need not end in a NUL. abort() makes
// libFuzzer report the current input as a crash.
[[noreturn]] void fail(const char* what, std::string_view detail = {}) {
    std::fprintf(stderr, "invariant broken: %s %.*s\n", what, static_cast<int>(detail.size()),
                 detail.data());
    std::abort();
}

void check(bool ok, const char* what) {
    if (!ok) {
        fail(what);
    }
}

bool starts_with(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

// Runs `f`; a std::invalid_argument must carry one of `messages` (an entry
// ending in ": " matches as a prefix). Returns whether `f` succeeded.
template <typename F>
bool refused_as_documented(F&& f, std::initializer_list<std::string_view> messages) {
    // Only std::invalid_argument is caught. Another exception type passes through, and unless a
    // caller handles it, it ends the run, which is how an undocumented type is noticed.
    try {
        f();
        return true;
    } catch (const std::invalid_argument& e) {
        const std::string_view what = e.what();
        for (std::string_view m : messages) {
            // A fixed message has to match in full. An entry such as "Duplicate pattern name: "
            // matches by its start, since the name that follows varies.
            if (what == m || (m.ends_with(": ") && starts_with(what, m))) {
                return false;
            }
        }
        fail("undocumented message:", what);
    }
}

bool in_unit(double v) { return std::isfinite(v) && std::fabs(v) <= 1.0; }

// A reference decoder for the UTF-8 rule: decode each code point, then judge it.
bool reference_utf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The high bits of the lead byte give the length: 0xE2 >> 4 is 14, so 3 bytes. A
        // continuation byte or one from 0xF8 up matches no case and gets 0.
        std::size_t len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > s.size()) {
            return false;
        }
        // Keeps the lead byte's payload bits; each continuation byte then adds six. E2 82 AC goes
        // 0x2, 0x82, 0x20AC.
        std::uint32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
        for (std::size_t k = 1; k < len; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            if ((c >> 6) != 2) {
                return false;
            }
            cp = (cp << 6) | (c & 0x3F);
        }
        // The smallest code point that needs each length, indexed by length. C0 80 decodes to 0
        // with length 2, which is below 0x80 and so overlong. is_utf8 bounds the second byte
        // instead, so the two reach their answers by different routes.
        const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < least[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            return false;
        }
        i += len;
    }
    return true;
}

std::string bytes(FuzzedDataProvider& in, std::size_t most) { return in.ConsumeRandomLengthString(most); }

// Names that pass the rule, built-in names (sometimes cut short), or raw bytes.
std::string name(FuzzedDataProvider& in) {
    // Both 2 and 3 fall through to the built name below, so half of the choices give one that
    // passes the rule and gets past the name check.
    switch (in.ConsumeIntegralInRange(0, 3)) {
        case 0: return bytes(in, 140);
        case 1: {
            const auto& all = velmora::catalogue();
            std::string s(all[in.ConsumeIntegralInRange<std::size_t>(0, all.size() - 1)].name);
            // The cut may leave anything from an empty string to the whole name.
            return in.ConsumeBool() ? s : s.substr(0, in.ConsumeIntegralInRange<std::size_t>(0, s.size()));
        }
        default: break;
    }
    std::string s(1, static_cast<char>('a' + in.ConsumeIntegralInRange(0, 25)));
    const std::string tail = bytes(in, 12);
    for (char c : tail) {
        const char* alphabet = "abcdefghijklmnopqrstuvwxyz0123456789_";
        // The alphabet has 26 letters, 10 digits and the underscore, 37 in all. The unsigned cast
        // keeps bytes above 127 from giving a negative index.
        s += alphabet[static_cast<unsigned char>(c) % 37];
    }
    return s;
}

double value(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange(0, 3)) {
        case 0: return in.ConsumeFloatingPoint<double>();  // anything, NaN and the infinities included
        case 1: return in.ConsumeFloatingPointInRange(-1.0, 1.0);
        // The doubles next to the bounds. Only 1.0 stepped towards 2.0 falls outside the range;
        // -1.0 moves inwards with either target.
        case 2: return std::nextafter(in.ConsumeBool() ? 1.0 : -1.0, in.ConsumeBool() ? 0.0 : 2.0);
        // Both zeros matter: they compare equal, so neither may raise the dimension count, yet
        // their bits differ and must survive storage.
        default: return in.ConsumeBool() ? -0.0 : 0.0;
    }
}

void check_offset(const Offset3& o) {
    check(in_unit(o.x) && in_unit(o.y) && in_unit(o.z), "offset outside [-1, 1]");
}

std::vector<Offset3> rows(FuzzedDataProvider& in, std::size_t most) {
    std::vector<Offset3> out(in.ConsumeIntegralInRange<std::size_t>(0, most));
    for (Offset3& r : out) {
        // A braced list is evaluated left to right, so the same input bytes give the same x, y and
        // z.
        r = {value(in), value(in), value(in)};
    }
    return out;
}

void fuzz_pattern(FuzzedDataProvider& in) {
    const std::string n = name(in);
    const std::string d = bytes(in, 64);
    const std::vector<Offset3> r = rows(in, 70);
    const int pip = in.ConsumeIntegral<int>();
    bool values_ok = true;
    for (const Offset3& o : r) {
        values_ok = values_ok && in_unit(o.x) && in_unit(o.y) && in_unit(o.z);
    }
    // Worked out from the inputs alone, before the constructor runs. The upper limit on samples
    // plays no part, as at most 70 rows are drawn.
    const bool expected = velmora::detail::is_identifier(n) && reference_utf8(d) && !r.empty() && values_ok;
    // Stands outside the constructor call, so it also covers descriptions whose pattern is refused
    // for another reason, such as its name.
    check(velmora::detail::is_utf8(d) == reference_utf8(d), "UTF-8 check disagrees with the reference");
    const bool ok = refused_as_documented(
        [&] {
            const velmora::SampledPattern p(n, d, r);
            check(p.period_pips() == static_cast<int>(r.size()), "period differs from the rows");
            const Offset3 got = p.sample(pip);
            const Offset3& want = r[static_cast<std::size_t>(velmora::wrap_pip(pip, p.period_pips()))];
            // Compares bits, not values, so a zero that changed its sign is caught where == would
            // miss it.
            check(std::memcmp(&got, &want, sizeof got) == 0, "sample is not the wrapped row");
            const velmora::PatternInfo info = p.info();
            int dims = 1;
            for (const Offset3& o : r) {
                // Derives the dimension count afresh: a nonzero z gives 3, and a nonzero y gives 2
                // unless 3 has been reached.
                dims = o.z != 0.0 ? 3 : (o.y != 0.0 && dims < 3 ? 2 : dims);
            }
            check(info.dimensions == dims && info.name == n && info.description == d, "catalogue entry");
        },
        {"Invalid pattern name", "Pattern description must be valid UTF-8",
         "A pattern requires 1..65535 samples (one per pip)",
         "Pattern samples must be finite and within [-1, 1]"});
    // Checks both directions: a valid pattern refused fails here just as an invalid one accepted
    // does.
    check(ok == expected, "pattern accepted or refused against the rules");
}

void fuzz_library(FuzzedDataProvider& in) {
    std::vector<velmora::SampledPattern> given;
    const int count = in.ConsumeIntegralInRange(0, 6);
    for (int i = 0; i < count; ++i) {
        // Patterns that the constructor refuses are dropped, so the library below sees only valid
        // ones, possibly none.
        try {
            given.emplace_back(name(in), bytes(in, 16), rows(in, 8));
        } catch (const std::invalid_argument&) {
        }
    }
    const std::vector<velmora::SampledPattern> copy = given;
    const std::string probe = name(in);
    const int pip = in.ConsumeIntegral<int>();
    // The result is ignored, since either outcome is legitimate here. "Too many patterns" is not
    // listed, so a pack of at most six refused with that message would abort.
    refused_as_documented(
        [&] {
            const velmora::PatternLibrary lib(copy);
            const std::vector<velmora::PatternInfo> entries = lib.catalogue();
            check(entries.size() >= velmora::catalogue().size(), "library lost default entries");
            std::set<std::string_view> names;
            for (const velmora::PatternInfo& e : entries) {
                // Holds for an accepted pack because exact repeats of defaults are not stored and
                // duplicates within the pack are refused.
                check(names.insert(e.name).second, "two catalogue entries share a name");
                check(velmora::detail::is_utf8(e.description), "description not UTF-8");
            }
            // The probe may name a default, a pattern from the pack or nothing. An unknown name
            // may be refused, but an offset that is returned has to lie in range.
            refused_as_documented([&] { check_offset(lib.sample(probe, pip)); }, {"Unknown velmora: "});
        },
        {"Duplicate pattern name: ", "Pattern pack is too large", "Cannot override default pattern: "});
}

void fuzz_recording(FuzzedDataProvider& in) {
    const std::string n = name(in);
    std::vector<std::string> axes(in.ConsumeIntegralInRange(0, 4));
    for (std::string& a : axes) {
        // With three letters to choose from, repeats are common and the duplicate check is often
        // reached; four such axes must contain one.
        a = in.ConsumeBool() ? std::string(1, "xyz"[in.ConsumeIntegralInRange(0, 2)]) : name(in);
    }
    std::vector<std::vector<double>> samples(in.ConsumeIntegralInRange(0, 8));
    for (std::vector<double>& row : samples) {
        // Half of the choices take the right width, so complete recordings occur; the other
        // widths, 0 to 5, may still match by chance.
        row.resize(in.ConsumeBool() ? axes.size() : in.ConsumeIntegralInRange<std::size_t>(0, 5));
        for (double& v : row) {
            v = value(in);
        }
    }
    const double bpm = in.ConsumeBool() ? 120.0 : in.ConsumeFloatingPoint<double>();
    const double zero = in.ConsumeBool() ? 0.0 : in.ConsumeFloatingPoint<double>();
    const int start = in.ConsumeBool() ? in.ConsumeIntegralInRange(-3, 3) : in.ConsumeIntegral<int>();
    // Aims at the edges: from one pip before the start to nine after it, while there are at most 8
    // rows. The sum is formed in 64 bits and clamped because start may be at either end of int.
    const int pip = in.ConsumeBool() ? static_cast<int>(std::clamp<std::int64_t>(
                                           std::int64_t{start} + in.ConsumeIntegralInRange(-1, 9), INT32_MIN, INT32_MAX))
                                     : in.ConsumeIntegral<int>();
    refused_as_documented(
        [&] {
            const velmora::SampledRecording r(n, axes, samples, bpm, zero, start);
            check(r.sample_count() == static_cast<int>(samples.size()) && r.dimensions() == axes,
                  "recording sizes");
            const std::int64_t offset = static_cast<std::int64_t>(pip) - start;
            // std::out_of_range does not derive from std::invalid_argument, so it has to be
            // handled here. Each branch checks that the offset justifies its outcome.
            try {
                const std::vector<double> got = r.sample(pip);
                check(offset >= 0 && offset < r.sample_count(), "sampled outside the recording");
                // Comparing with == is enough to find a match, since an accepted recording holds
                // no NaN.
                check(got == samples[static_cast<std::size_t>(offset)], "sample is not the row");
            } catch (const std::out_of_range&) {
                check(offset < 0 || offset >= r.sample_count(), "refused a pip inside the recording");
            }
        },
        {"Invalid identifier", "A finite positive BPM and beat origin are required",
         "Empty recording or recording resource limit exceeded", "Duplicate axis", "Ragged recording",
         "Invalid sample"});
    // The same rows fed one at a time through a RowReader: the same outcome.
    auto outcome = [](auto&& build) -> std::string {
        // Turns a build into one string: "ok" and the raw bytes of every value, or the error
        // message. Equal strings therefore mean the same values bit for bit, or the same first
        // error.
        try {
            const velmora::SampledRecording r = build();
            std::string rows = "ok";
            for (int i = 0; i < r.sample_count(); ++i) {
                for (const double v : r.sample(r.start_pip() + i)) {
                    rows.append(reinterpret_cast<const char*>(&v), sizeof v);
                }
            }
            return rows;
        } catch (const std::invalid_argument& e) {
            return e.what();
        }
    };
    const std::string direct =
        outcome([&] { return velmora::SampledRecording(n, axes, samples, bpm, zero, start); });
    const std::string read = outcome([&] {
        // The cap equals the number of rows fed in, so the reader's std::length_error, which
        // outcome does not catch, is not reached.
        velmora::SampledRecording::RowReader reader(axes.size(), samples.size());
        for (const std::vector<double>& row : samples) {
            reader.add(row);
        }
        return velmora::SampledRecording(n, axes, std::move(reader), bpm, zero, start);
    });
    check(direct == read, "a RowReader changes the outcome");
}

void fuzz_dispatch(FuzzedDataProvider& in) {
    const std::string n = in.ConsumeBool() ? name(in) : bytes(in, 48);
    const int pip = in.ConsumeIntegral<int>();
    // what() stops at a NUL within the name, but the prefix comes before the name and still
    // matches.
    refused_as_documented([&] { check_offset(velmora::sample(n, pip)); }, {"Unknown velmora: "});
}

}  // namespace

// One draw picks the target and the remaining bytes feed it. When the data runs out, the
// provider's range draws give their lower bound, so even empty input is usable and goes to
// fuzz_pattern.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    switch (in.ConsumeIntegralInRange(0, 3)) {
        case 0: fuzz_pattern(in); break;
        case 1: fuzz_library(in); break;
        case 2: fuzz_recording(in); break;
        default: fuzz_dispatch(in); break;
    }
    return 0;
}
