#pragma once

#include <optional>
#include <string>

// The descriptor of this process that a file name stands for: /dev/stdout,
// /dev/stderr, /dev/fd/N, /proc/self/fd/N and any link to one of them. Such
// a name is the stream the process was handed, not the file behind it.
std::optional<int> ProcessDescriptorNamed(const std::string& name);

// Whether two of this process's descriptors stand for one opening of a
// file (one a copy of the other, as the shell's "2>&1" makes): writes
// through either then go on at one offset, one after the other. False for
// two openings, and wherever the system cannot tell.
bool ShareOneOpening(int first, int second);
