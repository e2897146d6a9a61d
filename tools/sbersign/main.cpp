// Stand-in signing program: "/s FILE" appends one signature block behind the DBF data, "/e FILE"
// removes every block. The organization identifier comes from SBERSIGN_ORG_ID or from the line
// "id=..." of sbersign.ini beside this program.
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>

namespace {

QString organizationId() {
    const QByteArray env = qgetenv("SBERSIGN_ORG_ID").trimmed();
    if (!env.isEmpty()) return QString::fromLocal8Bit(env);
    QFile ini(QCoreApplication::applicationDirPath() + "/sbersign.ini");
    if (ini.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : ini.readAll().split('\n')) {
            QByteArray t = line.trimmed();
            if (t.startsWith("\xEF\xBB\xBF")) t = t.mid(3).trimmed();  // saved by Notepad
            if (t.toLower().startsWith("id=")) return QString::fromUtf8(t.mid(3).trimmed());
        }
    }
    return QStringLiteral("0000DEMO");
}

// Where the table ends: header length + records, plus the end-of-file mark when present.
qint64 dbfLength(const QByteArray& bytes) {
    if (bytes.size() < 32) return -1;
    auto u16 = [&](int o) { return quint32(quint8(bytes[o])) | quint32(quint8(bytes[o + 1])) << 8; };
    const quint32 records = u16(4) | u16(6) << 16;
    const qint64 end = qint64(u16(8)) + qint64(u16(10)) * records;
    if (end > bytes.size()) return -1;
    return end < bytes.size() && bytes[end] == '\x1a' ? end + 1 : end;
}

int fail(const char* what, const QString& file) {
    std::fprintf(stderr, "sbersign: %s: %s\n", what, file.toLocal8Bit().constData());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3 || (args[1] != "/s" && args[1] != "/e")) {
        std::fprintf(stderr, "usage: sbersign.exe /s FILE | /e FILE\n");
        return 1;
    }
    const QString path = QDir::fromNativeSeparators(args[2]);
    QFile f(path);
    // A missing list is an error, never a new empty file.
    if (!f.open(QIODevice::ReadWrite | QIODevice::ExistingOnly)) return fail("cannot open", path);
    const QByteArray bytes = f.readAll();
    const qint64 table = dbfLength(bytes);
    if (table < 0) return fail("not a DBF table", path);
    if (args[1] == "/e") {
        if (!f.resize(table)) return fail("cannot write", path);
        return 0;
    }
    const QString id = organizationId();
    // The block is read back as DOS text: keep it to plain ASCII, which reads the same there.
    for (QChar c : id)
        if (c.unicode() < 0x21 || c.unicode() > 0x7e)
            return fail("the identifier must be printable ASCII", id);
    const int signatures = bytes.mid(table).count("BICS");
    const QByteArray block = QString("\r\n%1-%2 %3 BICS SBERSIGN DEMO\r\n")
                                 .arg(id)
                                 .arg(signatures + 1, 4, 10, QChar('0'))
                                 .arg(QDateTime::currentDateTime().toString("dd.MM.yyyy HH:mm:ss"))
                                 .toLatin1();
    if (!f.seek(f.size()) || f.write(block) != block.size() || !f.flush()) return fail("cannot write", path);
    return 0;
}
