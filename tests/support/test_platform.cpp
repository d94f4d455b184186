/*
 * Builds the test platform's temporary data roots, its file helpers and the command-line runner.
 * TestEnv places its workspace on a fresh TempDir, through paths rooted there. runCli runs the
 * built binary through the shell and redirects its output into files in another TempDir, read back
 * before that folder is removed.
 */
#include "support/test_platform.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace vesperin::testing {

namespace fs = std::filesystem;

TempDir::TempDir() {
    std::string pattern = (fs::temp_directory_path() / "vesperin-test-XXXXXX").string();
    // mkdtemp fills in the XXXXXX in place and creates the folder; the run aborts if that fails.
    if (!::mkdtemp(pattern.data())) std::abort();
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // Owner permissions are added first so remove_all can delete a folder a test made read-only.
    // The error_code overloads keep the destructor from throwing.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
}

// root_ is declared before paths_, so the folder exists before paths_ is built on it.
TestEnv::TestEnv() : paths_(root_.path()) {
    workspace_ = std::make_unique<Workspace>(Platform{clock, events, beeper, messenger, paths_});
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

int runCli(const std::string& arguments, std::string* out, std::string* err) {
    TempDir tmp;
    std::string cmd = std::string(VESPERIN_CLI_PATH) + " " + arguments + " >" + (tmp.path() / "out").string() +
                      " 2>" + (tmp.path() / "err").string();
    int status = std::system(cmd.c_str());
    if (out) *out = readFile(tmp.path() / "out");
    if (err) *err = readFile(tmp.path() / "err");
    // Returns the program's exit code, or -1 if it did not exit normally.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace vesperin::testing
