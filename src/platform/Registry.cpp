/*
 * Keeps a registry of keys and named values in memory, one map for each hive, and in FileRegistry
 * also on disk as one JSON file per hive. The files are read once, at construction; after that
 * reads are answered from memory, and each write changes the map and then saves its whole hive.
 * The reg functions at the end take a single path and split it into key and value name first.
 */
#include "platform/Registry.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>

namespace zorvik {

// Lookups go by the lower-case form, while the spelling is kept beside it for the file. After a
// write to "Software\Abc", one to "SOFTWARE\ABC" reaches the same key, which keeps its first
// spelling; a value's name takes the latest one. The new value stays in memory even when persist
// returns false.
bool MemoryRegistry::put(Hive hive, const QString& key, const QString& name, const QVariant& v) {
    if (readOnly_) return false;
    auto& h = hives_[int(hive)];
    Key& k = h[key.toLower()];
    if (k.path.isEmpty()) k.path = key;
    k.values[name.toLower()] = qMakePair(name, v);
    ++writes_;
    return persist(hive);
}

bool MemoryRegistry::writeString(Hive hive, const QString& key, const QString& name, const QString& value) {
    return put(hive, key, name, QVariant(value));
}

bool MemoryRegistry::writeDword(Hive hive, const QString& key, const QString& name, quint32 value) {
    return put(hive, key, name, QVariant::fromValue<quint32>(value));
}

// A number is not converted to text: for a dword this returns false, as for a missing value, and
// leaves the caller's variable untouched.
bool MemoryRegistry::readString(Hive hive, const QString& key, const QString& name, QString& value) const {
    QVariant v = this->value(hive, key, name);
    if (!v.isValid() || v.typeId() != QMetaType::QString) return false;
    value = v.toString();
    return true;
}

bool MemoryRegistry::keyExists(Hive hive, const QString& key) const {
    return hives_[int(hive)].contains(key.toLower());
}

QVariant MemoryRegistry::value(Hive hive, const QString& key, const QString& name) const {
    const auto& h = hives_[int(hive)];
    auto k = h.find(key.toLower());
    if (k == h.end()) return {};
    auto v = k->values.find(name.toLower());
    if (v == k->values.end()) return {};
    return v->second;
}

FileRegistry::FileRegistry(QString folder) : folder_(std::move(folder)) {
    for (Hive h : {Hive::CurrentUser, Hive::LocalMachine, Hive::ClassesRoot}) load(h);
}

QString FileRegistry::defaultFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/zorvik/registry";
}

QString FileRegistry::fileOf(Hive hive) const {
    // Indexed by the number of the hive, so the order here must follow the order of the Hive
    // enumeration.
    static const char* names[] = {"HKEY_CURRENT_USER.json", "HKEY_LOCAL_MACHINE.json",
                                  "HKEY_CLASSES_ROOT.json"};
    return folder_ + "/" + names[int(hive)];
}

void FileRegistry::load(Hive hive) {
    QFile f(fileOf(hive));
    // A file that cannot be opened leaves the hive empty, as on a first run; one that is not valid
    // JSON gives an empty object and so the same result.
    if (!f.open(QIODevice::ReadOnly)) return;
    const QJsonObject root = QJsonDocument::fromJson(f.readAll()).object();
    auto& h = hives_[int(hive)];
    for (auto it = root.begin(); it != root.end(); ++it) {
        Key k;
        k.path = it.key();
        const QJsonObject vals = it.value().toObject();
        for (auto v = vals.begin(); v != vals.end(); ++v) {
            const QJsonObject o = v.value().toObject();
            // JSON numbers are doubles, which hold every 32-bit value exactly. Any type other than
            // "dword" is read as text.
            QVariant val = o.value("type").toString() == "dword"
                               ? QVariant::fromValue<quint32>(quint32(o.value("data").toDouble()))
                               : QVariant(o.value("data").toString());
            k.values[v.key().toLower()] = qMakePair(v.key(), val);
        }
        h[k.path.toLower()] = k;
    }
}

// Writes the spelled names, not the lower-case ones, so load can rebuild both. QSaveFile puts the
// new file in place only at commit, so a failure before that leaves the previous file whole.
bool FileRegistry::persist(Hive hive) {
    QJsonObject root;
    for (const Key& k : hives_[int(hive)]) {
        QJsonObject vals;
        for (const auto& p : k.values) {
            QJsonObject o;
            if (p.second.typeId() == QMetaType::QString) {
                o["type"] = "sz";
                o["data"] = p.second.toString();
            } else {
                o["type"] = "dword";
                o["data"] = double(p.second.value<quint32>());
            }
            vals[p.first] = o;
        }
        root[k.path] = vals;
    }
    if (!QDir().mkpath(folder_)) return false;
    QSaveFile f(fileOf(hive));
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write(QJsonDocument(root).toJson());
    return f.commit();
}

// The last backslash divides the two: "Software\Zorvik\Path" gives the key "Software\Zorvik" and
// the name "Path". A path that ends in a backslash gives an empty name; one without any is
// refused, and key and name stay as they were.
bool splitRegistryPath(const QString& path, QString& key, QString& name) {
    int p = path.lastIndexOf('\\');
    if (p < 0) return false;
    key = path.left(p);
    name = path.mid(p + 1);
    return true;
}

bool regWriteText(Registry& reg, Hive hive, const QString& path, const QString& value) {
    QString key, name;
    if (!splitRegistryPath(path, key, name)) return false;
    return reg.writeString(hive, key, name, value);
}

bool regWriteDword(Registry& reg, Hive hive, const QString& path, quint32 value) {
    QString key, name;
    if (!splitRegistryPath(path, key, name)) return false;
    return reg.writeDword(hive, key, name, value);
}

bool regReadText(const Registry& reg, Hive hive, const QString& path, QString& value) {
    QString key, name;
    if (!splitRegistryPath(path, key, name)) return false;
    return reg.readString(hive, key, name, value);
}

}  // namespace zorvik
