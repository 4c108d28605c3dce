#pragma once

#include <QSettings>
#include <QString>

#include <functional>

#include "color.h"
#include "drawing_records.h"

// The user's settings, in an INI file of the user's own: sections and keys
// as the program has always named them, numbers and colours (0x00BBGGRR) as
// integers. Values written are kept in memory and reach the file together
// at Flush (the program flushes at exit and when a window's placement
// changes), and the file is replaced whole, so a write that fails keeps
// the previous file.
class Profile {
public:
    static constexpr const char* kRegistryKey = "Local AppWizard-Generated Applications";
    static constexpr const char* kVisualSettings = "VisualSettings";

    // The file of the user scope for the program's title, under the
    // program's registry key.
    static QString DefaultPath(const QString& applicationTitle);

    explicit Profile(const QString& path);

    QString Path() const { return settings_.fileName(); }

    // Writes what changed since the last flush to the file. False when it
    // could not be written; the first such failure is told to the reporter
    // (the path and the system's reason), later ones are not.
    bool Flush();
    using FailureReporter = std::function<void(const QString& text)>;
    void SetFailureReporter(FailureReporter reporter) { reportFailure_ = std::move(reporter); }

    int GetProfileInt(const QString& section, const QString& key, int defaultValue) const;
    QString GetProfileString(const QString& section, const QString& key, const QString& defaultValue = {}) const;
    void WriteProfileInt(const QString& section, const QString& key, int value);
    void WriteProfileString(const QString& section, const QString& key, const QString& value);
    void RemoveProfileKey(const QString& section, const QString& key);

    // The "VisualSettings" section: the defaults of new network views.
    int GetProfileLineWidth() const;
    struct Colors {
        ColorRef line = 0;
        ColorRef font = 0;
        ColorRef background = kWhite;
    };
    Colors GetProfileColors() const;
    void WriteProfileLineWidth(int width);
    void WriteProfileBackgroundColor(ColorRef color);
    void WriteProfileColors(ColorRef line, ColorRef font);
    // Height, weight, italic, underline, pitch and family, character set
    // and face name, in `section` or "VisualSettings".
    void WriteProfileFont(const LogFont& font, const QString& section = kVisualSettings);

private:
    QString KeyOf(const QString& section, const QString& key) const { return section + '/' + key; }

    // QSettings writes its whole file soon after every change; this one
    // writes only when flushed.
    class FlushedSettings : public QSettings {
    public:
        FlushedSettings(const QString& path) : QSettings(path, QSettings::IniFormat) {}

    protected:
        bool event(QEvent* event) override;
    };

    QString WriteFailureReason() const;

    mutable FlushedSettings settings_;
    FailureReporter reportFailure_;
    bool failureTold_ = false;
};
