#include "stale_replacements.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <optional>
#include <string>
#include <system_error>

#include "locked_replacement.h"

namespace {

struct Maker {
    pid_t pid;
    unsigned long serial;
};

template <typename Number>
std::optional<Number> Digits(std::string_view text) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || text.front() == '+')
        return std::nullopt;
    return value;
}

// The process and serial of a replacement of `target` named `name`; none
// when the name is not exactly one that a writer makes.
std::optional<Maker> MakerOf(const std::string& name, const std::filesystem::path& target) {
    constexpr std::string_view kEnd = ".tmp";
    // ".tmp" alone starts and ends so too, with nothing between.
    if (name.size() <= 1 + kEnd.size() || !name.starts_with('.') || !name.ends_with(kEnd)) return std::nullopt;
    const std::string_view middle(name.data() + 1, name.size() - 1 - kEnd.size());
    // "<stem>.<pid>-<serial>", the stem being the target's name or its hash.
    const std::size_t dash = middle.rfind('-');
    const std::size_t dot = middle.rfind('.', dash);
    if (dash == std::string_view::npos || dot == std::string_view::npos) return std::nullopt;
    const std::optional<long> pid = Digits<long>(middle.substr(dot + 1, dash - dot - 1));
    const std::optional<unsigned long> serial = Digits<unsigned long>(middle.substr(dash + 1));
    if (!pid || !serial || *pid <= 0 || *pid > INT_MAX) return std::nullopt;
    const Maker maker{static_cast<pid_t>(*pid), *serial};
    if (ReplacementName(target, maker.pid, maker.serial) != name) return std::nullopt;
    return maker;
}

// Removes a replacement whose writer is gone. Its writer held it locked
// while it lived; a writer that keeps no lock (a file system without locks)
// is known gone only when its process is.
void RemoveIfAbandoned(const std::filesystem::path& file, const Maker& maker) {
    struct stat named {};
    if (::lstat(file.c_str(), &named) != 0 || !S_ISREG(named.st_mode) || named.st_nlink != 1) return;
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    struct stat opened {};
    const bool same = ::fstat(fd, &opened) == 0 && opened.st_dev == named.st_dev && opened.st_ino == named.st_ino &&
                      S_ISREG(opened.st_mode) && opened.st_nlink == 1;
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    const bool processGone = ::kill(maker.pid, 0) != 0 && errno == ESRCH;
    // Removed while the lock is held, so that no writer can be taking it.
    if (same && !held && processGone) ::unlink(file.c_str());
    ::close(fd);
}

}  // namespace

std::filesystem::path FileBehindLinks(std::filesystem::path path) {
    constexpr int kMaxLinks = 40;
    for (int hop = 0; hop < kMaxLinks; ++hop) {
        std::error_code error;
        if (!std::filesystem::is_symlink(path, error)) break;
        std::filesystem::path next = std::filesystem::read_symlink(path, error);
        if (error) break;
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    return path;
}

void RemoveStaleReplacements(const std::filesystem::path& path) {
    const std::filesystem::path target = FileBehindLinks(path);
    const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (const std::optional<Maker> maker = MakerOf(name, target)) RemoveIfAbandoned(it->path(), *maker);
    }
}
