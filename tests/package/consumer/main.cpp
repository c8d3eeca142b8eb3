// A C++ program using the installed velmora package: built-in patterns by
// name, a pack sampler, a user pattern in a library, and the catalogue.
#include <cstdio>
#include <vector>

#include "velmora/catalogue.hpp"
#include "velmora/offset3.hpp"
#include "velmora/packs/initial.hpp"
#include "velmora/pattern_library.hpp"
#include "velmora/sampled_pattern.hpp"

int main() {
    int failures = 0;
    // Reports and counts a failure but carries on, so one run can show several failed checks.
    auto expect = [&](bool ok, const char* what) {
        if (!ok) {
            std::printf("FAILED: %s\n", what);
            ++failures;
        }
    };

    expect(velmora::sample("sway", 32).x == 1.0, "sway at pip 32 is x = 1");
    expect(velmora::wrap_pip(-1, 64) == 63, "wrap_pip(-1, 64) is 63");
    expect(velmora_initial::sample_lfo_breathe(64).x == 0.8, "lfo_breathe at pip 64 is x = 0.8");

    std::vector<velmora::Offset3> rows{{0.5, 0.0, 0.0}, {-0.5, 0.25, 0.0}};
    velmora::SampledPattern nudge("nudge", "Two-pip nudge", rows);
    // Pip 3 wraps to row 1 of 2, whose y is 0.25; pip -2 below wraps to row 0.
    expect(nudge.sample(3).y == 0.25, "a user pattern wraps its pip");
    // nudge is copied into the list, so the variable itself is not moved from.
    velmora::PatternLibrary library({nudge});
    expect(library.sample("nudge", -2).x == 0.5, "the library samples its own pattern");
    expect(library.sample("sway", 32).x == 1.0, "the library falls back to the built-ins");

    const auto& rows_of_catalogue = velmora::catalogue();
    // The size test comes first, so && stops before an empty catalogue is subscripted.
    expect(rows_of_catalogue.size() > 15 && rows_of_catalogue[0].name == "bounce",
           "the catalogue starts with the procedural patterns");
    expect(rows_of_catalogue[15].name == "lfo_breathe", "then the sampled patterns in record order");

    std::printf("%zu catalogue rows; sway(32).x = %g\n", rows_of_catalogue.size(),
                velmora::sample("sway", 32).x);
    // The count itself is not returned: POSIX keeps only the low 8 bits of an exit status, so 256
    // failures would read as success.
    return failures == 0 ? 0 : 1;
}
