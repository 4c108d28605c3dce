#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>

#include "stale_replacements.h"

// Why a file could not be written and put in place; the message names the
// step, the file and the system's reason.
class FileWriteError : public std::runtime_error {
public:
    explicit FileWriteError(const std::string& what, int systemError = 0)
        : std::runtime_error(what), systemError_(systemError) {}
    // The errno value of the system's refusal; 0 for a failure of our own.
    int SystemError() const { return systemError_; }

private:
    int systemError_;
};

// Writes the bytes as the whole new content of the file without ever damaging
// the file it replaces: they go to a new file in the same folder, which is
// flushed to the disk and only then renamed over the old one. On any failure
// the new file is removed, the old one is left as it was, and FileWriteError
// is thrown. A replaced file keeps its owner (where the process may give it),
// group and permission bits; one the user may not write is refused, as the
// shell refuses it. A path that is a symbolic link keeps the link: the file
// it points to is replaced (or made).
void WriteFileReplacing(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// The same for content made piece by piece, so that it is never held whole:
// `produce` runs once and hands each piece, in order, to the sink it gets.
using ByteSink = std::function<void(std::span<const std::uint8_t>)>;
void WriteFileReplacing(const std::filesystem::path& path, const std::function<void(const ByteSink&)>& produce);
