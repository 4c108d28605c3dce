#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "option_table.h"
#include "scratch_folder.h"

// The driver as a user meets it: the program itself, run by the shell,
// its standard output and error kept in files.

namespace {

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

struct DriverRun {
    int status = -1;
    std::string out;
    std::string err;
};

class DriverCommandLine : public ::testing::Test {
protected:
    DriverCommandLine() : folder_("driver_command_line") {}

    // `arguments` go to the shell as written, from the scratch folder.
    DriverRun Run(const std::string& arguments) {
        const std::string command = "cd '" + (folder_ / "").string() + "' && '" OSTRAND_DRIVER "' " + arguments +
                                    " > stdout.txt 2> stderr.txt";
        DriverRun run;
        const int raw = std::system(command.c_str());
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        run.out = ReadFile(folder_ / "stdout.txt");
        run.err = ReadFile(folder_ / "stderr.txt");
        return run;
    }

    std::string CaseFile() const { return "'" TEST_DATA_DIR "/two_bus.cdf'"; }
    std::string Listing(const std::string& name) const { return ReadFile(folder_ / name); }

    ScratchFolder folder_;
};

TEST_F(DriverCommandLine, HelpListsEveryOptionAndSucceeds) {
    for (const char* help : {"-h", "--help", "-I -h"}) {
        SCOPED_TRACE(help);
        const DriverRun run = Run(help);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
        for (const OptionGroup& group : OptionGroups())
            for (const OptionEntry& entry : group.entries)
                EXPECT_NE(run.out.find(std::string("\n  -") + entry.letter), std::string::npos)
                    << "option " << entry.letter << " is not listed";
    }
}

TEST_F(DriverCommandLine, WithoutACaseTheUsagePointsToHelp) {
    for (const char* arguments : {"", "-I -T0.001"}) {
        SCOPED_TRACE(arguments);
        const DriverRun run = Run(arguments);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find("usage: ostrand"), std::string::npos);
        EXPECT_NE(run.err.find("ostrand -h"), std::string::npos);
    }
}

// What the run passes over is told in one line each, and the listing is
// the one the run writes without it (a clamped value: with the value used).
TEST_F(DriverCommandLine, PassedOverArgumentsWarnOnceEachAndTheRunGoesOn) {
    struct Case {
        const char* given;
        const char* meant;
        std::vector<const char*> warnings;
    };
    const Case cases[] = {
        {"-Z -I CASE out.txt", "-I CASE out.txt", {"\"-Z\" is not known"}},
        {"-I -T5 CASE out.txt", "-I -T0.001 CASE out.txt", {"-T5 is outside 1e-10 to 0.001; 0.001 is used"}},
        {"-I -F2 CASE out.txt", "-I -F1 CASE out.txt", {"-F2 is outside 0.001 to 1; 1 is used"}},
        {"-I -M5000 CASE out.txt", "-I -M1000 CASE out.txt", {"-M5000 is outside 0 to 1000; 1000 is used"}},
        {"-I CASE out.txt a b", "-I CASE out.txt", {"\"a\" after the listing file", "\"b\" after the listing file"}},
    };
    auto withCase = [this](std::string arguments) { return arguments.replace(arguments.find("CASE"), 4, CaseFile()); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        const DriverRun meant = Run(withCase(c.meant));
        ASSERT_EQ(meant.status, 0) << meant.err;
        EXPECT_EQ(meant.err, "");
        const std::string expected = Listing("out.txt");
        const DriverRun given = Run(withCase(c.given));
        EXPECT_EQ(given.status, 0) << given.err;
        EXPECT_EQ(Listing("out.txt"), expected);
        const std::vector<std::string> lines = Lines(given.err);
        ASSERT_EQ(lines.size(), c.warnings.size()) << given.err;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_TRUE(lines[i].starts_with("Warning: ")) << lines[i];
            EXPECT_NE(lines[i].find(c.warnings[i]), std::string::npos) << lines[i];
        }
    }
}

// Read for every row of the continuation's table, a clamped option is
// still told once.
TEST_F(DriverCommandLine, AnOptionReadOftenWarnsOnce) {
    std::ofstream(folder_ / "load.k") << "2 0 0 0.5 0.1 0\n";
    const DriverRun run = Run("-I -O11 -Kload.k -Hpv.txt " + CaseFile());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_GT(Lines(Listing("pv.txt")).size(), 2u);
    EXPECT_EQ(run.err, "Warning: option -O11 is outside 6 to 10; 10 is used\n");
}

TEST_F(DriverCommandLine, FailuresSayWhatWasMissing) {
    struct Case {
        std::string arguments;
        const char* hint;
    };
    const Case cases[] = {
        // A continuation without a direction file: where to give one.
        {"-I -Hpv.txt " + CaseFile(), "The load-increase direction is zero: name a direction file with -K<file>"},
        // An IEEE case read as the default card deck: what -I does.
        {CaseFile(), "The network has no buses: the file reads like an IEEE common format case, which -I reads"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const DriverRun run = Run(c.arguments);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find(c.hint), std::string::npos) << run.err;
    }
    // A direction file that gives nothing needs no pointer to -K.
    std::ofstream(folder_ / "empty.k") << "C no bus grows\n";
    const DriverRun named = Run("-I -Kempty.k -Hpv.txt " + CaseFile());
    EXPECT_EQ(named.status, 1);
    EXPECT_NE(named.err.find("The load-increase direction is zero\n"), std::string::npos) << named.err;
}

// Runs of blanks and line ends as one blank, so that a text wrapped in a
// page compares with a message on one line.
std::string OneLine(const std::string& text) {
    std::string line;
    for (const char c : text) {
        const bool blank = c == ' ' || c == '\n' || c == '\r' || c == '\t';
        if (!blank)
            line += c;
        else if (!line.empty() && line.back() != ' ')
            line += ' ';
    }
    return line;
}

