#include "core/safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace vesperin {

SafeFileWriter::SafeFileWriter(std::filesystem::path target, bool durable)
    : target_(std::move(target)), durable_(durable) {}

SafeFileWriter::~SafeFileWriter() { abandon(); }

bool SafeFileWriter::open() {
    // Built piece by piece: GCC 12 warns falsely about `"." + string`.
    std::string hidden(".");
    hidden += target_.filename().string();
    hidden += ".XXXXXX";
    std::string pattern = (target_.parent_path() / hidden).string();
    fd_ = ::mkstemp(pattern.data());
    if (fd_ < 0) return false;
    temp_ = pattern;
    ::fchmod(fd_, 0644);
    return true;
}

bool SafeFileWriter::write(const void* data, std::size_t n) {
    if (fd_ < 0 || failed_) return false;
    const char* p = static_cast<const char*>(data);
    while (n > 0) {
        ssize_t w = ::write(fd_, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            failed_ = true;
            return false;
        }
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

bool SafeFileWriter::commit() {
    if (fd_ < 0 || failed_) return false;
    bool ok = !durable_ || ::fsync(fd_) == 0;
    ok = (::close(fd_) == 0) && ok;
    fd_ = -1;
    if (ok) ok = std::rename(temp_.c_str(), target_.c_str()) == 0;
    if (!ok) {
        ::unlink(temp_.c_str());
    }
    temp_.clear();
    return ok;
}

void SafeFileWriter::abandon() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temp_.empty()) {
        ::unlink(temp_.c_str());
        temp_.clear();
    }
}

bool readFilePrefix(const std::filesystem::path& path, std::size_t limit, std::string& out) {
    out.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.resize(limit);
    in.read(out.data(), static_cast<std::streamsize>(limit));
    out.resize(static_cast<std::size_t>(in.gcount()));
    return true;
}

}  // namespace vesperin
