#pragma once
// The Windows registry as this platform meets it: a small store of keys holding text and
// 32-bit values, one file per hive.
#include <QMap>
#include <QString>
#include <QVariant>

namespace zorvik {

enum class Hive { CurrentUser, LocalMachine, ClassesRoot };

class Registry {
public:
    virtual ~Registry() = default;
    // Creates the key when missing. Returns false when the store cannot be written.
    virtual bool writeString(Hive hive, const QString& key, const QString& name, const QString& value) = 0;
    virtual bool writeDword(Hive hive, const QString& key, const QString& name, quint32 value) = 0;
    // Succeeds only when the value exists and is text.
    virtual bool readString(Hive hive, const QString& key, const QString& name, QString& value) const = 0;
    virtual bool keyExists(Hive hive, const QString& key) const = 0;
};

// Values of one hive: key path (compared without case) -> value name (without case) -> value.
// A QString value is text, a quint32 one a double word.
class MemoryRegistry : public Registry {
public:
    bool writeString(Hive hive, const QString& key, const QString& name, const QString& value) override;
    bool writeDword(Hive hive, const QString& key, const QString& name, quint32 value) override;
    bool readString(Hive hive, const QString& key, const QString& name, QString& value) const override;
    bool keyExists(Hive hive, const QString& key) const override;

    // For tests: the raw value, invalid when missing; and a switch that makes writes fail.
    QVariant value(Hive hive, const QString& key, const QString& name) const;
    void setReadOnly(bool ro) { readOnly_ = ro; }
    int writeCount() const { return writes_; }

protected:
    virtual bool persist(Hive) { return true; }
    using Values = QMap<QString, QPair<QString, QVariant>>;  // lower name -> (name, value)
    struct Key {
        QString path;
        Values values;
    };
    QMap<QString, Key> hives_[3];  // lower path -> key
    bool readOnly_ = false;
    int writes_ = 0;

private:
    bool put(Hive hive, const QString& key, const QString& name, const QVariant& v);
};

// The real store here: one JSON file per hive in a folder (by default the user's config folder).
class FileRegistry final : public MemoryRegistry {
public:
    explicit FileRegistry(QString folder = defaultFolder());
    static QString defaultFolder();

protected:
    bool persist(Hive hive) override;

private:
    QString fileOf(Hive hive) const;
    void load(Hive hive);
    QString folder_;
};

// Splits "A\B\C" at the last backslash into key "A\B" and value "C"; false when there is none.
bool splitRegistryPath(const QString& path, QString& key, QString& name);

// The raw operations of the settings layer: a full path whose last backslash separates the key
// from the value name.
bool regWriteText(Registry& reg, Hive hive, const QString& path, const QString& value);
bool regWriteDword(Registry& reg, Hive hive, const QString& path, quint32 value);
bool regReadText(const Registry& reg, Hive hive, const QString& path, QString& value);

}  // namespace zorvik
