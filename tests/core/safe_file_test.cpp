/*
 * Checks SafeFileWriter and saveSettings against size limits, killed saves and leftover
 * temporaries, running most cases for both TemporaryKind values. A save is open, then write, then
 * commit, and the target must only ever hold a whole old file or a whole new one. Failures that
 * would end the test process, a file size limit and SIGKILL, run in forked children. The parent
 * then inspects the folder, and each save into it also removes stale temporaries of the writer's
 * own naming.
 */
#include "core/safe_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <random>
#include <set>

#include "core/settings_file.h"
#include "core/temporary_files.h"
#include "support/test_platform.h"

namespace vesperin {
namespace {

namespace fs = std::filesystem;
using testing::readFile;
using testing::TempDir;
using testing::writeFile;

constexpr TemporaryKind kKinds[] = {TemporaryKind::UnnamedWhereSupported, TemporaryKind::Named};

std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

// Stops at the first step that fails; durable false is used only by the kill test.
bool save(const fs::path& target, const std::string& bytes, TemporaryKind kind, bool durable = true) {
    SafeFileWriter out(target, durable, kind);
    return out.open() && out.write(bytes.data(), bytes.size()) && out.commit();
}

// Runs `child` in a forked process and returns its wait status.
template <typename F>
int inChild(F child) {
    // The child's result becomes its exit status through _exit, which skips the atexit handlers
    // and stream flushing the test process has set up.
    const pid_t pid = ::fork();
    // SIGXFSZ goes back to its default action, which ends the process. If the writer let a write
    // past the limit raise it, the parent's WIFEXITED check fails.
    if (pid == 0) {
        // As in a program that never touched the signal.
        std::signal(SIGXFSZ, SIG_DFL);
        ::_exit(child());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

TEST(SafeFile, NamesOfTheLongestLengthSave) {
    for (TemporaryKind kind : kKinds) {
        TempDir dir;
        // 251 n's plus ".FIT" make 255 characters, and a folder holding only that name afterwards
        // shows that no temporary was left.
        const std::string name = std::string(251, 'n') + ".FIT";  // 255 characters
        ASSERT_TRUE(save(dir.path() / name, "new image", kind)) << static_cast<int>(kind);
        EXPECT_EQ(readFile(dir.path() / name), "new image");
        EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{name});
    }
}

TEST(SafeFile, FileSizeLimitIsAFailedWriteThatKeepsTheOldFile) {
    for (TemporaryKind kind : kKinds) {
        TempDir dir;
        const fs::path target = dir.path() / "image.fit";
        writeFile(target, "old image");
        // Under a 100000-byte limit the 307200-byte write must fail, and commit must fail after
        // it. Exit codes 1 to 3 name the step that behaved otherwise, and 0 means both failed.
        const int status = inChild([&] {
            rlimit limit{100000, 100000};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            SafeFileWriter out(target, true, kind);
            if (!out.open()) return 1;
            if (out.write(std::string(307200, 'p').data(), 307200)) return 2;
            return out.commit() ? 3 : 0;
        });
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_EQ(readFile(target), "old image");
        EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"image.fit"});
    }
}

TEST(SafeFile, FileSizeLimitFailsASettingsSaveWithItsResult) {
    testing::TestEnv env;
    ASSERT_EQ(saveSettings(env.ws().settings, env.ws().platform), SettingsResult::Ok);
    const std::string before = readFile(env.root() / "autosave" / "VESPRINC.ini");
    // The change to lastAutosaveNumber happens only in the child's copy of memory. The result is
    // offset by 10 so the parent can read it back from the exit status.
    const int status = inChild([&] {
        rlimit limit{1000, 1000};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        env.ws().settings.lastAutosaveNumber = 77;
        return 10 + static_cast<int>(saveSettings(env.ws().settings, env.ws().platform));
    });
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 10 + static_cast<int>(SettingsResult::ShortWrite));
    EXPECT_EQ(readFile(env.root() / "autosave" / "VESPRINC.ini"), before);
    EXPECT_EQ(namesIn(env.root() / "autosave"), std::set<std::string>{"VESPRINC.ini"});
}

