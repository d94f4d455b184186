#pragma once
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <string>

#include "files/files_state.h"
#include "support/test_platform.h"

namespace vesperin::testing {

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
