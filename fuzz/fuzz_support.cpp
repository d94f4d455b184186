/*
 * Gives the fuzz targets one shared world: a fresh data root in memory-backed /dev/shm when
 * present (else the temp folder) and a workspace built on it; the helpers check for printable text
 * and abort when a property breaks.
 */
#include "fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace vesperin::fuzz {

FuzzWorld::FuzzWorld() {
    std::filesystem::path base =
        std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    std::string pattern = (base / "vesperin-fuzz-XXXXXX").string();
    // mkdtemp fills in the X's of pattern in place, so on success pattern names the new folder.
    if (!::mkdtemp(pattern.data())) std::abort();
    root_ = pattern;
    std::filesystem::create_directories(root_ / "autosave");
    paths_ = std::make_unique<RootPaths>(root_);
    workspace_ = std::make_unique<Workspace>(Platform{clock_, events_, beeper_, messenger_, *paths_});
}

FuzzWorld::~FuzzWorld() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
}

FuzzWorld& world() {
    static FuzzWorld instance;
    return instance;
}

// A check of the target's own: its comparisons would only slow the fuzzer down.
#if defined(__clang__)
__attribute__((no_sanitize("coverage")))
#endif
bool allPrintable(const char* text, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i)
        if (text[i] < ' ' || text[i] > '~') return false;
    return true;
}

void fail(const char* what) {
    std::fprintf(stderr, "fuzz target: %s\n", what);
    std::abort();
}

}  // namespace vesperin::fuzz
