#pragma once
// Wine's registry read from its text files in the prefix (system.reg for the local machine,
// user.reg for the current user), so the program sees the values a Windows program under Wine
// sees. Read-only: the files belong to Wine, which rewrites them while it runs.
#include "platform/Registry.h"

namespace zorvik {

class WineRegistry final : public Registry {
public:
    // prefixFolder: the Wine prefix, holding system.reg and user.reg.
    explicit WineRegistry(QString prefixFolder) : prefix_(std::move(prefixFolder)) {}

    // Never written: these refuse.
    bool writeString(Hive, const QString&, const QString&, const QString&) override { return false; }
    bool writeDword(Hive, const QString&, const QString&, quint32) override { return false; }
    // Text values: "…", str(2):"…" (and str(7), its first string), hex(1) and hex(2) UTF-16 bytes.
    bool readString(Hive hive, const QString& key, const QString& name, QString& value) const override;
    bool keyExists(Hive hive, const QString& key) const override;

private:
    QString prefix_;
};

// The text value `name` (empty for the default value "@") of `key` in the text of one Wine
// registry file. Key paths are relative to the file's root ("Software\\Infocrypt\\Sbersign50")
// and compared without case, as are value names. False when missing or not text.
bool readWineRegistryText(const QByteArray& file, const QString& key, const QString& name, QString& value);
bool wineRegistryHasKey(const QByteArray& file, const QString& key);

}  // namespace zorvik
