#pragma once
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdlib>

#include <csignal>
#include <string>

#include "files/files_state.h"
#include "support/test_platform.h"

namespace vesperin::testing {

// A command of the shell, its exit status and what it printed (both streams).
struct RunResult {
    int status;
    std::string out;
};

inline RunResult run(const std::string& command) {
    TempDir tmp;
    const auto log = tmp.path() / "log";
    int status = std::system((command + " >" + log.string() + " 2>&1").c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(log)};
}

inline bool haveCommand(const std::string& name) { return run("command -v " + name).status == 0; }
inline bool havePython(const std::string& module) {
    return run("/usr/bin/python3 -c 'import " + module + "'").status == 0;
}

// A workspace on a data root of its own, the file commands' state and a few helpers.
class FilesTest : public ::testing::Test {
protected:
    FilesTest() { env.makeAutosaveFolder(); }
    Workspace& ws() { return env.ws(); }
    std::filesystem::path file(const std::string& name) const { return env.root() / name; }
    // A frame whose every pixel differs from its neighbours: index i holds f(i).
    void fillPattern(Plane16& plane, std::uint16_t seed) {
        for (std::size_t i = 0; i < kFullPixels; ++i)
            plane[i] = static_cast<std::uint16_t>(i * 2654435761u >> 7) ^ seed;
    }
    std::vector<std::string> messages() const {
        std::vector<std::string> texts;
        for (const auto& box : env.messenger.boxes) texts.push_back(box.text);
        return texts;
    }

    TestEnv env;
    FilesState files;
};

// While it lives, no file may grow past `bytes`: writes beyond fail as on a
// full disk (works for every user, root included).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &old_); }

private:
    rlimit old_{};
};

inline std::uint16_t le16(const std::string& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[at]) |
                                      (static_cast<std::uint8_t>(bytes[at + 1]) << 8));
}
inline std::uint32_t le32(const std::string& bytes, std::size_t at) {
    return le16(bytes, at) | (static_cast<std::uint32_t>(le16(bytes, at + 2)) << 16);
}
inline std::uint16_t be16(const std::string& bytes, std::size_t at) {
    return static_cast<std::uint16_t>((static_cast<std::uint8_t>(bytes[at]) << 8) |
                                      static_cast<std::uint8_t>(bytes[at + 1]));
}

}  // namespace vesperin::testing
