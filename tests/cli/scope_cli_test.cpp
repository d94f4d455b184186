// vesperin-cli scope and sim-mount end to end: the simulated mount behind the
// simulated box, on the program's own pseudo-terminal, and served by a
// sim-mount process that scope reaches with --port.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "support/test_platform.h"

namespace vesperin {
namespace {

using testing::runCli;
using testing::TempDir;

// Leading space so it can be appended straight onto a command line.
std::string rootArg(const TempDir& d) { return " --root " + d.path().string(); }

TEST(ScopeCli, AGoToPrintsTheObjectInfoAndTheSlewResult) {
    TempDir dir;
    // The same goto must give identical output on the default route and on the pc and box1 routes.
    for (const std::string route : {"", " --route pc", " --route box1"}) {
        std::string out, err;
        EXPECT_EQ(runCli("scope --simulator" + route + " goto messier 31" + rootArg(dir), &out, &err), 0) << err;
        EXPECT_EQ(out, "object info: M31 Andromeda GAL MAG 3.4\nslew: accepted\n") << route;
    }
    std::string out;
    // Declination −80 is below the horizon for the simulator; the refusal goes to stdout with its
    // code and exit status 1.
    EXPECT_EQ(runCli("scope --simulator goto radec 12:00 -80:00" + rootArg(dir), &out), 1);
    EXPECT_EQ(out, "slew: refused (1) Object Below Horizon\n");
    EXPECT_EQ(runCli("scope --simulator goto planet Jupiter" + rootArg(dir), &out), 0);
    EXPECT_EQ(out, "object info: Jupiter MAG -2.3\nslew: accepted\n");
}

TEST(ScopeCli, RefusalsPrintTheDialogsMessageAndSendNothing) {
    TempDir dir;
    struct Case {
        std::string action, message;
    };
    // Each input is rejected while checking it: catalogue numbers out of range, a declination of
    // −90, and an RA of 24:00.
    for (const Case& c : {Case{"goto messier 111", "Object out of range - try again"},
                          Case{"goto cngc 0", "Object out of range - try again"},
                          Case{"goto radec 05:35 -90:00", "Invalid Co-ordinates set."},
                          Case{"goto radec 24:00 +10:00", "Invalid Co-ordinates set."}}) {
        std::string out, err;
        EXPECT_EQ(runCli("scope --simulator --trace " + c.action + rootArg(dir), &out, &err), 1) << c.action;
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        // Trace lines for sent commands contain " > ", so its absence shows nothing reached the
        // mount.
        EXPECT_EQ(err.find(" > "), std::string::npos) << "sent: " << err;
        EXPECT_EQ(out, "");
    }
}

TEST(ScopeCli, APulseTakesItsTimeOnTheSimulatorsClockAtOnce) {
    TempDir dir;
    std::string out, err;
    ASSERT_EQ(runCli("scope --simulator --trace pulse n 2000" + rootArg(dir), &out, &err), 0) << err;
    EXPECT_EQ(out, "pulsed n for 2000 ms\n");
    // Trace timestamps are in milliseconds on the simulator clock: the stop command comes 2000 ms
    // after the move at 20.
    EXPECT_NE(err.find("0 > box port 0 #:RG#\n20 > box port 0 #:Mn#\n2020 > box port 0 #:Qn#\n"), std::string::npos)
        << err;
    ASSERT_EQ(runCli("scope --simulator --drive guideport --trace pulse e 500" + rootArg(dir), &out, &err), 0);
    // Through the guide port the pulse is a direction byte at 10 ms and a zero byte 500 ms later.
    EXPECT_NE(err.find("10 > guide port \\x08\n510 > guide port \\x00\n"), std::string::npos) << err;
    ASSERT_EQ(runCli("scope --simulator ao step n 30" + rootArg(dir), &out), 0);
    EXPECT_EQ(out, "AO position x 0 y 30\n");
    ASSERT_EQ(runCli("scope --simulator accessory prev" + rootArg(dir), &out), 0);
    EXPECT_EQ(out, "accessory position 7\n");
}

TEST(ScopeCli, AMissingDeviceIsReportedAndUsageErrorsAreRefused) {
    TempDir dir;
    std::string out, err;
    // An unopenable port is a run-time failure (1), reported with the error code and message.
    EXPECT_EQ(runCli("scope --port /nonexistent/tty info" + rootArg(dir), &out, &err), 1);
    EXPECT_NE(err.find("ERROR -2 \nOpen Communications Failed\n"), std::string::npos) << err;
    for (const std::string bad : {"fly", "goto messier x", "--route box7 info", "move up 10", "focus in medium 5",
                                  "--route box0 --port /dev/null info", ""}) {
        EXPECT_EQ(runCli("scope " + bad + rootArg(dir), &out, &err), 2) << bad;
        EXPECT_NE(err.find("usage: vesperin-cli scope"), std::string::npos) << err;
    }
}

// A sim-mount process, its path read from its first line; ended by SIGTERM.
class SimMountProcess {
public:
    // Stdout of the child goes into a pipe; the first line it prints is taken as the device path.
    // If pipe fails, pid_ stays −1 and path_ stays empty, which the test's path check then
    // rejects.
    explicit SimMountProcess(const std::string& root) {
        int fds[2];
        if (::pipe(fds) != 0) return;
        // The child execs sim-mount with a 60 limit and exits 127 if exec fails, so it never runs
        // the test code that follows.
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(fds[1], 1);
            ::close(fds[0]);
            ::execl(VESPERIN_CLI_PATH, VESPERIN_CLI_PATH, "sim-mount", "--for", "60", "--root", root.c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        // The parent closed its write end first, so reads reach end of file once the child exits.
        out_ = ::fdopen(fds[0], "r");
        char line[256];
        // The path is the first line without its newline; a line over 255 characters would be cut.
        if (out_ && std::fgets(line, sizeof line, out_)) path_ = std::string(line, std::strcspn(line, "\n"));
    }
    // Kills and reaps only while pid_ is positive; after stop has reaped the child, pid_ is −1 and
    // only the stream is closed.
    ~SimMountProcess() {
        if (pid_ > 0) ::kill(pid_, SIGTERM);
        if (out_) std::fclose(out_);
        if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
    }
    const std::string& path() const { return path_; }
    // What it printed after the path, once it has ended.
    std::string stop() {
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        // Marks the child as reaped so the destructor doesn't signal or wait on it again.
        pid_ = -1;
        std::string all;
        char buffer[256];
        while (std::size_t n = std::fread(buffer, 1, sizeof buffer, out_)) all.append(buffer, n);
        // True only for a normal exit with status 0, so sim-mount must handle SIGTERM and exit 0
        // rather than die from the signal.
        exitedCleanly_ = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        return all;
    }
    bool exitedCleanly() const { return exitedCleanly_; }

private:
    // −1 until fork succeeds and again after stop; 0 is never stored in the parent.
    pid_t pid_ = -1;
    // Read end of the pipe from the child's stdout; null if fdopen failed.
    FILE* out_ = nullptr;
    std::string path_;
    bool exitedCleanly_ = false;
};

TEST(ScopeCli, ScopeWithPortTalksToSimMount) {
    TempDir dir;
    SimMountProcess mount(dir.path().string());
    // The path must name a pseudo-terminal under /dev/pts/ before scope is pointed at it.
    ASSERT_EQ(mount.path().rfind("/dev/pts/", 0), 0u) << mount.path();
    std::string out, err;
    ASSERT_EQ(runCli("scope --port " + mount.path() + " goto messier 31" + rootArg(dir), &out, &err), 0) << err;
    EXPECT_EQ(out, "object info: M31 Andromeda GAL MAG 3.4\nslew: accepted\n");
    // A second run against the same process reports the object selected by the first.
    ASSERT_EQ(runCli("scope --port " + mount.path() + " info" + rootArg(dir), &out, &err), 0) << err;
    EXPECT_EQ(out, "object info: M31 Andromeda GAL MAG 3.4\n");
    const std::string log = mount.stop();
    EXPECT_TRUE(mount.exitedCleanly());
    // The log records each command received (">") and its reply ("<") in order: select, object
    // info, then slew.
    EXPECT_NE(log.find("> :LM 0031#\n> :LI#  < M31 Andromeda GAL MAG 3.4#\n> :MS#  < 0\n"), std::string::npos) << log;
}

}  // namespace
}  // namespace vesperin
