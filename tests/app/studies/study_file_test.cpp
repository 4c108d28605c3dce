/*
 * Checks that a study file is created empty, in the overridden temporary folder, named with the
 * prefix it was given and different from any other, and that it is deleted once, when its last
 * owner goes out of scope after a move.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include <QTemporaryDir>

#include "study_file.h"
#include "temporary_folder_override.h"

namespace {

namespace fs = std::filesystem;

// Lists only the folder's direct entries, so the counts below are the study files made in it.
std::vector<fs::path> FilesIn(const QString& folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder.toStdString())) files.push_back(entry.path());
    return files;
}

TEST(StudyFile, IsANewEmptyFileWithThePrefixThatGoesWithIt) {
    QTemporaryDir folder;
    TemporaryFolderOverride tmp(folder.path().toStdString());
    {
        std::optional<StudyFile> first = StudyFile::Create("TCTheta");
        std::optional<StudyFile> second = StudyFile::Create("TCTheta");
        ASSERT_TRUE(first && second);
        const fs::path path = first->Path();
        EXPECT_EQ(path.parent_path(), fs::path(folder.path().toStdString()));
        // rfind with position 0 only matches at the start, so this holds only when the file name
        // begins with the prefix.
        EXPECT_EQ(path.filename().string().rfind("TCTheta", 0), 0u) << path;
        EXPECT_NE(path, fs::path(second->Path()));
        EXPECT_EQ(fs::file_size(path), 0u);
        // The study writes it by name.
        std::ofstream(first->Path()) << "Names x Sensitivity\n";

        // Moved, it goes once, with its new owner.
        std::optional<StudyFile> moved(std::move(*first));
        // Resetting the moved-from optional must not delete the file, which now belongs to moved.
        first.reset();
        EXPECT_TRUE(fs::exists(path));
        // The two files still present are the one owned by moved and the one owned by second.
        EXPECT_EQ(FilesIn(folder.path()).size(), 2u);
    }
    // Once both owners are destroyed at the end of the block, neither file is left.
    EXPECT_TRUE(FilesIn(folder.path()).empty());
}

}  // namespace
