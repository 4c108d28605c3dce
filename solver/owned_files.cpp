#include "owned_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "stale_replacements.h"

namespace {

// "." + the file's name + "." + the process id + "-" + a serial + ".tmp",
// in the file's folder: the pattern of the program's other writers.
std::string ReplacementName(const std::string& target, unsigned serial) {
    const std::size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    return folder + "." + name + "." + std::to_string(::getpid()) + "-" + std::to_string(serial) + ".tmp";
}

// The file a name ends at, symbolic links followed, so that a link stays
// and its file is replaced. A link that cannot be resolved is the name.
std::string FollowLinks(const std::string& name) {
    char* resolved = ::realpath(name.c_str(), nullptr);
    if (!resolved) return name;
    std::string path(resolved);
    std::free(resolved);
    return path;
}

// The stream's writes go straight to the descriptor, each failure's reason
// kept: a failed write inside the stream's buffering would otherwise leave
// only an error flag, and the reason would be lost by the time the file is
// closed.
ssize_t WriteToSink(void* cookie, const char* bytes, std::size_t size) {
    auto* sink = static_cast<OwnedFiles::Sink*>(cookie);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t written = ::write(sink->fd, bytes + done, size - done);
        if (written < 0) {
            if (errno == EINTR) continue;
            if (sink->error == 0) sink->error = errno;
            return done > 0 ? static_cast<ssize_t>(done) : -1;
        }
        done += static_cast<std::size_t>(written);
    }
    return static_cast<ssize_t>(done);
}

int CloseSink(void* cookie) {
    auto* sink = static_cast<OwnedFiles::Sink*>(cookie);
    const int closed = ::close(sink->fd);
    if (closed != 0 && sink->error == 0) sink->error = errno;
    sink->fd = -1;
    return closed;
}

// A write stream over an open descriptor; null (the descriptor closed)
// when the stream cannot be made.
FILE* StreamOver(OwnedFiles::Sink& sink) {
    FILE* file = ::fopencookie(&sink, "w", cookie_io_functions_t{nullptr, WriteToSink, nullptr, CloseSink});
    if (!file) {
        const int error = errno;
        ::close(sink.fd);
        errno = error;
    }
    return file;
}

}  // namespace

FILE* OwnedFiles::Track(FILE* file, std::unique_ptr<Sink> sink, std::string replacement, std::string target) {
    open_.push_back({file, std::move(replacement), std::move(target), std::move(sink)});
    return file;
}

FILE* OwnedFiles::Open(const std::string& name, const char* mode) {
    FILE* file = std::fopen(name.c_str(), mode);
    return file ? Track(file, nullptr, {}, name) : nullptr;
}

FILE* OwnedFiles::OpenReplacing(const std::string& name) {
    auto sink = std::make_unique<Sink>();
    struct stat existing {};
    const bool exists = ::stat(name.c_str(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode)) {
        // A device or a pipe cannot be replaced; a folder fails to open.
        sink->fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (sink->fd < 0) return nullptr;
        FILE* file = StreamOver(*sink);
        return file ? Track(file, std::move(sink), {}, name) : nullptr;
    }
    const std::string target = exists ? FollowLinks(name) : name;
    static unsigned serial = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string replacement = ReplacementName(target, serial++);
        // 0666 less the umask, as a file made in place would get.
        sink->fd = ::open(replacement.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (sink->fd < 0) {
            if (errno == EEXIST) continue;
            return nullptr;
        }
        if (exists) ::fchmod(sink->fd, existing.st_mode & 07777);
        FILE* file = StreamOver(*sink);
        if (!file) {
            const int error = errno;
            ::unlink(replacement.c_str());
            errno = error;
            return nullptr;
        }
        return Track(file, std::move(sink), std::move(replacement), target);
    }
    errno = EEXIST;
    return nullptr;
}

bool OwnedFiles::Close(FILE* file) {
    auto it = std::find_if(open_.begin(), open_.end(), [&](const Owned& owned) { return owned.file == file; });
    if (it == open_.end()) {
        if (!file) return true;
        // A write that failed earlier may leave nothing for the flush to
        // fail on: only the stream's error flag remembers it.
        errno = 0;
        const bool flushed = std::fflush(file) == 0;
        return flushed && !std::ferror(file);
    }
    Owned owned = std::move(*it);
    open_.erase(it);
    // No flush to the disk: the rename keeps the previous file whole against
    // a failed or killed run, which is what the driver promises; a disk
    // flush per output file would slow every run.
    errno = 0;
    bool written = std::fflush(file) == 0 && !std::ferror(file);
    int error = errno;
    if (std::fclose(file) != 0 && written) {
        written = false;
        error = errno;
    }
    if (owned.sink && owned.sink->error != 0) {
        written = false;
        error = owned.sink->error;
    }
    if (written && !owned.replacement.empty() && ::rename(owned.replacement.c_str(), owned.target.c_str()) != 0) {
        written = false;
        error = errno;
    }
    if (!written && !owned.replacement.empty()) ::unlink(owned.replacement.c_str());
    // Runs killed while they wrote this file left their replacements beside it.
    if (written && !owned.replacement.empty()) RemoveStaleReplacements(owned.target);
    errno = error;
    return written;
}

void OwnedFiles::Discard(FILE* file) {
    auto it = std::find_if(open_.begin(), open_.end(), [&](const Owned& owned) { return owned.file == file; });
    if (it == open_.end()) return;
    Owned owned = std::move(*it);
    open_.erase(it);
    Drop(owned);
}

void OwnedFiles::CloseAll() {
    for (Owned& owned : open_) Drop(owned);
    open_.clear();
}

void OwnedFiles::Drop(Owned& owned) {
    std::fclose(owned.file);
    if (!owned.replacement.empty()) ::unlink(owned.replacement.c_str());
}
