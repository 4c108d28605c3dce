#include <fcntl.h>
#include <sys/stat.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "process_descriptors.h"
#include "solver.h"
#include "stale_replacements.h"

// The files a file run reads and writes, by what names them. An output that
// is an input (or another output) would replace the file the run reads, or
// the first output with the second: the run is refused before anything is
// written.

namespace {

struct FileRole {
    char letter;  // 0: a file argument
    const char* what;
};

constexpr FileRole kInputs[] = {
    {0, "the case file"},
    {'6', "the operating-point file of option 6"},
    {'K', "the direction file of option K"},
    {'V', "the start file of option V"},
    {'3', "the generator file of option 3"},
    {'D', "the load characteristics file of option D"},
};

constexpr FileRole kOutputs[] = {
    {0, "the listing"},
    {'w', "the case file of option w"},
    {'W', "the case file of option W"},
    {'H', "the table of option H"},
    {'c', "the table of option c"},
    {'y', "the vector file of option y"},
    {'C', "the vector file of option C"},
    {'l', "the message file of option l"},
};

struct NamedFile {
    const char* what;
    std::string name;
    // The file's path with every link resolved; for a file still to be made
    // (a name, or a link to a name, that does not exist yet), the path it
    // would be made at.
    std::string resolved;
    // An output named as one of the process's descriptors (/dev/stdout) is
    // written to that stream, not to a file of its own.
    std::optional<int> descriptor;
    bool exists = false;
    struct stat status {};
    // For a file still to be made: the folder it would be made in, which
    // a bind mount or a link to a folder may reach by two paths.
    bool folderKnown = false;
    struct stat folder {};
};

std::string ResolvedPath(const std::string& name) {
    const std::filesystem::path target = FileBehindLinks(name);
    if (char* resolved = ::realpath(target.c_str(), nullptr)) {
        std::string path(resolved);
        std::free(resolved);
        return path;
    }
    const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
    if (char* resolved = ::realpath(folder.c_str(), nullptr)) {
        std::string path(resolved);
        std::free(resolved);
        return path + (path.ends_with('/') ? "" : "/") + target.filename().string();
    }
    return name;
}

NamedFile Named(const char* what, std::string name) {
    NamedFile file{what, std::move(name), {}, {}, false, {}, false, {}};
    file.resolved = ResolvedPath(file.name);
    file.descriptor = ProcessDescriptorNamed(file.name);
    if (file.descriptor) {
        file.exists = ::fstat(*file.descriptor, &file.status) == 0;
    } else {
        file.exists = ::stat(file.name.c_str(), &file.status) == 0;
    }
    if (!file.exists) {
        const std::filesystem::path folder = std::filesystem::path(file.resolved).parent_path();
        file.folderKnown = ::stat(folder.empty() ? "." : folder.c_str(), &file.folder) == 0;
    }
    return file;
}

// A device or a pipe (the null device, the standard streams) may be read
// and written by any number of the run's files.
bool IsSpecial(const NamedFile& file) {
    return file.exists && !S_ISREG(file.status.st_mode);
}

bool SameFile(const NamedFile& a, const NamedFile& b) {
    if (IsSpecial(a) || IsSpecial(b)) return false;
    const bool sameNode =
        a.exists && b.exists && a.status.st_dev == b.status.st_dev && a.status.st_ino == b.status.st_ino;
    // A descriptor stands for the file it has open, whatever name once led
    // there; one that is not open stands for none.
    if (a.descriptor || b.descriptor) return sameNode;
    if (sameNode) return true;
    if (a.folderKnown && b.folderKnown && a.folder.st_dev == b.folder.st_dev && a.folder.st_ino == b.folder.st_ino &&
        std::filesystem::path(a.resolved).filename() == std::filesystem::path(b.resolved).filename())
        return true;
    return a.resolved == b.resolved;
}

// Two outputs on one file that go on one after the other, as the shell's
// own writes do: through one opening of the file (/dev/stdout and
// /dev/stderr after "2>&1"), or through two that both append. Through two
// other openings the second would write over the first.
bool WritesFollowOneAnother(const NamedFile& a, const NamedFile& b) {
    if (!a.descriptor || !b.descriptor) return false;
    if (ShareOneOpening(*a.descriptor, *b.descriptor)) return true;
    const int flagsA = ::fcntl(*a.descriptor, F_GETFL);
    const int flagsB = ::fcntl(*b.descriptor, F_GETFL);
    return flagsA >= 0 && flagsB >= 0 && (flagsA & O_APPEND) && (flagsB & O_APPEND);
}

}  // namespace

void Solver::RefuseOutputsOverInputs() const {
    auto collect = [this](std::span<const FileRole> roles, int argument, std::vector<NamedFile>& files) {
        for (const FileRole& role : roles) {
            if (role.letter == 0) {
                if (std::optional<std::string> name = FileArgument(argument); name && !name->empty())
                    files.push_back(Named(role.what, *name));
            } else if (const char* value = OptionValue(role.letter); !IsEmptyValue(value)) {
                files.push_back(Named(role.what, value));
            }
        }
    };
    std::vector<NamedFile> inputs;
    std::vector<NamedFile> outputs;
    collect(kInputs, 1, inputs);
    // Without a listing the second file argument names nothing written.
    collect(HasOption('s') ? std::span<const FileRole>(kOutputs).subspan(1) : std::span<const FileRole>(kOutputs), 2,
            outputs);

    auto refuse = [this](const NamedFile& output, const NamedFile& other) {
        std::string text = std::string(output.what) + " " + output.name + " is the same file as " + other.what + " " +
                           other.name + ": nothing is written";
        text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
        std::fprintf(diagnostics_, "%s\n", text.c_str());
        Abort(1);
    };
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        for (const NamedFile& input : inputs)
            if (SameFile(outputs[i], input)) refuse(outputs[i], input);
        for (std::size_t j = 0; j < i; ++j)
            if (SameFile(outputs[i], outputs[j]) && !WritesFollowOneAnother(outputs[i], outputs[j]))
                refuse(outputs[i], outputs[j]);
    }
}
