#pragma once

#include <filesystem>

// What the replacements of a file leave beside it. A file is replaced by
// writing ".<name>.<process id>-<serial>.tmp" in its folder and renaming it
// over the file; a writer killed half-way leaves that file behind.

// The file a path names: a symbolic link is followed (to a depth the system
// itself would follow), so that the link stays and its file is replaced. A
// link that cannot be read is taken as the file.
std::filesystem::path FileBehindLinks(std::filesystem::path path);

// Removes what replacements of `path` that never ended left beside it: the
// files of its own name pattern whose process is gone (a writer killed
// half-way). A replacement still being written by a live process is kept.
void RemoveStaleReplacements(const std::filesystem::path& path);
