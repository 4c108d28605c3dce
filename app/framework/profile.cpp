/*
 * Keeps the user's settings in a QSettings INI file that is written only when Flush is called,
 * because the nested settings class swallows the update request that QSettings posts to itself.
 * Reads and writes go through section and key joined by a slash. The visual-settings helpers store
 * colours and font fields as integers, and the face name as a string converted from Windows-1250.
 * A failed flush is reported once, with a reason found by trying to write a file at the same path.
 */
#include "profile.h"

#include <QEvent>
#include <QSaveFile>

#include "windows_1250.h"

QString Profile::DefaultPath(const QString& applicationTitle) {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, kRegistryKey, applicationTitle).fileName();
}

Profile::Profile(const QString& path) : settings_(path) {}

bool Profile::FlushedSettings::event(QEvent* event) {
    // QSettings posts UpdateRequest to itself to write the file after a change; swallowing it here
    // leaves all writing to Flush.
    if (event->type() == QEvent::UpdateRequest) return true;
    return QSettings::event(event);
}

bool Profile::Flush() {
    settings_.sync();
    if (settings_.status() == QSettings::NoError) return true;
    // failureTold_ is never reset, so only the first failed flush in the object's life reaches the
    // reporter, and only when a reporter is set.
    if (!failureTold_ && reportFailure_) {
        failureTold_ = true;
        reportFailure_(QStringLiteral("Cannot save the settings in %1: %2.\nThe changes of this session are lost; "
                                      "the previous settings are kept.")
                           .arg(Path(), WriteFailureReason()));
    }
    return false;
}

// QSettings says only that its file could not be written; the system's
// reason comes from making the same kind of file beside it, dropped after.
QString Profile::WriteFailureReason() const {
    // QSaveFile writes to a temporary file beside the target, and cancelWriting drops it, so the
    // settings file itself is not replaced by the probe.
    QSaveFile probe(Path());
    if (!probe.open(QIODevice::WriteOnly)) return probe.errorString();
    const QByteArray block(4096, ' ');
    const bool written = probe.write(block) == block.size() && probe.flush();
    // When the probe succeeds the system gives no reason, so a general one is used.
    const QString reason = written ? QStringLiteral("the file could not be written") : probe.errorString();
    probe.cancelWriting();
    return reason;
}

int Profile::GetProfileInt(const QString& section, const QString& key, int defaultValue) const {
    bool ok = false;
    // A stored value that is missing or not a number gives the default, not 0.
    int value = settings_.value(KeyOf(section, key)).toInt(&ok);
    return ok ? value : defaultValue;
}

QString Profile::GetProfileString(const QString& section, const QString& key, const QString& defaultValue) const {
    return settings_.value(KeyOf(section, key), defaultValue).toString();
}

void Profile::WriteProfileInt(const QString& section, const QString& key, int value) {
    settings_.setValue(KeyOf(section, key), value);
}

void Profile::WriteProfileString(const QString& section, const QString& key, const QString& value) {
    settings_.setValue(KeyOf(section, key), value);
}

void Profile::RemoveProfileKey(const QString& section, const QString& key) {
    settings_.remove(KeyOf(section, key));
}

int Profile::GetProfileLineWidth() const { return GetProfileInt(kVisualSettings, "LineWidth", 0); }

Profile::Colors Profile::GetProfileColors() const {
    Colors colors;
    colors.line = static_cast<ColorRef>(GetProfileInt(kVisualSettings, "LineColor", 0));
    colors.font = static_cast<ColorRef>(GetProfileInt(kVisualSettings, "FontColor", 0));
    colors.background =
        static_cast<ColorRef>(GetProfileInt(kVisualSettings, "BackgroundColor", static_cast<int>(kWhite)));
    return colors;
}

void Profile::WriteProfileLineWidth(int width) { WriteProfileInt(kVisualSettings, "LineWidth", width); }

void Profile::WriteProfileBackgroundColor(ColorRef color) {
    WriteProfileInt(kVisualSettings, "BackgroundColor", static_cast<int>(color));
}

void Profile::WriteProfileColors(ColorRef line, ColorRef font) {
    WriteProfileInt(kVisualSettings, "LineColor", static_cast<int>(line));
    WriteProfileInt(kVisualSettings, "FontColor", static_cast<int>(font));
}

void Profile::WriteProfileFont(const LogFont& font, const QString& section) {
    WriteProfileInt(section, "Height", font.height);
    WriteProfileInt(section, "Weight", font.weight);
    WriteProfileInt(section, "Italic", font.italic);
    WriteProfileInt(section, "Underline", font.underline);
    WriteProfileInt(section, "PitchAndFamily", font.pitchAndFamily);
    WriteProfileInt(section, "CharSet", font.charSet);
    WriteProfileString(section, "FaceName", FromWindows1250(font.FaceName()));
}
