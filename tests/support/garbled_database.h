#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>

// Overwrites every page of an SQLite file after its first (which holds the
// schema, for a small database of 4 kB pages) with bytes that mean nothing:
// the file still opens, and any table read fails as damaged.
inline void GarblePagesAfterTheFirst(const std::filesystem::path& path) {
    constexpr std::uintmax_t kPageBytes = 4096;
    const std::uintmax_t size = std::filesystem::file_size(path);
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(static_cast<std::streamoff>(kPageBytes));
    std::uint32_t noise = 12345;
    for (std::uintmax_t at = kPageBytes; at < size; ++at) {
        noise = noise * 1664525u + 1013904223u;
        file.put(static_cast<char>(noise >> 24));
    }
}