// The README's and the manual's point-of-collapse example: what they quote
// is what the commands print. With the reactive limits on, the run ends at
// the load where the curve turns; with -q it says where the nose lies and
// writes the listing, bus 14 at the voltage quoted.
TEST_F(DriverCommandLine, ThePointOfCollapseExampleIsWhatTheCommandsPrint) {
    const std::string readme = OneLine(ReadFile(SOURCE_DIR "/README.md"));
    const std::string manual = OneLine(ReadFile(SOURCE_DIR "/app/help/manual/solver.html"));
    const std::string sample = "-I '" SOURCE_DIR "/examples/ieee14.cdf' '-K" SOURCE_DIR "/examples/ieee14.k' -C nose.txt";

    const DriverRun limited = Run(sample);
    EXPECT_EQ(limited.status, 1);
    const std::vector<std::string> said = Lines(limited.err);
    ASSERT_FALSE(said.empty());
    EXPECT_NE(said.back().find("limit-induced"), std::string::npos) << limited.err;
    for (std::size_t i = 0; i + 1 < said.size(); ++i) EXPECT_EQ(said[i], "The Jacobian is singular");
    EXPECT_NE(readme.find('"' + said.back() + '"'), std::string::npos) << said.back();
    EXPECT_NE(manual.find('"' + said.back() + '"'), std::string::npos) << said.back();

    const DriverRun nose = Run(sample + " -q");
    EXPECT_EQ(nose.status, 0);
    ASSERT_EQ(Lines(nose.err).size(), 1u) << nose.err;
    const std::string where = Lines(nose.err).front();
    EXPECT_NE(where.find("The point of collapse is at a total load of"), std::string::npos);
    EXPECT_NE(readme.find('"' + where + '"'), std::string::npos) << where;
    EXPECT_NE(manual.find('"' + where + '"'), std::string::npos) << where;
    std::string bus14;
    for (const std::string& line : Lines(Listing("nose.txt")))
        if (line.rfind(" 0   14 ", 0) == 0) bus14 = line.substr(8, 6);
    EXPECT_EQ(bus14, "0.6997");
    EXPECT_NE(readme.find("bus 14 at " + bus14 + " p.u."), std::string::npos);
    EXPECT_NE(manual.find("bus 14 at " + bus14 + " p.u."), std::string::npos);
}

// An output that is an input, or another output, is refused before anything
// is written: the inputs stay as they were and no output appears.
TEST_F(DriverCommandLine, AnOutputThatIsAnInputOrAnotherOutputIsRefused) {
    const std::string caseText = ReadFile(TEST_DATA_DIR "/two_bus.cdf");
    const std::string directionText = "2 0 0 0.5 0.1 0\n";
    struct Case {
        const char* arguments;
        const char* names;  // the two files the message names, in its order
    };
    const Case cases[] = {
        {"-I case.cdf case.cdf", "The listing case.cdf is the same file as the case file case.cdf"},
        {"-I case.cdf -wcase.cdf out.txt", "option w case.cdf is the same file as the case file case.cdf"},
        {"-I case.cdf -Wcase.cdf -s", "option W case.cdf is the same file as the case file case.cdf"},
        {"-I case.cdf -Kdir.k -Hcase.cdf", "option H case.cdf is the same file as the case file"},
        {"-I case.cdf -Kdir.k -Hdir.k", "option H dir.k is the same file as the direction file of option K dir.k"},
        {"-I case.cdf -Kdir.k -cdir.k", "option c dir.k is the same file as the direction file of option K dir.k"},
        {"-I case.cdf -ycase.cdf out.txt", "option y case.cdf is the same file as the case file"},
        {"-I case.cdf -lcase.cdf out.txt", "option l case.cdf is the same file as the case file"},
        {"-I case.cdf -Vdir.k out.txt -wdir.k", "option w dir.k is the same file as the start file of option V"},
        {"-I case.cdf link.cdf", "The listing link.cdf is the same file as the case file case.cdf"},
        {"-I case.cdf hard.cdf", "The listing hard.cdf is the same file as the case file case.cdf"},
        {"-I case.cdf sub/../case.cdf", "The listing sub/../case.cdf is the same file as the case file"},
        {"-I case.cdf out.txt -wout.txt", "option w out.txt is the same file as the listing out.txt"},
        {"-I case.cdf -wx.cdf -Wsub/../x.cdf",
         "option W sub/../x.cdf is the same file as the case file of option w x.cdf"},
        {"-I case.cdf out.txt -lout.txt", "option l out.txt is the same file as the listing out.txt"},
        // Links to a file not made yet: the file they would make.
        {"-I case.cdf out.txt -Wlnk", "option W lnk is the same file as the listing out.txt"},
        {"-I case.cdf -Kdir.k -Hout.txt -clnk", "option c lnk is the same file as the table of option H out.txt"},
        {"-I case.cdf chain -wout.txt", "option w out.txt is the same file as the listing chain"},
        {"-I case.cdf out.txt -ysub/inner", "option y sub/inner is the same file as the listing out.txt"},
    };
    std::filesystem::create_directory(folder_ / "sub");
    std::ofstream(folder_ / "case.cdf", std::ios::binary) << caseText;
    std::filesystem::create_symlink("case.cdf", folder_ / "link.cdf");
    std::filesystem::create_hard_link(folder_ / "case.cdf", folder_ / "hard.cdf");
    std::filesystem::create_symlink("out.txt", folder_ / "lnk");
    std::filesystem::create_symlink("lnk", folder_ / "chain");
    std::filesystem::create_symlink("../out.txt", folder_ / "sub" / "inner");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        std::ofstream(folder_ / "dir.k", std::ios::binary) << directionText;
        // What a case wrongly let through is not there for the next.
        std::filesystem::remove(folder_ / "out.txt");
        std::filesystem::remove(folder_ / "x.cdf");
        const DriverRun run = Run(c.arguments);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find(c.names), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(": nothing is written"), std::string::npos) << run.err;
        EXPECT_EQ(ReadFile(folder_ / "case.cdf"), caseText);
        EXPECT_EQ(ReadFile(folder_ / "dir.k"), directionText);
        EXPECT_FALSE(std::filesystem::exists(folder_ / "out.txt"));
        EXPECT_FALSE(std::filesystem::exists(folder_ / "x.cdf"));
    }
    // The null device takes any number of outputs.
    const DriverRun run = Run("-I case.cdf /dev/null -w/dev/null -l/dev/null");
    EXPECT_EQ(run.status, 0) << run.err;
}

