#pragma once
// zelvo.ini: sections and keys compared without case, values as text. Nothing is cached: every
// read parses the file as it is now, so it sees the last write of any part of the program.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace zorvik {

class TSettingsStore {
public:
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

private:
    QStringList readLines() const;
    QString path_;
};

}  // namespace zorvik
