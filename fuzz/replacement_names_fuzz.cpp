// Puts a file of an arbitrary name beside a file that is about to be
// written and sweeps what killed writers left there: the names in a folder
// are anybody's. A name that is not exactly one a writer makes must stay.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "locked_replacement.h"
#include "stale_replacements.h"

namespace {

const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        std::filesystem::path made = "/tmp/ostrand_fuzz_" + std::to_string(static_cast<long>(::getpid())) + "_sweep";
        std::filesystem::create_directories(made);
        return made;
    }();
    return folder;
}

// A name the folder can hold: no separator, no NUL, not a folder's own.
bool IsFileName(const std::string& name) {
    return !name.empty() && name.size() <= 255 && name != "." && name != ".." &&
           name.find_first_of(std::string("/\0", 2)) == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string name(reinterpret_cast<const char*>(data), size);
    if (!IsFileName(name)) return 0;
    const std::filesystem::path target = Folder() / "out.lst";
    const std::filesystem::path file = Folder() / name;
    if (file == target) return 0;
    std::ofstream(file) << "half a listing";
    RemoveStaleReplacements(target);
    // Only a writer's own name, for a process that has ended, may go.
    std::error_code error;
    if (!std::filesystem::exists(file, error)) {
        const std::string kept = ReplacementName(target, ::getpid(), 0);
        if (name.size() < 6 || !name.starts_with(".out.lst.") || !name.ends_with(".tmp") || name == kept) std::abort();
    }
    std::filesystem::remove(file, error);
    return 0;
}