TEST(SafeFile, StaleTemporariesOfOurNamingAreRemovedWhenTheFolderIsWritten) {
    for (TemporaryKind kind : kKinds) {
        TempDir dir;
        const fs::path d = dir.path();
        // By these cases, the writer's naming is a leading dot, "vesperin-", then six letters or
        // digits, so Stale12, Sta_e1 and the name without the dot are left alone.
        writeFile(d / ".vesperin-Stale1", "half a file");
        writeFile(d / ".vesperin-Empty1", "");
        // Backdated by an hour so this empty file counts as stale, unlike Fresh1.
        fs::last_write_time(d / ".vesperin-Empty1", fs::file_time_type::clock::now() - std::chrono::hours(1));
        writeFile(d / ".vesperin-Fresh1", "");  // may be a writer's, about to be locked
        writeFile(d / ".vesperin-Held01", "being written");
        writeFile(d / ".vesperin-Stale12", "not our naming");
        writeFile(d / "vesperin-Stale1", "not our naming");
        writeFile(d / ".vesperin-Sta_e1", "not our naming");
        // The test holds an exclusive flock through the save, so this file counts as being written
        // and must survive; it is closed only afterwards.
        const int held = ::open((d / ".vesperin-Held01").c_str(), O_RDWR);
        ASSERT_EQ(::flock(held, LOCK_EX), 0);

        ASSERT_TRUE(save(d / "settings.ini", "x", kind));
        ::close(held);
        EXPECT_EQ(namesIn(d), (std::set<std::string>{".vesperin-Fresh1", ".vesperin-Held01", ".vesperin-Stale12",
                                                     "vesperin-Stale1", ".vesperin-Sta_e1", "settings.ini"}))
            << static_cast<int>(kind);
    }
}

// Kills a process that saves a 1 MB file over and over, at random moments.
void killWhileSaving(const fs::path& target, TemporaryKind kind) {
    // A fixed seed gives the same 25 kill delays on each run.
    std::mt19937 random(7);
    for (int kill = 0; kill < 25; ++kill) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            // Each round writes 1 MiB of one letter and changes the letter every round, so a mix
            // of two rounds shows as more than one letter. The loop never returns, so only the
            // kill ends the child.
            std::string bytes(1 << 20, '\0');
            for (unsigned round = 0;; ++round) {
                bytes.assign(bytes.size(), static_cast<char>('a' + round % 26));
                save(target, bytes, kind, /*durable=*/false);
            }
        }
        ::usleep(std::uniform_int_distribution<unsigned>(500, 8000)(random));
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
}

TEST(SafeFile, AKilledSaveLeavesTheOldFileWhole) {
    for (TemporaryKind kind : kKinds) {
        TempDir dir;
        const fs::path target = dir.path() / "zavuzozud.bmp";
        writeFile(target, std::string(1 << 20, 'a'));
        killWhileSaving(target, kind);

        // The target must be 1 MiB of one repeated letter: the starting file or one whole round,
        // never a mix or a cut-off file.
        const std::string now = readFile(target);
        ASSERT_EQ(now.size(), 1u << 20);
        EXPECT_EQ(now.find_first_not_of(now[0]), std::string::npos);
        for (const std::string& name : namesIn(dir.path())) {
            if (name == "zavuzozud.bmp") continue;
            EXPECT_TRUE(isTemporaryName(name)) << name;
            // Unnamed temporaries have a name only in the instant between link and rename, when they are whole.
            if (kind == TemporaryKind::UnnamedWhereSupported) {
                EXPECT_EQ(fs::file_size(dir.path() / name), 1u << 20);
            }
        }
        // The next save clears what the kills left, but for an empty file that may be about to be locked.
        ASSERT_TRUE(save(dir.path() / "VESPRINC.ini", "settings", kind));
        // Whatever remains besides the two files must be empty.
        for (const std::string& name : namesIn(dir.path())) {
            if (name != "zavuzozud.bmp" && name != "VESPRINC.ini") {
                EXPECT_EQ(fs::file_size(dir.path() / name), 0u);
            }
        }
    }
}

}  // namespace
}  // namespace vesperin
