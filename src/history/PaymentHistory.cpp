/*
 * Collects the rows of one employee from the list folders, sorts them and adds them up by year.
 * The payments of a file are gathered apart and join the result only after its rows and signatures
 * have been read, so a file that fails halfway adds to the counters and nothing else. The year
 * totals are built from the same sorted payments that are returned.
 */
#include "history/PaymentHistory.h"

#include "listfiles/BankListFile.h"
#include "lists_window/ListFiles.h"
#include "platform/Money.h"
#include "platform/Text.h"
#include "signing/ListSignatures.h"

#include <QFileInfo>

#include <algorithm>
#include <map>
#include <stdexcept>

namespace zorvik {
namespace {

// Lower-casing comes first, so the one replacement covers the capital "Ё" too. Only the ends of
// each part are trimmed: a double space inside a part still gives a different key.
QString nameKey(const QString& surname, const QString& name, const QString& patronymic) {
    QString s = surname.trimmed() + ' ' + name.trimmed() + ' ' + patronymic.trimmed();
    s = s.toLower();
    s.replace(QChar(0x0451), QChar(0x0435));  // ё as е
    return s;
}

struct Folder {
    QString path;
    bool archived;
};

}  // namespace

QString signaturesText(int n) {
    if (n <= 0) return u("нет");
    return n == 1 ? u("1 подпись") : u("2 подписи");
}

PaymentHistory readPaymentHistory(const ProgramFolder& folder, const PaymentQuery& q, const QString& id1) {
    PaymentHistory h;
    const QString account = q.account.trimmed();
    const QString who = nameKey(q.surname, q.name, q.patronymic);
    std::vector<Folder> folders = {{folder.lists(), false}, {folder.archive(), true}};
    for (int year : archiveYears(folder)) folders.push_back({folder.archiveYear(year), true});

    for (const Folder& f : folders) {
        for (const QString& fileName : listFileNames(f.path)) {
            ++h.files;
            const QString path = f.path + fileName;
            std::vector<Payment> found;
            try {
                const BankListInfo info = readBankList(path, true);
                for (const auto& cells : info.employees) {
                    const QString rowAccount = cells[1].trimmed();
                    // An account in the row decides alone: with a different account the row is
                    // passed over even if the full name is the same. The name is compared only
                    // where the row has no account.
                    const bool match = rowAccount.isEmpty() ? nameKey(cells[2], cells[3], cells[4]) == who
                                                            : !account.isEmpty() && rowAccount == account;
                    if (!match) continue;
                    Payment p;
                    // Only matching rows get this far, so a bad amount in another person's row
                    // does not spoil the file. The throw also drops the matches already found in
                    // this file.
                    if (!parseAmount(cells[5], p.amount)) throw EDBFError(u("сумма не число"));
                    p.path = path;
                    p.fileName = fileName;
                    p.archived = f.archived;
                    p.date = info.paymentOrderDate;
                    // Text that is no date, such as 31.02.2024, gives an invalid day; the payment
                    // is kept and later counted as undated.
                    p.day = QDate::fromString(info.paymentOrderDate.trimmed(), QStringLiteral("dd.MM.yyyy"));
                    p.listNumber = listNumberText(fileName);
                    p.orderNumber = info.paymentOrderNumber;
                    p.kind = kindOfCreditText(info.kindCode);
                    p.amountText = cells[5];
                    found.push_back(std::move(p));
                }
                // Signatures belong to the file, not to a row: the tail is read once, only when
                // the file has a match, and each payment from it gets the same number.
                if (!found.empty()) {
                    const ListSignatures s = findSignatures(readSignatureTail(path), id1);
                    const int n = s.first.isEmpty() ? 0 : s.second.isEmpty() ? 1 : 2;
                    for (Payment& p : found) p.signatures = n;
                }
            } catch (const EDBFError&) {
                ++h.damaged;
                continue;
            } catch (const std::runtime_error&) {
                ++h.damaged;
                continue;
            }
            for (Payment& p : found) h.payments.push_back(std::move(p));
        }
    }

    // Newest first: by date, then by list number; undated payments last.
    std::stable_sort(h.payments.begin(), h.payments.end(), [](const Payment& a, const Payment& b) {
        // Undated payments all hold the same null date, so among themselves they fall through to
        // the list number. That number is compared as text, "010" before "009"; full ties keep the
        // order in which the files were read.
        if (a.day.isValid() != b.day.isValid()) return a.day.isValid();
        if (a.day != b.day) return a.day > b.day;
        return a.listNumber > b.listNumber;
    });
    // Descending keys put the newest year first, and key 0 gathers the undated payments. The total
    // is rewritten after each payment, so the last one leaves the full sum of the year.
    std::map<int, YearTotal, std::greater<int>> years;
    std::map<int, Totaliser> sums;
    for (const Payment& p : h.payments) {
        const int y = p.day.isValid() ? p.day.year() : 0;
        YearTotal& t = years[y];
        t.year = y;
        ++t.payments;
        sums[y].add(p.amount);
        t.total = sums[y].total();
    }
    for (const auto& [year, total] : years)
        if (year != 0) h.years.push_back(total);
    // Key 0 was held back in the loop above so that the undated total closes the list.
    if (auto undated = years.find(0); undated != years.end()) h.years.push_back(undated->second);
    return h;
}

}  // namespace zorvik
