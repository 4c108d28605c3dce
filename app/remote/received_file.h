#pragma once

#include <string_view>

#include <QFile>
#include <QString>

// The file a remote solver server's network is written to before it opens
// as a document. Each connection makes it in a new folder of its own,
// readable by the user alone, inside "TEMP", else "TMP", else the system's
// temporary folder; so no one else can put a file or a link in its place,
// and a network of an earlier connection is never mistaken for it.
class ReceivedFile {
public:
    // Gives the document its title.
    static constexpr const char* kFileName = "ObtainedFromRemoteSolver.pf";

    ReceivedFile() = default;
    ReceivedFile(const ReceivedFile&) = delete;
    ReceivedFile& operator=(const ReceivedFile&) = delete;
    ~ReceivedFile() { Discard(); }

    // The folder the private folders are made in.
    static QString TemporaryRoot();

    // A new folder and the empty file in it; false, with nothing left
    // behind, when either cannot be made.
    bool Create();
    // Each write goes to the system at once, unbuffered: a full disk fails
    // the write that meets it.
    bool Write(std::string_view bytes);
    // Flushes the whole file to the disk and closes it; it stays where it
    // is until Discard, and Path() names it. False when the disk refused it:
    // the file is then unfinished.
    bool Finish();
    // Removes the file, finished or not, with its folder.
    void Discard();

    QString Path() const { return file_.fileName(); }

private:
    QFile file_;
    QString folder_;
};
