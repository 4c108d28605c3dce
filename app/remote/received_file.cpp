/*
 * Makes a private temporary folder with one new file in it, writes received bytes straight
 * through, syncs them to disk, and removes both. Create must come before Write and Finish. Discard
 * undoes whatever Create made, and Create itself calls Discard first.
 */
#include "received_file.h"

#include <unistd.h>

#include <QDir>
#include <QTemporaryDir>

namespace {

QString Joined(const QString& folder, const QString& name) {
    // Avoids a doubled separator: "/tmp/" joins as "/tmp/name", and "/tmp" joins as "/tmp/name"
    // too.
    return folder.endsWith(QDir::separator()) || folder.endsWith('/') ? folder + name : folder + '/' + name;
}

}  // namespace

QString ReceivedFile::TemporaryRoot() {
    for (const char* variable : {"TEMP", "TMP"}) {
        QString root = qEnvironmentVariable(variable);
        if (!root.isEmpty()) return root;
    }
    return QDir::tempPath();
}

bool ReceivedFile::Create() {
    Discard();
    // The folder is made with mode 0700 and fails rather than reuse a name
    // that exists, a link among them.
    QTemporaryDir folder(Joined(TemporaryRoot(), "tavrin-remote-XXXXXX"));
    if (!folder.isValid()) return false;
    file_.setFileName(Joined(folder.path(), kFileName));
    if (!file_.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) return false;
    // Auto-removal is turned off only once the file is open, so a failed open lets the
    // QTemporaryDir destructor delete the new folder.
    folder.setAutoRemove(false);
    folder_ = folder.path();
    return true;
}

bool ReceivedFile::Write(std::string_view bytes) {
    return file_.isOpen() && file_.write(bytes.data(), static_cast<qint64>(bytes.size())) ==
                                 static_cast<qint64>(bytes.size());
}

bool ReceivedFile::Finish() {
    // fsync pushes the written bytes to the disk before close, so success means the data is
    // stored, not only buffered.
    if (!file_.isOpen() || ::fsync(file_.handle()) != 0) return false;
    file_.close();
    return file_.error() == QFileDevice::NoError;
}

void ReceivedFile::Discard() {
    if (folder_.isEmpty()) return;
    file_.close();
    file_.remove();
    QDir().rmdir(folder_);
    folder_.clear();
}