// Two new outputs in one folder reached by two paths (a bind mount) are one
// file, as two existing ones are: the second would replace the first.
TEST_F(DriverCommandLine, NewOutputsInOneFolderReachedTwoWaysAreOneFile) {
    std::filesystem::create_directory(folder_ / "a");
    std::filesystem::create_directory(folder_ / "b");
    if (::mount((folder_ / "a").c_str(), (folder_ / "b").c_str(), nullptr, MS_BIND, nullptr) != 0)
        GTEST_SKIP() << "a bind mount needs root in a mount namespace of its own: " << std::strerror(errno);
    const DriverRun run = Run("-I " + CaseFile() + " a/out.txt -Wb/out.txt");
    const DriverRun twoNames = Run("-I " + CaseFile() + " a/one.txt -Wb/two.txt");
    ::umount2((folder_ / "b").c_str(), MNT_DETACH);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("option W b/out.txt is the same file as the listing a/out.txt: nothing is written"),
              std::string::npos)
        << run.err;
    EXPECT_FALSE(std::filesystem::exists(folder_ / "a" / "out.txt"));
    EXPECT_EQ(twoNames.status, 0) << twoNames.err;
}

// A file that a run as root replaces stays its user's: owner, group and
// mode are those of the file it replaces.
TEST_F(DriverCommandLine, AReplacedFileKeepsItsOwnerGroupAndMode) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs root";
    constexpr uid_t kUser = 4321;
    constexpr gid_t kGroup = 4322;
    for (const char* arguments : {"out.txt", "/dev/null -Wout.txt"}) {
        SCOPED_TRACE(arguments);
        std::ofstream(folder_ / "out.txt") << "the user's\n";
        ASSERT_EQ(::chown((folder_ / "out.txt").c_str(), kUser, kGroup), 0);
        ASSERT_EQ(::chmod((folder_ / "out.txt").c_str(), 0664), 0);
        const DriverRun run = Run("-I " + CaseFile() + " " + arguments);
        EXPECT_EQ(run.status, 0) << run.err;
        struct stat replaced {};
        ASSERT_EQ(::stat((folder_ / "out.txt").c_str(), &replaced), 0);
        EXPECT_EQ(replaced.st_uid, kUser);
        EXPECT_EQ(replaced.st_gid, kGroup);
        EXPECT_EQ(replaced.st_mode & 07777, 0664u);
        EXPECT_NE(Listing("out.txt"), "the user's\n");
    }
}

// An output named through a link to a file not made yet makes that file,
// through any chain of links, and the links stay.
TEST_F(DriverCommandLine, AnOutputThroughALinkMakesTheFileTheLinkNames) {
    ASSERT_EQ(Run("-I " + CaseFile() + " plain.txt").status, 0);
    const std::string listing = Listing("plain.txt");
    std::filesystem::create_directory(folder_ / "sub");
    std::filesystem::create_symlink("out.txt", folder_ / "lnk");
    std::filesystem::create_symlink("lnk", folder_ / "chain");
    std::filesystem::create_symlink("../out.txt", folder_ / "sub" / "inner");
    for (const char* link : {"lnk", "chain", "sub/inner"}) {
        SCOPED_TRACE(link);
        std::filesystem::remove(folder_ / "out.txt");
        const DriverRun run = Run("-I " + CaseFile() + " " + link);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(Listing("out.txt"), listing);
        EXPECT_TRUE(std::filesystem::is_symlink(folder_ / link));
    }
}

