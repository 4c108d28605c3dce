#pragma once

#include <optional>
#include <string>

// The descriptor of this process that a file name stands for: /dev/stdout,
// /dev/stderr, /dev/fd/N, /proc/self/fd/N and any link to one of them. Such
// a name is the stream the process was handed, not the file behind it.
std::optional<int> ProcessDescriptorNamed(const std::string& name);
