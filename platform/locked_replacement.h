#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

// The new content of a file is written to a file of its own beside it and
// renamed over it only when whole. The file beside it is named
// ".<name>.<process id>-<serial>.tmp", with the name given as a hash of it
// where the whole would not fit the folder's limit, and it holds an advisory
// lock from its making until it is renamed or removed: a sweep of what killed
// writers left behind leaves a locked file alone, whatever process ids it
// can see.

// The name of the replacement that process `pid` makes with `serial` for
// `target`: a name in `target`'s folder, without the folder.
std::string ReplacementName(const std::filesystem::path& target, pid_t pid, unsigned long serial);

class LockedReplacement {
public:
    LockedReplacement() = default;
    LockedReplacement(LockedReplacement&& other) noexcept;
    LockedReplacement& operator=(LockedReplacement&& other) noexcept;
    LockedReplacement(const LockedReplacement&) = delete;
    LockedReplacement& operator=(const LockedReplacement&) = delete;
    // Removes the file unless it was put in place, and releases the lock.
    ~LockedReplacement();

    // Makes the replacement of `target`, whose symbolic links the caller has
    // followed; it takes the owner (where this process may give it), group
    // and permission bits of the file it replaces. Empty, with errno, when it
    // cannot be made: a target the user may not write is refused as the shell
    // would (EACCES), a name longer than its folder takes gives ENAMETOOLONG,
    // and a target that is still a link (a loop of links) gives ELOOP.
    static LockedReplacement Create(const std::filesystem::path& target);

    bool IsEmpty() const { return lock_ < 0; }
    const std::filesystem::path& Path() const { return path_; }
    const std::filesystem::path& Target() const { return target_; }
    // A descriptor of its own to write the content through: closing it
    // keeps the lock. -1, with errno, when none can be had.
    int OpenForWriting() const;
    // Renames the replacement over its target; false, with errno, when the
    // rename fails (the replacement is then removed at the end).
    bool PutInPlace();

private:
    void Release();

    int lock_ = -1;
    bool placed_ = false;
    std::filesystem::path target_;
    std::filesystem::path path_;
};
