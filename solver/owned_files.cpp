#include "owned_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cerrno>
#include <filesystem>
#include <optional>

#include "process_descriptors.h"
#include "stale_replacements.h"

namespace {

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
    if (sink->endsFileAtClose && sink->error == 0) {
        // The descriptor's offset, shared with the process's own, stands at
        // the end of what was written.
        const off_t end = ::lseek(sink->fd, 0, SEEK_CUR);
        if (end < 0 || ::ftruncate(sink->fd, end) != 0) sink->error = errno;
    }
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

FILE* OwnedFiles::Track(FILE* file, std::unique_ptr<Sink> sink, LockedReplacement replacement) {
    open_.push_back({file, std::move(replacement), std::move(sink)});
    return file;
}

FILE* OwnedFiles::Open(const std::string& name, const char* mode) {
    FILE* file = std::fopen(name.c_str(), mode);
    return file ? Track(file, nullptr) : nullptr;
}

// A stream over a descriptor of a file that is not replaced.
FILE* OwnedFiles::OpenInPlace(int fd, bool endsFileAtClose) {
    if (fd < 0) return nullptr;
    auto sink = std::make_unique<Sink>();
    sink->fd = fd;
    sink->endsFileAtClose = endsFileAtClose;
    FILE* file = StreamOver(*sink);
    return file ? Track(file, std::move(sink)) : nullptr;
}

FILE* OwnedFiles::OpenReplacing(const std::string& name) {
    if (const std::optional<int> descriptor = ProcessDescriptorNamed(name)) {
        const int flags = ::fcntl(*descriptor, F_GETFL);
        if (flags < 0) {
            // Not open: the name stands for nothing, as the system says.
            errno = ENOENT;
            return nullptr;
        }
        if ((flags & O_ACCMODE) == O_RDONLY) {
            errno = EBADF;
            return nullptr;
        }
        // What the process wrote to its standard output before goes first.
        std::fflush(stdout);
        struct stat behind {};
        const bool endsFile = ::fstat(*descriptor, &behind) == 0 && S_ISREG(behind.st_mode) && !(flags & O_APPEND);
        return OpenInPlace(::fcntl(*descriptor, F_DUPFD_CLOEXEC, 0), endsFile);
    }
    const std::filesystem::path target = FileBehindLinks(name);
    struct stat existing {};
    if (::stat(target.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
        // A device, a pipe or a socket cannot be replaced; a folder fails to open.
        return OpenInPlace(::open(target.c_str(), O_WRONLY | O_CLOEXEC));
    }
    LockedReplacement replacement = LockedReplacement::Create(target);
    if (replacement.IsEmpty()) return nullptr;
    auto sink = std::make_unique<Sink>();
    sink->fd = replacement.OpenForWriting();
    if (sink->fd < 0) return nullptr;
    FILE* file = StreamOver(*sink);
    return file ? Track(file, std::move(sink), std::move(replacement)) : nullptr;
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
    if (written && !owned.replacement.IsEmpty()) {
        if (owned.replacement.PutInPlace()) {
            // Runs killed while they wrote this file left their replacements beside it.
            RemoveStaleReplacements(owned.replacement.Target());
        } else {
            written = false;
            error = errno;
        }
    }
    // A replacement not put in place is removed.
    owned.replacement = {};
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
    owned.replacement = {};
}
