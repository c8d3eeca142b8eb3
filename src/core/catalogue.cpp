// The default catalogue and evaluation of a built-in pattern by name.
#include "velmora/catalogue.hpp"

#include <array>
#include <stdexcept>
#include <string>

#include "velmora/packs.hpp"
#include "velmora/procedural.hpp"

namespace velmora {
namespace {

using namespace std::string_view_literals;

// Lists the built-in patterns and evaluates one by name, joining the procedural table and switch
// here with the pack records. Listing copies both sources into one vector that is built once,
// while sampling bypasses that vector and resolves the name to a function pointer, procedural
// names first. The table and the switch in procedural_by_name() are separate lists, so a
// procedural pattern needs an entry in both: one missing from the switch would still be listed,
// but its name would fall through to the pack index.
constexpr std::array<PatternInfo, 15> kProceduralEntries{{
    {"bounce"sv, "One-beat vertical bounce"sv, 64, 1},
    {"sway"sv, "Two-beat side-to-side sway"sv, 128, 1},
    {"circle"sv, "One-beat circular orbit"sv, 64, 2},
    {"figure_eight"sv, "Two-beat figure eight"sv, 128, 2},
    {"step_touch"sv, "Two-beat side step with a small lift"sv, 128, 2},
    {"box_step"sv, "Four-beat softened square path"sv, 256, 2},
    {"helix"sv, "Four-beat double-turn helix"sv, 256, 3},
    {"clay_background"sv, "Clay/Stars four-beat accented background drift"sv, 256, 2},
    {"single_stroke_roll"sv, "Alternating R/L strokes with smooth attack and decay"sv, 64, 2},
    {"double_stroke_roll"sv, "RRLL strokes with a softer second motion"sv, 64, 2},
    {"multiple_bounce_roll"sv, "Decaying same-hand bounce clusters"sv, 64, 2},
    {"single_paradiddle"sv, "RLRR LRLL with accented lead strokes"sv, 128, 2},
    {"flam"sv, "Grace motion flowing into an opposite-hand primary motion"sv, 64, 2},
    {"drag"sv, "Two grace motions flowing into an opposite-hand primary motion"sv, 64, 2},
    {"five_stroke_roll"sv, "Two diddles resolving to an accented fifth motion"sv, 128, 2},
}};

struct Candidate {
    std::string_view name;
    Sampler fn;
};

// The procedural function for `name`, or nullptr. Keyed on the length, so a
// name is compared with at most three candidates and never reaches the index.
Sampler procedural_by_name(std::string_view name) noexcept {
    // The candidate list is a temporary that lives until the pick call ends; only a function
    // pointer leaves it, so nothing dangles.
    auto pick = [name](std::initializer_list<Candidate> cands) -> Sampler {
        for (const Candidate& c : cands) {
            if (name == c.name) {
                return c.fn;
            }
        }
        return nullptr;
    };
    // Each case label must equal the byte length of the names under it, or they can never match:
    // "sway" has 4 bytes, "multiple_bounce_roll" has 20. A five-byte name such as "waltz" is
    // compared with "helix" alone and gives nullptr.
    switch (name.size()) {
        case 4:
            return pick({{"sway"sv, &sway}, {"flam"sv, &flam}, {"drag"sv, &drag}});
        case 5:
            return pick({{"helix"sv, &helix}});
        case 6:
            return pick({{"bounce"sv, &bounce}, {"circle"sv, &circle}});
        case 8:
            return pick({{"box_step"sv, &box_step}});
        case 10:
            return pick({{"step_touch"sv, &step_touch}});
        case 12:
            return pick({{"figure_eight"sv, &figure_eight}});
        case 15:
            return pick({{"clay_background"sv, &clay_background}});
        case 16:
            return pick({{"five_stroke_roll"sv, &five_stroke_roll}});
        case 17:
            return pick({{"single_paradiddle"sv, &single_paradiddle}});
        case 18:
            return pick({{"single_stroke_roll"sv, &single_stroke_roll},
                         {"double_stroke_roll"sv, &double_stroke_roll}});
        case 20:
            return pick({{"multiple_bounce_roll"sv, &multiple_bounce_roll}});
        default:
            return nullptr;
    }
}

std::vector<PatternInfo> build_catalogue() {
    const auto records = pattern_records();
    std::vector<PatternInfo> entries;
    // Room for both sources up front, so neither the assign nor the appends reallocate.
    entries.reserve(kProceduralEntries.size() + records.size());
    entries.assign(kProceduralEntries.begin(), kProceduralEntries.end());
    for (const PatternRecord& r : records) {
        // Copies the views, not the text behind them, and drops the sampler, which PatternInfo has
        // no field for.
        entries.push_back({r.name, r.description, r.period_pips, r.dimensions});
    }
    return entries;
}

}  // namespace

const std::vector<PatternInfo>& catalogue() {
    // A throwing build leaves the static uninitialised; the next call retries.
    static const std::vector<PatternInfo> entries = build_catalogue();
    return entries;
}

Sampler sampler_by_name(std::string_view name) noexcept {
    if (const Sampler fn = procedural_by_name(name)) {
        return fn;
    }
    // Reached only when the switch finds nothing, so a procedural name hides a pack record of the
    // same name.
    if (const PatternRecord* record = find_by_name(name)) {
        return record->sampler;
    }
    return nullptr;
}

// Resolves the name on every call before evaluating the pip.
Offset3 sample(std::string_view name, int pip) {
    if (const Sampler fn = sampler_by_name(name)) {
        return fn(pip);
    }
    // The view may lack a terminating null, so the message is built in an owned string.
    std::string message(name);
    message.insert(0, "Unknown velmora: ");
    throw std::invalid_argument(message);
}

}  // namespace velmora
