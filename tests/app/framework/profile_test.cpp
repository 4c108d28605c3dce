/*
 * Checks that Profile keeps integer, string, colour and font settings in an ini file and reads
 * them back, and that RecentFileList keeps its names in a profile. Values written stay in the
 * Profile until Flush or the Profile's destruction puts them in the file, and the tests then read
 * the file text directly through FileText. A file that cannot be written makes Flush return false
 * and calls the failure reporter once, and the previous file is left as it was. RecentFileList is
 * checked for order, duplicates, capacity and menu text.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "profile.h"
#include "recent_file_list.h"

namespace {

// Reads the whole file byte for byte. A file that does not exist or cannot be opened gives an
// empty string, and the flush test relies on that before anything is written.
std::string FileText(const QString& path) {
    std::ifstream in(path.toStdString());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Profile, SettingsWrittenAreReadBackFromTheIniFile) {
    QTemporaryDir folder;
    QString path = folder.filePath("tavrin.ini");
    {
        // The Profile is destroyed at the end of this block, so the file read just after holds
        // what it wrote on destruction, without any Flush call.
        Profile profile(path);
        profile.WriteProfileLineWidth(3);
        profile.WriteProfileColors(Rgb(255, 0, 0), Rgb(0, 0, 255));
        profile.WriteProfileBackgroundColor(Rgb(1, 2, 3));
        profile.WriteProfileInt("Remote Host", "Port", 2504);
        profile.WriteProfileString("Remote Host", "Name", "solver.local");
    }
    std::string text = FileText(path);
    EXPECT_NE(text.find("[VisualSettings]"), std::string::npos);
    EXPECT_NE(text.find("LineColor=255\n"), std::string::npos);  // COLORREF: red in the lowest byte
    // Blue sits in the third byte: 255 × 65536 = 16711680.
    EXPECT_NE(text.find("FontColor=16711680\n"), std::string::npos);

    Profile profile(path);
    EXPECT_EQ(profile.GetProfileLineWidth(), 3);
    Profile::Colors colors = profile.GetProfileColors();
    EXPECT_EQ(colors.line, Rgb(255, 0, 0));
    EXPECT_EQ(colors.font, Rgb(0, 0, 255));
    EXPECT_EQ(colors.background, Rgb(1, 2, 3));
    EXPECT_EQ(profile.GetProfileInt("Remote Host", "Port", 2503), 2504);
    EXPECT_EQ(profile.GetProfileString("Remote Host", "Name"), "solver.local");
}

TEST(Profile, MissingOrBrokenValuesGiveTheDefaults) {
    QTemporaryDir folder;
    QString path = folder.filePath("tavrin.ini");
    // "wide" is not a number, so LineWidth reads back as 0, just as a missing key would. No colour
    // key or Remote Host key exists at all.
    std::ofstream(path.toStdString()) << "[VisualSettings]\nLineWidth=wide\n";
    Profile profile(path);
    EXPECT_EQ(profile.GetProfileLineWidth(), 0);
    Profile::Colors colors = profile.GetProfileColors();
    EXPECT_EQ(colors.line, 0u);
    EXPECT_EQ(colors.background, kWhite);
    // A missing key returns the caller's default, here 2503.
    EXPECT_EQ(profile.GetProfileInt("Remote Host", "Port", 2503), 2503);
}

TEST(Profile, AFontIsWrittenFieldByFieldAsSevenKeysOfTheIniFile) {
    QTemporaryDir folder;
    QString path = folder.filePath("tavrin.ini");
    LogFont font;
    font.SetFaceName("Arial \xC8");
    font.height = -12;
    font.weight = 700;
    font.italic = 1;
    font.underline = 1;
    font.pitchAndFamily = 34;
    font.charSet = 238;
    Profile profile(path);
    profile.WriteProfileFont(font);
    ASSERT_TRUE(profile.Flush());
    const std::string text = FileText(path);
    for (const char* line : {"[VisualSettings]\n", "Height=-12\n", "Weight=700\n", "Italic=1\n", "Underline=1\n",
                             "PitchAndFamily=34\n", "CharSet=238\n", "FaceName="}) {
        EXPECT_NE(text.find(line), std::string::npos) << line;
    }
    // The face name was set from a raw byte, yet it reads back as the Unicode string compared here
    // rather than as that byte.
    EXPECT_EQ(profile.GetProfileString("VisualSettings", "FaceName"), QString::fromUtf8("Arial \u010C"));
}

// Values reach the file together when flushed, not one write per value.
TEST(Profile, ValuesReachTheFileWhenFlushed) {
    QTemporaryDir folder;
    QString path = folder.filePath("tavrin.ini");
    Profile profile(path);
    profile.WriteProfileInt("Remote Host", "Port", 2504);
    // Running the event loop shows that no timer or queued event writes the value early. Until
    // Flush, the file is absent or empty.
    QCoreApplication::processEvents();
    EXPECT_EQ(FileText(path), "");
    ASSERT_TRUE(profile.Flush());
    EXPECT_NE(FileText(path).find("Port=2504"), std::string::npos);
}

// Settings that cannot be written keep the previous file and are said once,
// with the file and the system's reason, however often they are flushed.
TEST(Profile, ASettingsFileThatCannotBeWrittenIsSaidOnceAndTheOldOneKept) {
    struct Case {
        const char* what;
        const char* reason;
    };
    std::vector<Case> cases = {{"folder replaced by a file", "Not a directory"},
                               {"file size limit", "File too large"}};
    // Root is not stopped by missing permission bits, so the read-only folder case runs only for
    // other users.
    if (::geteuid() != 0) cases.push_back({"read-only folder", "Permission denied"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir folder;
        QString settingsFolder = folder.filePath("settings");
        ASSERT_TRUE(QDir().mkpath(settingsFolder));
        QString path = settingsFolder + "/tavrin.ini";
        std::ofstream(path.toStdString()) << "[Remote Host]\nPort=2503\n";
        const std::string previous = FileText(path);
        // With the folder replaced by a regular file, any path beneath it fails with Not a
        // directory.
        if (std::string(c.what) == "folder replaced by a file") {
            QDir(settingsFolder).removeRecursively();
            std::ofstream(settingsFolder.toStdString()) << "a file";
            path = settingsFolder + "/tavrin.ini";
        }
        // With owner read and execute only, the folder can be listed, but nothing new can be
        // created in it.
        if (std::string(c.what) == "read-only folder") QFile::setPermissions(settingsFolder, QFile::ReadOwner | QFile::ExeOwner);

        std::vector<QString> told;
        Profile profile(path);
        profile.SetFailureReporter([&](const QString& text) { told.push_back(text); });
        rlimit unlimited{};
        getrlimit(RLIMIT_FSIZE, &unlimited);
        // SIGXFSZ is ignored so that crossing the zero size limit makes the write fail with File
        // too large instead of ending the test process. The old limit and the old handler are both
        // kept so they can be put back.
        const auto ignoredSignal = std::signal(SIGXFSZ, SIG_IGN);
        if (std::string(c.what) == "file size limit") {
            rlimit limited = unlimited;
            limited.rlim_cur = 0;
            setrlimit(RLIMIT_FSIZE, &limited);
        }
        bool flushed = true;
        // Three different values are flushed in turn, so each Flush has a change to write and
        // fails, yet the reporter must still be called only once.
        for (int change = 0; change < 3; ++change) {
            profile.WriteProfileInt("Remote Host", "Port", 2504 + change);
            // Flush comes first so that it runs every time. With flushed first, the && would skip
            // every Flush after the first failure.
            flushed = profile.Flush() && flushed;
        }
        // The limit, the handler and the folder permissions are put back before any check, so a
        // failing assertion leaves nothing behind and QTemporaryDir can still delete the folder.
        setrlimit(RLIMIT_FSIZE, &unlimited);
        std::signal(SIGXFSZ, ignoredSignal);
        QFile::setPermissions(settingsFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        EXPECT_FALSE(flushed);
        ASSERT_EQ(told.size(), 1u);
        EXPECT_TRUE(told[0].contains(path)) << told[0].toStdString();
        EXPECT_TRUE(told[0].contains(c.reason)) << told[0].toStdString();
        // When the folder was replaced by a file, there is no settings file to compare.
        if (QFileInfo(settingsFolder).isDir()) {
            EXPECT_EQ(FileText(path), previous);
        }
    }
}

TEST(RecentFileList, NewestFirstEachOnceAtMostFive) {
    RecentFileList list(5);
    // Trace: a, b and c give c b a. Adding a again moves it to the front instead of adding a
    // duplicate. d and e fill the list to e d a c b, and f then pushes out the oldest, b.
    for (const char* name : {"/a.pf", "/b.pf", "/c.pf", "/a.pf", "/d.pf", "/e.pf", "/f.pf"}) list.Add(name);
    EXPECT_EQ(list.Files(), (QStringList{"/f.pf", "/e.pf", "/d.pf", "/a.pf", "/c.pf"}));
    list.Remove("/d.pf");
    EXPECT_EQ(list.Files(), (QStringList{"/f.pf", "/e.pf", "/a.pf", "/c.pf"}));

    QTemporaryDir folder;
    Profile profile(folder.filePath("tavrin.ini"));
    list.WriteList(profile);
    // Keys are numbered from 1, newest first.
    EXPECT_EQ(profile.GetProfileString("Recent File List", "File1"), "/f.pf");
    RecentFileList read(5);
    read.ReadList(profile);
    EXPECT_EQ(read.Files(), list.Files());
    // Index 0 becomes the mnemonic &1, and the & in the name is doubled so the menu shows it as
    // written.
    EXPECT_EQ(RecentFileList::MenuText(0, "/x/R&D.pf"), "&1 /x/R&&D.pf");
}

}  // namespace
