// The native loop that velmora_bulk.sample is measured against: one sampler,
// looked up by name once, over every pip of an input, each result stored as
// three doubles in a buffer of the output's size. The buffer is allocated and
// touched once before the rounds.
//
// Usage: velmora_bench_bulk_native PIPS_FILE ROUNDS NAME...
//   PIPS_FILE holds the pips as native int32 values. Prints one line per name:
//   "<name> <median ns per pip> <min ns per pip>".
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "velmora/catalogue.hpp"

namespace {

std::vector<std::int32_t> read_pips(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::int32_t> pips(bytes.size() / sizeof(std::int32_t));
    std::copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(pips.size() * sizeof(std::int32_t)),
              reinterpret_cast<char*>(pips.data()));
    return pips;
}

// Keeps the stores observable, so the loop is not removed.
void consume(const std::vector<double>& out) {
    static volatile double sink;
    sink = out[out.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s PIPS_FILE ROUNDS NAME...\n", argv[0]);
        return 2;
    }
    const std::vector<std::int32_t> pips = read_pips(argv[1]);
    const int rounds = std::max(1, std::atoi(argv[2]));
    if (pips.empty()) {
        std::fprintf(stderr, "no pips in %s\n", argv[1]);
        return 2;
    }
    std::vector<double> out(3 * pips.size(), 0.0);
    for (int a = 3; a < argc; ++a) {
        const velmora::Sampler fn = velmora::sampler_by_name(argv[a]);
        if (fn == nullptr) {
            std::fprintf(stderr, "unknown name %s\n", argv[a]);
            return 2;
        }
        std::vector<double> times;
        for (int r = 0; r < rounds; ++r) {
            const auto t0 = std::chrono::steady_clock::now();
            double* o = out.data();
            for (const std::int32_t pip : pips) {
                const velmora::Offset3 v = fn(pip);
                o[0] = v.x;
                o[1] = v.y;
                o[2] = v.z;
                o += 3;
            }
            const auto t1 = std::chrono::steady_clock::now();
            consume(out);
            times.push_back(std::chrono::duration<double, std::nano>(t1 - t0).count() /
                            static_cast<double>(pips.size()));
        }
        std::sort(times.begin(), times.end());
        std::printf("%s %.4f %.4f\n", argv[a], times[times.size() / 2], times.front());
    }
    return 0;
}
