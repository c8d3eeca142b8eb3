/*
 * Layers a caller's patterns over the built-in ones: sample() tries the stored patterns first and
 * otherwise asks the built-in function. The constructor checks the pack in order and throws at the
 * first pattern it refuses. One that repeats a default exactly is accepted but not stored, so
 * patterns_ holds only names the defaults lack. That lets catalogue() append the stored entries to
 * the defaults without repeating a default name.
 */
#include "velmora/pattern_library.hpp"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <utility>

#include "velmora/catalogue.hpp"

namespace velmora {
namespace {

[[noreturn]] void refuse_override(const std::string& name) {
    throw std::invalid_argument("Cannot override default pattern: " + name);
}

// Returns when `p` repeats the default `entry` exactly (description, period
// and every row, each component compared with ==); throws when it differs in
// anything. dimensions take no part: they follow from the rows.
void require_exact_repeat(const SampledPattern& p, const PatternInfo& entry) {
    if (entry.description != p.description() ||
        static_cast<int>(entry.period_pips) != p.period_pips()) {
        refuse_override(p.name());
    }
    // The periods are equal by now, so one pass over the rows compares everything. A zero matches
    // a zero of the other sign.
    for (int pip = 0; pip < p.period_pips(); ++pip) {
        const Offset3 mine = p.sample(pip);
        const Offset3 theirs = velmora::sample(p.name(), pip);
        if (mine.x != theirs.x || mine.y != theirs.y || mine.z != theirs.z) {
            refuse_override(p.name());
        }
    }
}

}  // namespace

void PatternLibrary::require_pattern_count(std::size_t count) {
    if (count > max_patterns) {
        throw std::invalid_argument("Too many patterns");
    }
}

PatternLibrary::PatternLibrary(std::vector<SampledPattern> patterns) {
    require_pattern_count(patterns.size());
    const std::vector<PatternInfo>& defaults = velmora::catalogue();
    std::unordered_set<std::string> seen;
    std::uint64_t rows = 0;
    for (SampledPattern& p : patterns) {
        if (p.period_pips() == 0) {
            throw std::invalid_argument("Empty/moved-from pattern");
        }
        // Comes before the match with the defaults, so a second exact repeat of the same default
        // is refused as a duplicate. The set owns its strings because p may be moved away below.
        if (!seen.insert(p.name()).second) {
            throw std::invalid_argument("Duplicate pattern name: " + p.name());
        }
        // Exact repeats of defaults count towards max_rows as well, although they are not stored.
        rows += static_cast<std::uint64_t>(p.period_pips());
        if (rows > max_rows) {
            throw std::invalid_argument("Pattern pack is too large");
        }
        const PatternInfo* match = nullptr;
        for (const PatternInfo& entry : defaults) {
            if (entry.name == p.name()) {
                match = &entry;
                break;
            }
        }
        if (match != nullptr) {
            require_exact_repeat(p, *match);  // the default already serves it
        } else {
            patterns_.push_back(std::move(p));
        }
    }
}

// The pointer leads into patterns_ and is good only while that vector stays unchanged; null means
// the name is not among the stored patterns.
const SampledPattern* PatternLibrary::find(std::string_view name) const noexcept {
    for (const SampledPattern& p : patterns_) {
        if (p.name() == name) {
            return &p;
        }
    }
    return nullptr;
}

Offset3 PatternLibrary::sample(std::string_view name, int pip) const {
    if (const SampledPattern* p = find(name)) {
        return p->sample(pip);
    }
    return velmora::sample(name, pip);
}

std::vector<PatternInfo> PatternLibrary::catalogue() const {
    std::vector<PatternInfo> entries = velmora::catalogue();
    if (!patterns_.empty()) {
        entries.reserve(entries.size() + patterns_.size());
    }
    for (const SampledPattern& p : patterns_) {
        entries.push_back(p.info());
    }
    return entries;
}

}  // namespace velmora
