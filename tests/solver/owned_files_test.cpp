#include "owned_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "scratch_folder.h"

namespace {

std::vector<std::filesystem::path> Entries(const ScratchFolder& folder) {
    std::vector<std::filesystem::path> entries;
    for (const auto& entry : std::filesystem::directory_iterator(folder / "")) entries.push_back(entry.path());
    return entries;
}

// The file a run writes beside its output is locked until it takes the
// output's place, so that a sweep by a process that cannot see this one
// (another container sharing the folder) leaves it alone.
TEST(OwnedFiles, TheFileBesideIsLockedUntilItIsPutInPlace) {
    ScratchFolder folder("owned_files_locked");
    const std::filesystem::path output = folder / "out.txt";
    OwnedFiles files;
    FILE* file = files.OpenReplacing(output.string());
    ASSERT_NE(file, nullptr);
    std::fputs("listing\n", file);
    const std::vector<std::filesystem::path> beside = Entries(folder);
    ASSERT_EQ(beside.size(), 1u);
    const int fd = ::open(beside.front().c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    EXPECT_NE(::flock(fd, LOCK_SH | LOCK_NB), 0);
    EXPECT_EQ(errno, EWOULDBLOCK);
    ::close(fd);
    EXPECT_TRUE(files.Close(file));
    std::stringstream text;
    text << std::ifstream(output).rdbuf();
    EXPECT_EQ(text.str(), "listing\n");
    EXPECT_EQ(Entries(folder), std::vector<std::filesystem::path>{output});
}

}  // namespace
