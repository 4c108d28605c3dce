#include "locked_replacement.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <functional>
#include <utility>

namespace {

// The longest name the folder takes for one of its files.
std::size_t NameLimit(const std::filesystem::path& folder) {
    const long limit = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
    return limit > 0 ? static_cast<std::size_t>(limit) : NAME_MAX;
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The replacement takes the owner, group and permission bits of the file it
// replaces, as far as this process may give them: a file that root replaces
// stays its user's, and the group a user shares a file with stays. The mode
// goes last, as a change of owner clears the set-id bits.
void KeepOwnerAndMode(int fd, const struct stat& old) {
    // Where neither is ours to give, the file is the writer's, as a new one is.
    [[maybe_unused]] const bool kept = ::fchown(fd, old.st_uid, old.st_gid) == 0 ||
                                       ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) == 0;
    ::fchmod(fd, old.st_mode & 07777);
}

}  // namespace

std::string ReplacementName(const std::filesystem::path& target, pid_t pid, unsigned long serial) {
    // Appended piece by piece: "." + string trips a false -Wrestrict in GCC 12.
    std::string suffix(1, '.');
    suffix += std::to_string(pid);
    suffix += '-';
    suffix += std::to_string(serial);
    suffix += ".tmp";
    std::string stem = target.filename().string();
    if (1 + stem.size() + suffix.size() > NameLimit(target.parent_path())) {
        char hash[24];
        std::snprintf(hash, sizeof hash, "%016zx", std::hash<std::string>{}(stem));
        stem = hash;
    }
    std::string name(1, '.');
    name += stem;
    name += suffix;
    return name;
}

LockedReplacement::LockedReplacement(LockedReplacement&& other) noexcept
    : lock_(std::exchange(other.lock_, -1)),
      placed_(other.placed_),
      target_(std::move(other.target_)),
      path_(std::move(other.path_)) {}

LockedReplacement& LockedReplacement::operator=(LockedReplacement&& other) noexcept {
    if (this != &other) {
        Release();
        lock_ = std::exchange(other.lock_, -1);
        placed_ = other.placed_;
        target_ = std::move(other.target_);
        path_ = std::move(other.path_);
    }
    return *this;
}

LockedReplacement::~LockedReplacement() {
    Release();
}

void LockedReplacement::Release() {
    if (lock_ < 0) return;
    // Removed while still locked, so that no sweep ever sees it unlocked.
    if (!placed_) ::unlink(path_.c_str());
    ::close(lock_);
    lock_ = -1;
}

LockedReplacement LockedReplacement::Create(const std::filesystem::path& target) {
    struct stat old {};
    const bool exists = ::lstat(target.c_str(), &old) == 0;
    if (exists && S_ISLNK(old.st_mode)) {
        errno = ELOOP;
        return {};
    }
    if (exists && S_ISREG(old.st_mode) && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return {};
    // A name the folder cannot hold would fail only at the rename, after
    // the content went into the replacement.
    if (target.filename().native().size() > NameLimit(target.parent_path())) {
        errno = ENAMETOOLONG;
        return {};
    }

    static std::atomic<unsigned long> serial{0};
    LockedReplacement replacement;
    replacement.target_ = target;
    for (int attempt = 0; attempt < 100; ++attempt) {
        replacement.path_ = target;
        replacement.path_.replace_filename(ReplacementName(target, ::getpid(), serial++));
        // 0666 less the umask, as a file made in place would get.
        const int fd = ::open(replacement.path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return {};
        }
        int locked;
        while ((locked = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
        }
        // Without locks on this file system the sweep goes by process ids.
        // With them, a sweep that could not see this process may have taken
        // the file between its making and the lock: then it is gone, and
        // another name is tried.
        struct stat made {};
        struct stat named {};
        if (locked == 0 && (::fstat(fd, &made) != 0 || ::lstat(replacement.path_.c_str(), &named) != 0 ||
                            !SameFile(made, named))) {
            ::close(fd);
            continue;
        }
        if (exists) KeepOwnerAndMode(fd, old);
        replacement.lock_ = fd;
        return replacement;
    }
    errno = EEXIST;
    return {};
}

int LockedReplacement::OpenForWriting() const {
    return ::fcntl(lock_, F_DUPFD_CLOEXEC, 0);
}

bool LockedReplacement::PutInPlace() {
    if (::rename(path_.c_str(), target_.c_str()) != 0) return false;
    placed_ = true;
    return true;
}
