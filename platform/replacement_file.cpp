/*
 * Writes a file's new content to a replacement made beside it, then puts the replacement in its
 * place. WriteFileReplacing resolves links first, builds a ReplacementFile, feeds it every byte
 * through Write, and calls Commit only after all writes succeed. Any Fail throws before Commit, so
 * the destructor still closes the descriptor. Commit flushes, closes, renames and then flushes the
 * folder, so the new content is on disk before it replaces the old.
 */
#include "replacement_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "locked_replacement.h"

namespace {

// `error` is read from errno at the failing call, before building the message could change it.
[[noreturn]] void Fail(const std::string& what, const std::filesystem::path& path, int error) {
    throw FileWriteError(what + " " + path.string() + ": " + std::strerror(error), error);
}

// The new file beside the one it will replace; removed unless Commit ran.
class ReplacementFile {
public:
    explicit ReplacementFile(const std::filesystem::path& target)
        : target_(target), replacement_(LockedReplacement::Create(target)) {
        if (replacement_.IsEmpty()) Fail("cannot create a file beside", target, errno);
        fd_ = replacement_.OpenForWriting();
        if (fd_ < 0) Fail("cannot create a file beside", target, errno);
    }
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;
    ~ReplacementFile() {
        if (fd_ >= 0) ::close(fd_);
    }

    void Write(std::span<const std::uint8_t> bytes) {
        const std::uint8_t* next = bytes.data();
        std::size_t left = bytes.size();
        // A short write moves past what was written and writes again; EINTR retries the same call.
        // For example, 10 bytes with 4 written leaves 6, starting at the fifth byte.
        while (left > 0) {
            ssize_t written = ::write(fd_, next, left);
            if (written < 0) {
                if (errno == EINTR) continue;
                Fail("cannot write", target_, errno);
            }
            next += written;
            left -= static_cast<std::size_t>(written);
        }
    }

    // Flushes the new file to the disk, then puts it in the old one's place.
    void Commit() {
        if (::fsync(fd_) != 0) Fail("cannot flush", target_, errno);
        // fd_ is cleared before close, so a failing close is not followed by a second close in the
        // destructor.
        int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0) Fail("cannot write", target_, errno);
        if (!replacement_.PutInPlace()) Fail("cannot replace", target_, errno);
        // The rename itself reaches the disk with the folder.
        auto folder = target_.parent_path();
        // An empty parent means the working directory. A failure to flush the folder is ignored,
        // because the file is already in place.
        int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
    }

private:
    std::filesystem::path target_;
    LockedReplacement replacement_;
    int fd_ = -1;
};

}  // namespace

void WriteFileReplacing(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    ReplacementFile file(FileBehindLinks(path));
    file.Write(bytes);
    file.Commit();
}

void WriteFileReplacing(const std::filesystem::path& path, const std::function<void(const ByteSink&)>& produce) {
    ReplacementFile file(FileBehindLinks(path));
    // Write's throw passes out through `produce`, and Commit is skipped.
    produce([&file](std::span<const std::uint8_t> piece) { file.Write(piece); });
    file.Commit();
}
