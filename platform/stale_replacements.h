#pragma once

#include <filesystem>

// What the replacements of a file leave beside it: a writer killed half-way
// leaves its replacement (locked_replacement.h) behind.

// The file a path names: a symbolic link is followed (to a depth the system
// itself would follow), so that the link stays and its file is replaced. A
// link whose file does not exist yet names the file it would make. A link
// that cannot be read is taken as the file.
std::filesystem::path FileBehindLinks(std::filesystem::path path);

// Removes what replacements of `path` that never ended left beside it: the
// regular files, with no other link, named exactly as a replacement of
// `path` is, that no writer holds locked and whose process is gone. What
// has another name, a link, a locked file and the file of a live process
// stay.
void RemoveStaleReplacements(const std::filesystem::path& path);
