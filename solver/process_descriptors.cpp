#include "process_descriptors.h"

#include <fcntl.h>
#include <linux/kcmp.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace {

// The folder of this process's descriptors, as the system resolves
// /proc/self/fd (/proc/<pid>/fd) or /proc/thread-self/fd
// (/proc/<pid>/task/<tid>/fd).
bool IsDescriptorFolder(std::string_view folder) {
    const std::string own = "/proc/" + std::to_string(::getpid());
    if (!folder.starts_with(own)) return false;
    folder.remove_prefix(own.size());
    if (folder == "/fd") return true;
    if (!folder.starts_with("/task/") || !folder.ends_with("/fd")) return false;
    const std::string_view thread = folder.substr(6, folder.size() - 9);
    return !thread.empty() && thread.find_first_not_of("0123456789") == std::string_view::npos;
}

// A descriptor's entry: digits, without a leading zero.
std::optional<int> DescriptorNumber(std::string_view entry) {
    if (entry.empty() || entry.size() > 9 || entry.find_first_not_of("0123456789") != std::string_view::npos ||
        (entry.size() > 1 && entry.front() == '0'))
        return std::nullopt;
    return std::atoi(std::string(entry).c_str());
}

}  // namespace

std::optional<int> ProcessDescriptorNamed(const std::string& name) {
    // A descriptor's entry is a link: a name that is none is a file's own.
    struct stat own {};
    if (::lstat(name.c_str(), &own) != 0 || !S_ISLNK(own.st_mode)) return std::nullopt;
    // Each step resolves the folder and looks at the last entry itself: the
    // entries of a descriptor folder are links to the files behind them,
    // which must not be followed.
    std::filesystem::path path = name;
    constexpr int kMaxLinks = 40;
    for (int hop = 0; hop < kMaxLinks; ++hop) {
        const std::string entry = path.filename().string();
        std::filesystem::path parent = path.parent_path();
        char* resolved = ::realpath(parent.empty() ? "." : parent.c_str(), nullptr);
        if (!resolved) return std::nullopt;
        const std::filesystem::path folder(resolved);
        std::free(resolved);
        if (IsDescriptorFolder(folder.native())) return DescriptorNumber(entry);
        struct stat status {};
        if (entry.empty() || ::lstat((folder / entry).c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return std::nullopt;
        std::error_code error;
        const std::filesystem::path next = std::filesystem::read_symlink(folder / entry, error);
        if (error) return std::nullopt;
        path = next.is_absolute() ? next : folder / next;
    }
    return std::nullopt;
}

bool ShareOneOpening(int first, int second) {
    if (first == second) return true;
    // Access mode, status flags and offset belong to the opening: openings
    // that differ in one of them are two.
    if (::fcntl(first, F_GETFL) != ::fcntl(second, F_GETFL) ||
        ::lseek(first, 0, SEEK_CUR) != ::lseek(second, 0, SEEK_CUR))
        return false;
    // Only the kernel can tell two openings that agree in all of that; where
    // it will not answer (a sandbox may forbid the call) they count as two,
    // and the run is refused rather than let one output overwrite another.
    const pid_t self = ::getpid();
    return ::syscall(SYS_kcmp, self, self, KCMP_FILE, first, second) == 0;
}
