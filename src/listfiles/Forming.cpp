/*
 * Turns the payroll table, the organization's details and a payment order into the data behind two
 * outputs: the bank's list file and the printed list. For the file, payrollRefs supplies row
 * references and bankListHeader the head values; for paper, payrollRows copies the rows and
 * reportData rounds and totals them. Both row readers renumber the table before reading it, so
 * running numbers come out the same either way. The remaining functions look for account key
 * mismatches and unusable file names before a list is written, and for the system's reason after a
 * write has failed.
 */
#include "listfiles/Forming.h"

#include "platform/BankCodes.h"
#include "platform/Money.h"
#include "platform/Prefetch.h"
#include "platform/Text.h"
#include "store/TTableView.h"

#include <QTemporaryFile>

namespace zorvik {
namespace {

// An invalid or null value becomes an empty string, so a blank cell still yields a usable text.
QString text(const QVariant& v) {
    if (v.typeId() == QMetaType::QString)
        return *static_cast<const QString*>(v.constData());  // no conversion
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

// Text that parseAmount rejects counts as 0.0, just like an empty cell: the row stays in the list
// with a zero amount.
double number(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return 0.0;
    if (v.typeId() == QMetaType::QString) {
        double d = 0.0;
        return parseAmount(v.toString(), d) ? d : 0.0;
    }
    return v.toDouble();
}

// An empty date field reads as its mask "  .  .    ": on paper it is left blank.
QString shownDate(const QString& text) {
    // One digit is enough to keep the whole text, so a half-filled "01.  .    " comes back
    // unchanged.
    for (QChar c : text)
        if (c.isDigit()) return text;
    return {};
}

}  // namespace

std::vector<ReportRow> payrollRows(TTableView& z) {
    z.WriteNumbers();
    const int fNum = z.FieldIndex(u("№ п/п")), fAcc = z.FieldIndex(u("Номер счёта")),
              fSur = z.FieldIndex(u("Фамилия")), fName = z.FieldIndex(u("Имя")),
              fPat = z.FieldIndex(u("Отчество")), fSum = z.FieldIndex(u("Сумма")),
              fNote = z.FieldIndex(u("Примечание"));
    std::vector<ReportRow> rows;
    rows.reserve(size_t(z.RecordCount()));
    for (int i = 0; i < z.RecordCount(); ++i) {
        const QVector<QVariant>& v = z.visibleRow(i).values;
        rows.push_back({text(v[fNum]), text(v[fAcc]), text(v[fSur]), text(v[fName]), text(v[fPat]),
                        number(v[fSum]), text(v[fNote])});
    }
    return rows;
}

// Values are taken over as they stand, dates included; blanking an unfilled date mask happens only
// for paper, in reportData.
BankListHeader bankListHeader(const Organization& org, const PaymentOrder& order) {
    BankListHeader h;
    h.bankName = org.bank;
    h.paymentOrderNumber = order.number;
    h.paymentOrderDate = order.date;
    h.kindCode = order.kindCode;
    h.currency = org.currency;
    h.organization = org.name;
    h.ogrn = org.ogrn;
    h.account = org.account;
    h.contractNumber = org.contractNumber;
    h.contractDate = org.contractDate;
    return h;
}

PayrollRefs payrollRefs(TTableView& z) {
    z.WriteNumbers();
    const int fNum = z.FieldIndex(u("№ п/п")), fAcc = z.FieldIndex(u("Номер счёта")),
              fSur = z.FieldIndex(u("Фамилия")), fName = z.FieldIndex(u("Имя")),
              fPat = z.FieldIndex(u("Отчество")), fSum = z.FieldIndex(u("Сумма"));
    PayrollRefs out;
    out.rows.reserve(size_t(z.RecordCount()));
    // The table's own texts, pointed at rather than copied; anything else is kept as text here.
    auto ref = [&out](const QVariant& v) -> const QString* {
        if (v.typeId() == QMetaType::QString) return static_cast<const QString*>(v.constData());
        // A deque keeps its elements in place when it grows at the end, so pointers handed out
        // earlier stay valid; a vector would move them. A copied PayrollRefs would still point
        // into the texts of the one it was copied from.
        return &out.texts.emplace_back(text(v));
    };
    const int n = z.RecordCount();
    for (int i = 0; i < n; ++i) {
        // Only a hint to load the row eight places ahead. The bound keeps the index inside the
        // table: with 10 rows it runs for i = 0 and 1.
        if (i + 8 < n) prefetch(z.visibleRow(i + 8).values.constData());
        const QVector<QVariant>& v = z.visibleRow(i).values;
        out.rows.push_back(
            {ref(v[fNum]), ref(v[fAcc]), ref(v[fSur]), ref(v[fName]), ref(v[fPat]), number(v[fSum])});
    }
    return out;
}

ReportData reportData(const Organization& org, const PaymentOrder& order, std::vector<ReportRow> rows,
                      bool filial) {
    ReportData d;
    d.bank = org.bank;
    d.organization = org.name;
    d.ogrn = org.ogrn;
    d.account = org.account;
    d.contract = org.contractNumber;
    d.contractDate = shownDate(org.contractDate);
    d.chiefAccountant = org.chiefAccountant;
    d.payrollAccountant = org.payrollAccountant;
    d.filial = filial;
    d.orderNumber = order.number;
    d.orderDate = shownDate(order.date);
    d.kindCode = order.kindCode;
    for (const QString& k : kindsOfCredit())
        if (k.startsWith(order.kindCode + " - ")) d.kindText = k.mid(order.kindCode.size() + 3);
    Totaliser total;
    d.rows.reserve(qsizetype(rows.size()));
    for (ReportRow& r : rows) {
        // Rounding comes before adding, so the total equals the sum of the printed amounts: two
        // rows of 10.004 print as 10.00 each and total 20.00, not 20.01.
        r.amount = roundHundredths(r.amount);
        total.add(r.amount);
        d.rows.push_back(std::move(r));
    }
    d.total = total.total();
    return d;
}

std::vector<AccountKeyFailure> accountKeyFailures(const Organization& org,
                                                  const std::vector<BankListRowRef>& rows) {
    std::vector<AccountKeyFailure> out;
    // An empty result therefore means either that no account failed or that nothing was checked.
    if (!isBikText(org.bik.trimmed())) return out;
    if (accountKeyFails(org.bik, org.account))
        out.push_back({u("Организация «%1»").arg(org.name.trimmed()), org.account.trimmed()});
    for (const BankListRowRef& r : rows)
        if (accountKeyFails(org.bik, *r.account)) out.push_back({r.surname->trimmed(), r.account->trimmed()});
    return out;
}

QString checkListFileName(const QString& fileName) {
    // A separator or colon could make the name lead outside the lists folder. Control characters
    // are refused as well.
    for (QChar c : fileName) {
        if (c == '/' || c == '\\' || c == ':' || c.unicode() < 0x20)
            return u("Имя файла списка «%1» построено из признака филиала и номера ОСБ из настройки "
                     "организации; в нём не может быть знаков «/», «\\» и «:». Исправьте номер ОСБ в "
                     "настройке организации. Список не сформирован.")
                .arg(fileName);
    }
    return {};
}

QString writeFailureReason(const QString& folder, qint64 bytes) {
    // The folder is joined to the name directly, so it must end with a separator. The scratch file
    // is deleted when probe goes out of scope, on the early returns too.
    QTemporaryFile probe(folder + ".~probe-XXXXXX");
    if (!probe.open()) return probe.errorString();
    const QByteArray chunk(64 * 1024, ' ');
    // The margin makes even bytes = 0 write one chunk. For 100000 bytes, left is 101024 and two
    // full chunks, 131072 bytes, are written.
    qint64 left = bytes + 1024;
    while (left > 0) {
        // Whole chunks go to the disk at once, past the buffer, so a failing write tells its
        // reason; a short write says nothing yet, the next one fails with it.
        const qint64 n = probe.write(chunk.constData(), chunk.size());
        if (n <= 0) return probe.errorString();
        left -= n;
    }
    if (!probe.flush()) return probe.errorString();
    return {};
}

}  // namespace zorvik
