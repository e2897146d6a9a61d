#pragma once
// zelvo.ini: sections and keys compared without case, values as text with the spaces around them
// dropped. Nothing is cached: every read parses the file as it is now, so it sees the last write
// of any part of the program.
//
// A settings file that cannot be read soundly (not a regular file, unreadable, larger than any
// real one could be, not text) is never rewritten: the clerk is told once which file and why,
// and for the rest of the run every read of it gives the default and every write to it is dropped.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace zorvik {

class Prompter;

class TSettingsStore {
public:
    // A new run of the program: no file is refused yet, and a refused one is told through this
    // prompter (nobody is told without one). EndRun forgets the prompter.
    static void BeginRun(Prompter* prompter);
    static void EndRun();
    // The largest settings file read; a real one is a few kilobytes.
    static constexpr qint64 kMaxBytes = 64 * 1024 * 1024;

    explicit TSettingsStore(QString path) : path_(std::move(path)) {}

    QString ReadString(const QString& section, const QString& key, const QString& def) const;
    // A value that is not an integer reads as the default.
    int ReadInteger(const QString& section, const QString& key, int def) const;
    // A write that cannot reach the disk is lost silently.
    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, int value);
    // Several keys of one section in one rewrite of the file.
    void WriteStrings(const QString& section, const QList<QPair<QString, QString>>& values);

    // The same in the "Options" section.
    QString option(const QString& key, const QString& def) const { return ReadString("Options", key, def); }
    int optionInt(const QString& key, int def) const { return ReadInteger("Options", key, def); }
    void setOption(const QString& key, const QString& value) { WriteString("Options", key, value); }

    const QString& path() const { return path_; }
    // The file could not be read soundly in this run and is left alone.
    bool Refused() const;

private:
    // The lines of the file; false when it cannot be read soundly (then it is refused).
    bool readLines(QStringList& lines) const;
    QString path_;
};

}  // namespace zorvik
