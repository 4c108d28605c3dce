#include "replacement_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "scratch_folder.h"

namespace fs = std::filesystem;

namespace {

std::string Content(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Replace(const fs::path& path, const std::string& text) {
    WriteFileReplacing(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A name as long as the folder takes can be saved in place again. Every
// length near the limit: where the temporary name stops fitting depends on
// the length of the process id.
TEST(WriteFileReplacing, AFileWithTheLongestNameIsReplacedInPlace) {
    ScratchFolder folder("replacing_long_name");
    for (std::size_t length = 200; length <= 255; ++length) {
        SCOPED_TRACE(length);
        const fs::path path = folder / (std::string(length - 3, 'n') + ".pf");
        std::ofstream(path) << "old";
        Replace(path, "new");
        EXPECT_EQ(Content(path), "new");
        fs::remove(path);
        EXPECT_TRUE(fs::is_empty(folder / ""));
    }
}

// Saving through a link writes the file it points to and keeps the link.
TEST(WriteFileReplacing, ALinkStaysAndTheFileItPointsToIsReplaced) {
    ScratchFolder folder("replacing_link");
    fs::create_directories(folder / "real");
    const fs::path file = folder / "real" / "network.pf";
    struct Case {
        const char* link;
        fs::path target;
    };
    const Case cases[] = {
        {"relative.pf", fs::path("real") / "network.pf"},
        {"absolute.pf", file},
        {"chained.pf", "relative.pf"},
    };
    for (const Case& c : cases) fs::create_symlink(c.target, folder / c.link);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        std::ofstream(file) << "old";
        Replace(folder / c.link, std::string("saved through ") + c.link);
        EXPECT_TRUE(fs::is_symlink(folder / c.link));
        EXPECT_EQ(Content(file), std::string("saved through ") + c.link);
    }
    EXPECT_EQ(Names(folder / "real"), std::vector<std::string>{"network.pf"});
    EXPECT_EQ(Names(folder / ""), (std::vector<std::string>{"absolute.pf", "chained.pf", "real", "relative.pf"}));
}

// The file beside is locked while it is written, so that a sweep by a
// process that cannot see this one (another container sharing the folder)
// leaves it alone.
TEST(WriteFileReplacing, TheFileBesideIsLockedWhileItIsWritten) {
    ScratchFolder folder("replacing_locked");
    bool looked = false;
    WriteFileReplacing(folder / "network.pf", [&](const ByteSink& sink) {
        const std::vector<std::string> names = Names(folder / "");
        ASSERT_EQ(names.size(), 1u);
        const int fd = ::open((folder / names.front()).c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        EXPECT_NE(::flock(fd, LOCK_SH | LOCK_NB), 0);
        EXPECT_EQ(errno, EWOULDBLOCK);
        ::close(fd);
        looked = true;
        const std::string text = "saved";
        sink(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    });
    EXPECT_TRUE(looked);
    EXPECT_EQ(Content(folder / "network.pf"), "saved");
    EXPECT_EQ(Names(folder / ""), std::vector<std::string>{"network.pf"});
}

}  // namespace
