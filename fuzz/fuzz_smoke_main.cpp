// A plain driver for the fuzz targets where libFuzzer is not at hand (the
// normal g++ build): replays the seed corpus, then runs a bounded number of
// inputs made by mutating the seeds with a fixed random seed, so that every
// run is the same.
//
// usage: fuzz_smoke_TARGET [-runs=N] [-seed=S] [-max_len=N] CORPUS_DIR_OR_FILE...

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

// Supplied by the fuzz target this driver is linked with.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes readAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    // A path that cannot be opened yields an empty input, not an error.
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

Bytes mutate(Bytes b, std::mt19937_64& rng, std::size_t maxLen) {
    // Each mutation applies between 1 and 8 random edits.
    const int steps = 1 + static_cast<int>(rng() % 8);
    for (int s = 0; s < steps; ++s) {
        switch (rng() % 6) {
            case 0:  // flip a bit
                if (!b.empty()) b[rng() % b.size()] ^= static_cast<std::uint8_t>(1u << (rng() % 8));
                break;
            case 1:  // set a byte to an interesting value
                if (!b.empty()) {
                    static const std::uint8_t kValues[] = {0, 1, 0x7f, 0x80, 0xff, '\'', ' ', 'B', 'y', 'n'};
                    b[rng() % b.size()] = kValues[rng() % std::size(kValues)];
                }
                break;
            case 2:  // insert random bytes
                if (b.size() < maxLen) {
                    // at ranges over 0..size, so an insertion can also fall at the end.
                    const std::size_t at = b.empty() ? 0 : rng() % (b.size() + 1);
                    const std::size_t n = 1 + rng() % 16;
                    // Every byte goes in at the same position, and insertion stops once maxLen is
                    // reached.
                    for (std::size_t i = 0; i < n && b.size() < maxLen; ++i)
                        b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), static_cast<std::uint8_t>(rng()));
                }
                break;
            case 3:  // erase a run
                if (!b.empty()) {
                    const std::size_t at = rng() % b.size();
                    // n is clamped to what remains after at; with size 10, at 7 and a draw of 40,
                    // n is 3.
                    const std::size_t n = std::min<std::size_t>(1 + rng() % 64, b.size() - at);
                    b.erase(b.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + static_cast<std::ptrdiff_t>(at + n));
                }
                break;
            case 4:  // truncate
                // The new size is always smaller than the old one, and it can be zero.
                if (!b.empty()) b.resize(rng() % b.size());
                break;
            default:  // overwrite four bytes with a random little-endian number
                if (b.size() >= 4) {
                    // at ranges over 0..size-4, so all four bytes fit; a 4-byte input always gets
                    // at 0.
                    const std::size_t at = rng() % (b.size() - 3);
                    const std::uint32_t v = static_cast<std::uint32_t>(rng());
                    for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
                }
        }
    }
    return b;
}

}  // namespace

int main(int argc, char** argv) {
    long runs = 200;
    std::uint64_t seed = 1;
    std::size_t maxLen = 4096;
    std::vector<Bytes> corpus;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // rfind with position 0 tests for a prefix; an unparsable number becomes 0.
        if (a.rfind("-runs=", 0) == 0) {
            runs = std::strtol(a.c_str() + 6, nullptr, 10);
        } else if (a.rfind("-seed=", 0) == 0) {
            seed = std::strtoull(a.c_str() + 6, nullptr, 10);
        } else if (a.rfind("-max_len=", 0) == 0) {
            maxLen = std::strtoul(a.c_str() + 9, nullptr, 10);
        } else if (std::filesystem::is_directory(a)) {
            // Only regular files are taken, in whatever order the directory lists them.
            for (const auto& e : std::filesystem::directory_iterator(a))
                if (e.is_regular_file()) corpus.push_back(readAll(e.path()));
        } else {
            corpus.push_back(readAll(a));
        }
    }
    long executions = 0;
    // Every seed runs once, unchanged, before any mutation.
    for (const Bytes& input : corpus) {
        LLVMFuzzerTestOneInput(input.data(), input.size());
        ++executions;
    }
    std::mt19937_64 rng(seed);
    for (long r = 0; r < runs; ++r) {
        Bytes input;
        // With a corpus, three runs in four mutate a randomly chosen seed; the others, and every
        // run when there is no corpus, use random bytes of length 0..maxLen.
        if (!corpus.empty() && rng() % 4 != 0) {
            input = mutate(corpus[rng() % corpus.size()], rng, maxLen);
        } else {
            input.resize(rng() % (maxLen + 1));
            for (auto& byte : input) byte = static_cast<std::uint8_t>(rng());
        }
        LLVMFuzzerTestOneInput(input.data(), input.size());
        ++executions;
    }
    // Printed only after every input has returned from the target.
    std::printf("fuzz smoke run: %ld executions (%zu seeds, %ld mutated or random), no crash\n", executions,
                corpus.size(), runs);
    return 0;
}