// An output named as one of the process's descriptors is written to that
// stream where the shell put it, after what the shell wrote there and
// before what it writes next: the file behind the stream is not replaced.
TEST_F(DriverCommandLine, AnOutputNamedAsADescriptorIsWrittenToThatStream) {
    const std::string driver = "'" OSTRAND_DRIVER "' ";
    const std::string run = driver + "-I " + CaseFile();
    ASSERT_EQ(Run("-I " + CaseFile() + " plain.txt -wplain.cdf").status, 0);
    const std::string listing = Listing("plain.txt");
    const std::string caseText = Listing("plain.cdf");
    ASSERT_EQ(Run("-Z -I " + CaseFile() + " plain.txt").status, 0);
    const std::string warning = Listing("stderr.txt");
    ASSERT_NE(warning, "");
    struct Case {
        std::string command;
        const char* file;
        std::string expected;
    };
    // Longer than any output: a tail left of it shows.
    const std::string previous = "previous line\n" + std::string(20000, 'x') + "\n";
    const Case cases[] = {
        {run + " /dev/stdout >> log.txt", "log.txt", previous + listing},
        {run + " /proc/self/fd/1 >> log.txt", "log.txt", previous + listing},
        {run + " /dev/fd/3 3>> log.txt", "log.txt", previous + listing},
        {run + " /dev/null -w/dev/stdout >> log.txt", "log.txt", previous + caseText},
        // Two outputs on one stream follow one another, as the shell's writes do.
        {run + " /dev/stdout -w/dev/stdout >> log.txt", "log.txt", previous + listing + caseText},
        {"{ echo HEADER; " + run + " /dev/stdout; echo FOOTER; } > log.txt", "log.txt",
         "HEADER\n" + listing + "FOOTER\n"},
        {driver + "-l/dev/stderr -Z -I " + CaseFile() + " out.txt 2>> log.txt", "log.txt", previous + warning},
        // A file opened to read and write without append ends where the
        // output ends, as after "> log.txt", wherever the output began.
        {run + " /dev/fd/3 3<> log.txt", "log.txt", listing},
        {run + " /dev/stdout 1<> log.txt", "log.txt", listing},
        {"{ echo HEADER; " + run + " /dev/stdout; } 1<> log.txt", "log.txt", "HEADER\n" + listing},
        {run + " /dev/null -w/dev/fd/3 3<> log.txt", "log.txt", caseText},
        // Two descriptors of one opening, and two openings that both append.
        {run + " /dev/stdout -w/dev/stderr > log.txt 2>&1", "log.txt", listing + caseText},
        {run + " /dev/stdout -w/dev/fd/3 >> log.txt 3>> log.txt", "log.txt", previous + listing + caseText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        std::ofstream(folder_ / "log.txt") << previous;
        const int status = std::system(("cd '" + (folder_ / "").string() + "' && " + c.command).c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        EXPECT_EQ(Listing(c.file), c.expected);
    }
}

// A pipe has no end to cut an output at: a listing piped on, and messages
// with it, are written whole and the run succeeds.
TEST_F(DriverCommandLine, AnOutputIntoAPipeIsWrittenWhole) {
    ASSERT_EQ(Run("-I " + CaseFile() + " plain.txt").status, 0);
    const std::string listing = Listing("plain.txt");
    ASSERT_EQ(Run("-Z -I " + CaseFile() + " plain.txt").status, 0);
    const std::string warning = Listing("stderr.txt");
    ASSERT_NE(warning, "");
    const std::string run = "cd '" + (folder_ / "").string() + "' && '" OSTRAND_DRIVER "' ";
    struct Case {
        std::string command;
        std::string expected;
    };
    const Case cases[] = {
        {run + "-I " + CaseFile() + " /dev/stdout", listing},
        {run + "-l/dev/stderr -Z -I " + CaseFile() + " out.txt 2>&1", warning},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        FILE* pipe = ::popen(c.command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string read;
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) read.append(buffer, n);
        const int status = ::pclose(pipe);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        EXPECT_EQ(read, c.expected);
    }
}

// A descriptor stands for the file it has open: a case read through one
// and an output written through another, or two outputs written through
// two openings of one file (the second would write over the first), are
// refused before anything is written.
TEST_F(DriverCommandLine, DescriptorsOfOneFileAreThatFile) {
    const std::string caseText = ReadFile(TEST_DATA_DIR "/two_bus.cdf");
    const std::string kept = "kept\n";
    struct Case {
        const char* command;
        const char* names;  // the two files the message names, in its order
    };
    const Case cases[] = {
        {"-I /dev/fd/3 /dev/stdout 3<case.cdf 1<>case.cdf",
         "The listing /dev/stdout is the same file as the case file /dev/fd/3"},
        {"-I /dev/stdin -W/dev/fd/3 out.txt <case.cdf 3<>case.cdf",
         "The case file of option W /dev/fd/3 is the same file as the case file /dev/stdin"},
        {"-I case.cdf /dev/stdout -W/dev/fd/3 1<>rw.txt 3<>rw.txt",
         "The case file of option W /dev/fd/3 is the same file as the listing /dev/stdout"},
        {"-I case.cdf /dev/stdout -W/dev/fd/3 1>>rw.txt 3<>rw.txt",
         "The case file of option W /dev/fd/3 is the same file as the listing /dev/stdout"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        std::ofstream(folder_ / "case.cdf", std::ios::binary) << caseText;
        std::ofstream(folder_ / "rw.txt", std::ios::binary) << kept;
        std::filesystem::remove(folder_ / "out.txt");
        const std::string command = "cd '" + (folder_ / "").string() + "' && '" OSTRAND_DRIVER "' " + c.command +
                                    " 2> stderr.txt";
        const int status = std::system(command.c_str());
        const std::string err = Listing("stderr.txt");
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
        EXPECT_NE(err.find(std::string(c.names) + ": nothing is written"), std::string::npos) << err;
        EXPECT_EQ(Listing("case.cdf"), caseText);
        EXPECT_EQ(Listing("rw.txt"), kept);
        EXPECT_FALSE(std::filesystem::exists(folder_ / "out.txt"));
    }
}

// A number option with text after its number, or written with a decimal
// comma, is refused naming the option, as a value that is no number is:
// run with its first digits, it would be another study.
TEST_F(DriverCommandLine, ANumberWithTextAfterItIsRefused) {
    const std::string study = "-I '" TEST_DATA_DIR "/case14.cdf' -K'" TEST_DATA_DIR "/case14_direction.k' -Hpv.txt ";
    for (const std::string option : {"-S0.8abc", "-k0.5x", "-L0.1x", "-z3x", "-S0,8", "-M0x", "-T1e-8x"}) {
        SCOPED_TRACE(option);
        const DriverRun run = Run(study + option + " out.txt");
        EXPECT_EQ(run.status, 1);
        const std::string message =
            "Option " + option.substr(1, 1) + " needs a number, not \"" + option.substr(2) + "\"";
        EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
    }
}

// A file the user may not write is refused as the shell refuses it, and
// left as it was.
TEST_F(DriverCommandLine, AFileTheUserMayNotWriteIsRefused) {
    if (::geteuid() == 0) GTEST_SKIP() << "run as root, who may write any file: the refusal needs an ordinary user";
    struct Case {
        const char* arguments;
        const char* kept;
    };
    const Case cases[] = {
        {"kept.lst", "kept.lst"},
        {"out.txt -wkept.cdf", "kept.cdf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        std::ofstream(folder_ / c.kept) << "kept\n";
        std::filesystem::permissions(folder_ / c.kept, std::filesystem::perms(0444));
        const DriverRun run = Run("-I " + CaseFile() + " " + c.arguments);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find(std::string(c.kept) + ": Permission denied"), std::string::npos) << run.err;
        EXPECT_EQ(Listing(c.kept), "kept\n");
    }
}

// A name as long as the folder takes is written, though the file written
// beside it first would have a longer one.
TEST_F(DriverCommandLine, AnOutputWithALongNameIsWritten) {
    ASSERT_EQ(Run("-I " + CaseFile() + " plain.txt").status, 0);
    const std::string listing = Listing("plain.txt");
    for (const std::size_t length : {236u, 240u, 255u}) {
        SCOPED_TRACE(length);
        const std::string name = std::string(length - 4, 'n') + ".lst";
        for (const std::string& arguments : {name, "/dev/null -w" + name}) {
            const DriverRun run = Run("-I " + CaseFile() + " " + arguments);
            EXPECT_EQ(run.status, 0) << run.err;
            EXPECT_TRUE(std::filesystem::is_regular_file(folder_ / name));
            if (arguments == name) {
                EXPECT_EQ(Listing(name), listing);
            }
            for (const auto& entry : std::filesystem::directory_iterator(folder_ / ""))
                EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
            std::filesystem::remove(folder_ / name);
        }
    }
}

// An option that cannot do what it asks says so: a warning where the run
// can go on, a failure with the system's reason where an output would be
// lost.
TEST_F(DriverCommandLine, OptionsThatCannotDoWhatTheyAskSaySo) {
    std::ofstream(folder_ / "load.k") << "2 0 0 0.5 0.1 0\n";
    std::ofstream(folder_ / "unknown.k") << "2 0 0 0.5 0.1 0\n77 Nowhere 0 0.1 0 0\n";
    std::ofstream(folder_ / "unknown.v") << "2 Load 1.0 0.0\n9 Far 1.0 0.0\n";
    std::ofstream(folder_ / "short.k") << "2 0 0 0.149 0.050\n";
    struct Case {
        std::string arguments;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {"-I -R5 CASE out.txt", 0, "Warning: option -R takes no value: \"5\" of \"-R5\" is ignored"},
        {"-I -qfoo CASE out.txt", 0,
         "Warning: option \"-qfoo\": the value \"foo\" is not known and the option is ignored"},
        {"-I -QY CASE out.txt", 0, "Warning: option \"-QY\": the value \"Y\" is not known and the option is ignored"},
        {"-I -6op.txt CASE out.txt", 0, "option -6 is read only with a column-80 deck and is ignored with -I"},
        {"-I -Kload.k -C -ynull.txt CASE out.txt", 0,
         "Warning: option -y is ignored with -C: the point of collapse writes its vector to the file of option C"},
        {"-I -l/nonexistent/log.txt CASE out.txt", 0,
         "Warning: cannot open the message file /nonexistent/log.txt of option l: No such file or directory"},
        {"-I -y/nonexistent/v.txt CASE out.txt", 1,
         "Cannot open output file /nonexistent/v.txt: No such file or directory"},
        {"-I -y/dev/full CASE out.txt", 1, "The unknown vector could not be written: No space left on device"},
        {"-I -Kunknown.k -L0.1 CASE out.txt", 0,
         "Option K file unknown.k, line 2: no bus is numbered 77 or named \"Nowhere\"; the line is passed over"},
        {"-I -Vunknown.v CASE out.txt", 0,
         "Option V file unknown.v, line 2: no bus is numbered 9 or named \"Far\"; the line is passed over"},
        {"-I -Kshort.k -L0.1 CASE out.txt", 1,
         "Option K file short.k, line 1: after the bus number 2 and the name \"0\" the line gives 3 of the 4 numbers "
         "it needs: Pmax is missing"},
        {"-I -wcard.cdf -Wtape.cdf CASE out.txt", 0,
         "Warning: options -w and -W are both given: only the case file of -W is written, and -wcard.cdf is ignored"},
        {"-I -Yv.txt CASE out.txt", 0,
         "Warning: option -Y hands the vector to a host program, which a command-line run has not; it is ignored"},
        {"-I -6 CASE out.txt", 0,
         "Warning: option -6 asks for a column-80 deck, but -I reads the case in the IEEE format; -6 only turns area "
         "interchange control off"},
        {"-I -4 -5 CASE out.txt", 0, "Warning: option -5 acts only with -3 and is ignored"},
        {"-I -4 CASE out.txt", 0, "Warning: option -4 acts only with -3 and is ignored"},
        {"-I -b CASE out.txt", 0, "Warning: option -b acts only with -L and is ignored"},
        {"-I -B2 CASE out.txt", 0, "Warning: option -B acts only with -v and is ignored"},
        {"-I -Kload.k -S0.5 CASE out.txt", 0, "Warning: option -S acts only with -H or -c and is ignored"},
        {"-I -z3 CASE out.txt", 0, "Warning: option -z acts only with -H or -c and is ignored"},
        {"-I -u CASE out.txt", 0, "Warning: option -u acts only with -H or -c and is ignored"},
        {"-I -U5 CASE out.txt", 0, "Warning: option -U acts only with -u and is ignored"},
        {"-I -7 -8 CASE out.txt", 0, "Warning: option -8 acts only with -H or -c and is ignored"},
        {"-I -7 CASE out.txt", 0, "Warning: option -7 acts only with -H or -c and is ignored"},
        {"-I -e CASE out.txt", 0, "Warning: option -e acts only with -H or -c and is ignored"},
        {"-I -f CASE out.txt", 0, "Warning: option -f acts only with -H or -c and is ignored"},
        {"-I -O CASE out.txt", 0, "Warning: option -O acts only with -H or -c and is ignored"},
        {"-I -m CASE out.txt", 0, "Warning: option -m acts only with -O and is ignored"},
        {"-I -G -23 CASE out.txt", 0, "Warning: option -2 acts only with -H or -c and is ignored"},
        {"-I -23 CASE out.txt", 0, "Warning: option -2 acts only with -G and is ignored"},
        {"-I -k0.5 CASE out.txt", 0, "Warning: option -k acts only with -H, -c or -C and is ignored"},
        {"-I -o0.001 CASE out.txt", 0, "Warning: option -o acts only with -H, -c or -C and is ignored"},
    };
    auto withCase = [this](std::string arguments) { return arguments.replace(arguments.find("CASE"), 4, CaseFile()); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const DriverRun run = Run(withCase(c.arguments));
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    // A message file whose name the folder cannot hold is refused when it is
    // opened, not when it would be put in place: the messages written
    // meanwhile go to the standard error, as for any other.
    const std::string tooLong = std::string(252, 'n') + ".txt";
    const DriverRun longName = Run(withCase("-I -s -qfoo -l" + tooLong + " CASE"));
    EXPECT_EQ(longName.status, 0) << longName.err;
    EXPECT_NE(longName.err.find("Warning: cannot open the message file " + tooLong +
                                " of option l: File name too long; messages go to the standard error"),
              std::string::npos)
        << longName.err;
    EXPECT_NE(longName.err.find("Warning: option \"-qfoo\""), std::string::npos) << longName.err;
    // A value an option knows is no warning, nor an option beside the one it
    // works with.
    for (const char* known :
         {"-I -qz CASE out.txt", "-I -qx CASE out.txt", "-I -QX CASE out.txt", "-I -q CASE out.txt",
          "-I -Kload.k -L0.1 -b CASE out.txt", "-I -Kload.k -Hpv.txt -S0.5 -z3 -u -U5 -7 -8 -e -f -O -m -k0.5 -o0.001 "
          "CASE out.txt", "-I -Kload.k -cpv.txt -G -23 CASE out.txt", "-I -Kload.k -C -k0.5 -o0.001 CASE out.txt",
          "-I -Kload.k -v0.9 -B2 CASE out.txt"}) {
        SCOPED_TRACE(known);
        const DriverRun run = Run(withCase(known));
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err.find("Warning"), std::string::npos) << run.err;
    }
}

// A byte-order mark before the title card, or letters of the title in
// Windows-1250, leave the MVA base the title card gives: the case solves as
// written. UTF-8 letters before the base would move it: the case is refused
// with the line, never solved on another base. Bus names alike.
TEST_F(DriverCommandLine, TitlesAndNamesNeverMoveTheFields) {
    const std::string clean = ReadFile(TEST_DATA_DIR "/facts_devices.cdf");
    std::ofstream(folder_ / "clean.cdf", std::ios::binary) << clean;
    const DriverRun reference = Run("-I clean.cdf clean.txt");
    ASSERT_EQ(reference.status, 0) << reference.err;
    auto changed = [&](const std::string& from, const std::string& to) {
        std::string text = clean;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    struct Case {
        const char* what;
        std::string text;
        const char* refusal;  // none: the case solves as the clean one
    };
    const Case cases[] = {
        {"a byte-order mark", "\xEF\xBB\xBF" + clean, nullptr},
        {"a Windows-1250 title", changed("Hand-made case", "H\xE1nd-m\xE1" "de c\xE1se"), nullptr},
        {"a UTF-8 title", changed("Hand-made case", "H\xC3\xA1nd-m\xC3\xA1" "de c\xC3\xA1se"),
         "case.cdf, line 1: column 38 stands after UTF-8 text (from column 12), which moves it"},
        {"a UTF-8 title after a byte-order mark",
         "\xEF\xBB\xBF" + changed("Hand-made case", "H\xC3\xA1nd-made case"),
         "case.cdf, line 1: column 38 stands after UTF-8 text (from column 12), which moves it"},
        {"a UTF-8 bus name", changed("   1 B1  ", "   1 B\xC3\xA1  "),
         "case.cdf, line 3: column 24 stands after UTF-8 text (from column 7), which moves it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(folder_ / "case.cdf", std::ios::binary) << c.text;
        std::filesystem::remove(folder_ / "case.txt");
        const DriverRun run = Run("-I case.cdf case.txt");
        if (!c.refusal) {
            EXPECT_EQ(run.status, 0) << run.err;
            EXPECT_EQ(run.err, "");
            EXPECT_EQ(Listing("case.txt"), Listing("clean.txt"));
        } else {
            EXPECT_EQ(run.status, 1);
            EXPECT_NE(run.err.find(c.refusal), std::string::npos) << run.err;
            EXPECT_FALSE(std::filesystem::exists(folder_ / "case.txt"));
        }
    }
}

// Windows-1250 names whose bytes also form valid UTF-8 (an uppercase letter
// before one of Š Ś Ť Ž Ź š ś ť ž ź Ł ł Ą ą Ş ş Ż ż Ľ ľ °) read as written,
// in every reader: the listing is the one of the same case with ASCII names.
// The same names written in UTF-8, and an emoji, either read right or are
// refused naming their line; never are the fields after them read moved.
TEST_F(DriverCommandLine, NamesReadAsTheirBytesOrAreRefused) {
    struct Name {
        const char* windows1250;  // none: no such spelling
        const char* ascii;        // as many letters
        const char* utf8;
    };
    const Name names[] = {
        {"R\xD3\xAF" "AN", "ROZAN", "R\xC3\x93\xC5\xBB" "AN"},
        {"PODR\xD3\xAF", "PODROZ", "PODR\xC3\x93\xC5\xBB"},
        {"\xDA\x9E" "ice", "Uzice", "\xC3\x9A\xC5\xBE" "ice"},
        {"\xDA\x8ELABINA", "UZLABINA", "\xC3\x9A\xC5\xBDLABINA"},
        {"P\xED\x9A\x9D" "ala", "Pistala", "P\xC3\xAD\xC5\xA1\xC5\xA5" "ala"},
        {"\xD6\xB0" "C", "OoC", "\xC3\x96\xC2\xB0" "C"},
        {"KR\x8AKO", "KRSKO", "KR\xC5\xA0KO"},
        {"Gda\xF1sk", "Gdansk", "Gda\xC5\x84sk"},
        {"\xA3\xD3" "D\x8F", "LODZ", "\xC5\x81\xC3\x93" "D\xC5\xB9"},
        {nullptr, "Smile", "Smile\xF0\x9F\x98\x80"},
        // Capitals whose pairs read as UTF-8 are a letter and an accent (ĚŠ,
        // ĚŽ, ÍŠ, ÍŽ), a phonetic letter (ĘŻ) or another Latin letter (ĂŞ).
        {"T\xCC\x8A" "ANY", "TESANY", "T\xC4\x9A\xC5\xA0" "ANY"},
        {"ST\xCC\x8E" "ERY", "STEZERY", "ST\xC4\x9A\xC5\xBD" "ERY"},
        {"N\xCD\x8EKOV", "NIZKOV", "N\xC3\x8D\xC5\xBDKOV"},
        {"L\xCD\x8ANICE", "LISNICE", "L\xC3\x8D\xC5\xA0NICE"},
        {"KN\xCC\x8EICE", "KNEZICE", "KN\xC4\x9A\xC5\xBDICE"},
        {"KN\xCC\x8E" "EVES", "KNEZEVES", "KN\xC4\x9A\xC5\xBD" "EVES"},
        {"V\xCC\x8ENICE", "VEZNICE", "V\xC4\x9A\xC5\xBDNICE"},
        {"M\xCC\x8AICE", "MESICE", "M\xC4\x9A\xC5\xA0ICE"},
        {"T\xCC\x8A" "ETICE", "TESETICE", "T\xC4\x9A\xC5\xA0" "ETICE"},
        {"CI\xCA\xAFKOWICE", "CIEZKOWICE", "CI\xC4\x98\xC5\xBBKOWICE"},
        {"M\xCA\xAF" "ENIN", "MEZENIN", "M\xC4\x98\xC5\xBB" "ENIN"},
        {"W\xCA\xAF" "E", "WEZE", "W\xC4\x98\xC5\xBB" "E"},
        {"R\xC3\xAAINARI", "RASINARI", "R\xC4\x82\xC5\x9EINARI"},
        {"OR\xC3\xAATIE", "ORASTIE", "OR\xC4\x82\xC5\x9ETIE"},
        {"C\xC3\xAA" "EIU", "CASEIU", "C\xC4\x82\xC5\x9E" "EIU"},
        {"TR2 T\xCC\x8A" "ANY", "TR2 TESANY", "TR2 T\xC4\x9A\xC5\xA0" "ANY"},
        {"220 OR\xC3\xAATIE", "220 ORASTIE", "220 OR\xC4\x82\xC5\x9ETIE"},
        {"T3 CI\xCA\xAFKOWICE", "T3 CIEZKOWICE", "T3 CI\xC4\x98\xC5\xBBKOWICE"},
        {"110 ST\xCC\x8E" "ERY", "110 STEZERY", "110 ST\xC4\x9A\xC5\xBD" "ERY"},
        {"B2 W\xCA\xAF" "E", "B2 WEZE", "B2 W\xC4\x98\xC5\xBB" "E"},
        {"2X KN\xCC\x8EICE", "2X KNEZICE", "2X KN\xC4\x9A\xC5\xBDICE"},
        // UTF-8 text mixing scripts: a Cyrillic letter typed in a Latin
        // word, a Latin one in a Cyrillic word, a Greek unit sign.
        {nullptr, "Sofia", "Sofi\xD1\x8F"},
        {nullptr, "Kiiv Energo", "K\xD0\xB8\xD1\x97\xD0\xB2 Energo"},
        {nullptr, "uF 10", "\xCE\xBC" "F 10"},
    };
    // A case file with slots for a name: the text each slot replaces, and
    // the width the name is padded to with blanks, as a user's editor pads
    // it, by letters. A name longer than a slot leaves it as it is.
    struct Slot {
        const char* text;
        const char* before;  // stays before the name
        int width;
        const char* after;   // stays after it
    };
    struct Format {
        const char* what;
        std::string text;
        const char* options;
        std::vector<Slot> slots;
    };
    const std::string cdf = ReadFile(TEST_DATA_DIR "/facts_devices.cdf");
    // The same case in card layout: each bus record on two lines, the
    // second from column 76.
    std::string cards = "CARD\n";
    bool inBuses = false;
    for (const std::string& line : Lines(cdf)) {
        if (line.starts_with("-999")) inBuses = false;
        cards += inBuses && line.size() > 75 ? line.substr(0, 75) + "\n" + line.substr(75) + "\n" : line + "\n";
        if (line.starts_with("BUS DATA")) inBuses = true;
    }
    const std::vector<Slot> ieeeSlots = {{"B2          ", "", 12, ""}, {"Hand-made case", "", 14, ""}};
    const Format formats[] = {
        {"IEEE tape", cdf, "-I", ieeeSlots},
        {"IEEE cards", cards, "-I", ieeeSlots},
        {"card deck", ReadFile(TEST_DATA_DIR "/case14.deck"), "",
         {{"BUS5    100.", "", 8, "100."}, {"IEEE 14-BUS", "", 11, ""}}},
        {"80-column deck", ReadFile(TEST_DATA_DIR "/five_bus.c80"), "-6 -q",
         {{"  2A1          20.0", "  2A1", 8, "  20.0"}, {"FIVE-BUS", "", 8, ""}}},
    };
    // A single-byte name has a letter a byte; a UTF-8 one, a letter for each
    // byte that does not continue a letter.
    auto letters = [](const std::string& text, bool utf8) {
        return utf8 ? std::count_if(text.begin(), text.end(),
                                    [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; })
                    : static_cast<std::ptrdiff_t>(text.size());
    };
    auto named = [&](const Format& format, const std::string& name, bool utf8 = false) {
        std::string text = format.text;
        for (const Slot& slot : format.slots) {
            const std::size_t at = text.find(slot.text);
            EXPECT_NE(at, std::string::npos) << slot.text;
            if (letters(name, utf8) > slot.width) continue;
            const std::string padded =
                slot.before + name + std::string(slot.width - letters(name, utf8), ' ') + slot.after;
            for (std::size_t from = at; from != std::string::npos; from = text.find(slot.text, from + padded.size()))
                text.replace(from, std::string(slot.text).size(), padded);
        }
        return text;
    };
    auto replaced = [](std::string text, const std::string& from, const std::string& to) {
        for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
        return text;
    };
    // A name's runs in every format go at once, each on its own files: the
    // table is long, and its runs wait for nothing but each other's end.
    enum Spelling { Ascii, Windows1250, Utf8, kSpellings };
    for (const Name& name : names) {
        std::string command = "cd '" + (folder_ / "").string() + "' && {";
        auto file = [](std::size_t formatIndex, int spelling, const char* suffix) {
            return "case" + std::to_string(formatIndex) + "_" + std::to_string(spelling) + suffix;
        };
        for (std::size_t f = 0; f < std::size(formats); ++f) {
            for (int spelling = Ascii; spelling < kSpellings; ++spelling) {
                if (spelling == Windows1250 && !name.windows1250) continue;
                const std::string text = spelling == Ascii         ? named(formats[f], name.ascii)
                                         : spelling == Windows1250 ? named(formats[f], name.windows1250)
                                                                   : named(formats[f], name.utf8, true);
                std::ofstream(folder_ / file(f, spelling, ".dat"), std::ios::binary) << text;
                std::filesystem::remove(folder_ / file(f, spelling, ".txt"));
                command += " { '" OSTRAND_DRIVER "' " + std::string(formats[f].options) + " " +
                           file(f, spelling, ".dat") + " " + file(f, spelling, ".txt") + " > /dev/null 2> " +
                           file(f, spelling, ".err") + "; echo $? > " + file(f, spelling, ".status") + "; } &";
            }
        }
        ASSERT_EQ(std::system((command + " wait; }").c_str()), 0);
        for (std::size_t f = 0; f < std::size(formats); ++f) {
            SCOPED_TRACE(std::string(formats[f].what) + ", " + name.ascii);
            auto status = [&](int spelling) { return std::stoi(Listing(file(f, spelling, ".status"))); };
            auto err = [&](int spelling) { return Listing(file(f, spelling, ".err")); };
            ASSERT_EQ(status(Ascii), 0) << err(Ascii);
            const std::string listing = Listing(file(f, Ascii, ".txt"));
            if (name.windows1250) {
                EXPECT_EQ(status(Windows1250), 0) << err(Windows1250);
                EXPECT_EQ(err(Windows1250), "");
                EXPECT_EQ(replaced(Listing(file(f, Windows1250, ".txt")), name.windows1250, name.ascii), listing);
            }
            if (status(Utf8) == 0) {
                EXPECT_EQ(replaced(Listing(file(f, Utf8, ".txt")), name.utf8, name.ascii), listing) << err(Utf8);
            } else {
                EXPECT_EQ(status(Utf8), 1);
                EXPECT_NE(err(Utf8).find(", line "), std::string::npos) << err(Utf8);
                EXPECT_NE(err(Utf8).find("after UTF-8 text"), std::string::npos) << err(Utf8);
                EXPECT_FALSE(std::filesystem::exists(folder_ / file(f, Utf8, ".txt")));
            }
        }
    }
}

// A replacement that a killed run left beside a file goes with the next run
// that writes the file. What the run did not make stays: another name, a
// link, a file with another link, one a live process writes (its lock held,
// whatever process ids this run can see) and one of a live process.
TEST_F(DriverCommandLine, ARunRemovesOnlyTheReplacementsOfKilledRuns) {
    // A process that has ended: its id is free until the system reuses it.
    const pid_t dead = ::fork();
    if (dead == 0) std::_Exit(0);
    ::waitpid(dead, nullptr, 0);
    const std::string pid = std::to_string(dead);
    enum class Kind { File, Link, HardLink, Locked };
    struct Case {
        std::string name;
        Kind kind;
        bool kept;
    };
    const Case cases[] = {
        {".out.lst." + pid + "-0.tmp", Kind::File, false},
        {".out.lst." + std::to_string(::getpid()) + "-0.tmp", Kind::File, true},
        {".other.lst." + pid + "-0.tmp", Kind::File, true},
        {".out.lst.0" + pid + "-0.tmp", Kind::File, true},
        {".out.lst." + pid + "-00.tmp", Kind::File, true},
        {".tmp", Kind::File, true},
        {"..tmp", Kind::File, true},
        {".out.lst." + pid + "-1.tmp", Kind::Link, true},
        {".out.lst." + pid + "-2.tmp", Kind::HardLink, true},
        {".out.lst." + pid + "-3.tmp", Kind::Locked, true},
    };
    std::ofstream(folder_ / "elsewhere.txt") << "another file";
    std::vector<int> locks;
    for (const Case& c : cases) {
        const std::filesystem::path path = folder_ / c.name;
        switch (c.kind) {
            case Kind::Link: std::filesystem::create_symlink("elsewhere.txt", path); break;
            case Kind::HardLink: std::filesystem::create_hard_link(folder_ / "elsewhere.txt", path); break;
            case Kind::File:
            case Kind::Locked: std::ofstream(path) << "half a listing"; break;
        }
        if (c.kind == Kind::Locked) {
            locks.push_back(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
            ASSERT_EQ(::flock(locks.back(), LOCK_EX), 0);
        }
    }
    const DriverRun run = Run("-I " + CaseFile() + " out.lst");
    EXPECT_EQ(run.status, 0) << run.err;
    for (const Case& c : cases)
        EXPECT_EQ(std::filesystem::exists(std::filesystem::symlink_status(folder_ / c.name)), c.kept) << c.name;
    EXPECT_EQ(Listing("elsewhere.txt"), "another file");
    for (const int lock : locks) ::close(lock);
}

}  // namespace
