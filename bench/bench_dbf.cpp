// Forming a list through TDBF at 10,000, 100,000 and 1,000,000 rows, against writing the same
// bytes once, a record at a time, through a buffered file; the growth exponent across the sizes.
#include "BenchSupport.h"
#include "listfiles/BankListFile.h"
#include "listfiles/dbf/TDBF.h"

#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <vector>

#if defined(Q_OS_UNIX)
#include <unistd.h>
#endif

using namespace zorvik;

namespace {

struct Data {
    QTemporaryDir dir;
    BankListHeader header;
    std::vector<BankListRow> rows;
    QByteArray bytes;  // the formed file, for the baseline

    explicit Data(int n) {
        header.bankName = QString::fromUtf8("ПАО «Сбербанк России»");
        header.paymentOrderNumber = "125";
        header.paymentOrderDate = "05.03.2024";
        header.kindCode = "01";
        header.currency = "810";
        header.organization = QString::fromUtf8("ООО «Ромашка-Север»");
        header.ogrn = "1027700132195";
        header.account = "40702810900000001234";
        header.contractNumber = QString::fromUtf8("45/ЗП");
        header.contractDate = "01.02.2023";
        const QString surnames[] = {u8s("Иванов"), u8s("Петрова"), u8s("Сидоренко"), u8s("Ёлкин"),
                                    u8s("Кузнецова-Щербакова")};
        const QString names[] = {u8s("Иван"), u8s("Мария"), u8s("Алексей"), u8s("Пётр"), u8s("Анастасия")};
        const QString patronymics[] = {u8s("Иванович"), u8s("Сергеевна"), u8s("Петрович")};
        rows.reserve(n);
        for (int i = 0; i < n; ++i)
            rows.push_back({QString::number(i + 1), QString("40817810%1").arg(i, 12, 10, QChar('0')),
                            surnames[i % 5], names[i % 7 % 5], patronymics[i % 3],
                            1000.0 + (i % 9973) * 1.37});
        TDBF t;
        formBankList(t, path("seed.dbf"), header, rows);
        QFile f(path("seed.dbf"));
        f.open(QIODevice::ReadOnly);
        bytes = f.readAll();
    }
    static QString u8s(const char* s) { return QString::fromUtf8(s); }
    QString path(const char* name) const { return dir.path() + "/" + name; }
};

// The same bytes, written once, a record at a time through a buffered file.
void baselineWrite(const Data& d, const QString& path, bool sync) {
    const int headerLength = 257, recordLength = 211;
    QFile::remove(path);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(d.bytes.constData(), headerLength);
    for (qsizetype at = headerLength; at + recordLength <= d.bytes.size(); at += recordLength)
        f.write(d.bytes.constData() + at, recordLength);
    f.write("\x1A", 1);
    f.flush();
#if defined(Q_OS_UNIX)
    if (sync) ::fsync(f.handle());
#else
    (void)sync;
#endif
    f.close();
}

using Clk = std::chrono::steady_clock;
double msSince(Clk::time_point t) {
    return std::chrono::duration<double, std::milli>(Clk::now() - t).count();
}

struct Figure {
    double forming = 0, baseline = 0;
};

// Forming and the plain write alternate, so both see the same machine; the best of the runs.
Figure measure(int n, int runs) {
    Data d(n);
    TDBF t;
    Figure best{1e18, 1e18};
    for (int r = 0; r < runs; ++r) {
        auto t0 = Clk::now();
        formBankList(t, d.path("f1234001.dbf"), d.header, d.rows);
        best.forming = std::min(best.forming, msSince(t0));
        auto t1 = Clk::now();
        baselineWrite(d, d.path("baseline.dbf"), false);
        best.baseline = std::min(best.baseline, msSince(t1));
    }
    return best;
}

}  // namespace

int main() {
    const int sizes[] = {10000, 100000, 1000000};
    const int runs[] = {30, 8, 3};
    std::vector<double> ns, ms, bs;
    for (int k = 0; k < 3; ++k) {
        const Figure f = measure(sizes[k], runs[k]);
        ns.push_back(sizes[k]);
        ms.push_back(f.forming);
        bs.push_back(f.baseline);
        char what[128];
        std::snprintf(what, sizeof what, "forming a %d-row list through TDBF vs the same bytes written once",
                      sizes[k]);
        bench::summary(what, f.forming, f.baseline, "ratio <= 1.5");
    }
    bench::growth("forming through TDBF", ns, ms, bs);

    // The whole of writeBankList at 10,000 rows: checks, a temporary file synced to the disk, the
    // rename; against the plain write synced to the disk.
    Data d(10000);
    double figure = 1e18, baseline = 1e18;
    for (int r = 0; r < 20; ++r) {
        auto t0 = Clk::now();
        writeBankList(d.path("f1234002.dbf"), d.header, d.rows);
        figure = std::min(figure, msSince(t0));
        auto t1 = Clk::now();
        baselineWrite(d, d.path("baseline2.dbf"), true);
        baseline = std::min(baseline, msSince(t1));
    }
    bench::summary(
        "writeBankList, 10000 rows (temporary file, sync, rename) vs the same bytes written once with sync",
        figure, baseline, "ratio <= 3");
    return 0;
}
