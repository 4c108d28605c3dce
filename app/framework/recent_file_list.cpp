/*
 * Keeps the recent-file list in memory, newest first, and moves it to and from the profile's
 * "Recent File List" section as File1, File2 and so on.
 */
#include "recent_file_list.h"

#include <QDir>
#include <QFileInfo>

#include "profile.h"

namespace {

// Paths are compared as the file system sees them.
QString Canonical(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

QString KeyOf(int index) { return QStringLiteral("File%1").arg(index + 1); }

}  // namespace

void RecentFileList::Add(const QString& path) {
    // Added paths are made absolute and cleaned, so one file reached by two spellings is kept
    // once; removeAll then prepend moves a repeat to the front.
    QString canonical = Canonical(path);
    files_.removeAll(canonical);
    files_.prepend(canonical);
    while (files_.size() > size_) files_.removeLast();
}

void RecentFileList::Remove(const QString& path) { files_.removeAll(Canonical(path)); }

void RecentFileList::ReadList(const Profile& profile) {
    files_.clear();
    for (int i = 0; i < size_; ++i) {
        QString path = profile.GetProfileString(kSection, KeyOf(i));
        // Paths read back are not made canonical, and empty or repeated entries are skipped, so
        // the list may be shorter than the keys.
        if (!path.isEmpty() && !files_.contains(path)) files_.append(path);
    }
}

void RecentFileList::WriteList(Profile& profile) const {
    for (int i = 0; i < size_; ++i) {
        if (i < files_.size()) {
            profile.WriteProfileString(kSection, KeyOf(i), files_[i]);
        } else {
            profile.RemoveProfileKey(kSection, KeyOf(i));
        }
    }
}

QString RecentFileList::MenuText(int index, const QString& path) {
    QString shown = QDir::toNativeSeparators(path);
    shown.replace('&', "&&");
    return QStringLiteral("&%1 %2").arg(index + 1).arg(shown);
}
