#pragma once
// The printed list for the bank: what it shows, as a document.
#include <QString>
#include <QStringList>
#include <QVector>

namespace zorvik {

struct ReportRow {
    QString number, account, surname, name, patronymic;
    double amount = 0;
    QString note;
};

struct ReportData {
    QString bank, organization, ogrn, account, contract, contractDate;
    QString orderNumber, orderDate, kindCode, kindText;
    QString chiefAccountant, payrollAccountant;
    bool filial = false;  // accounts opened in the receiving branch
    QVector<ReportRow> rows;
    double total = 0;
};

// The kinds of credit, "01 - заработная плата" to "07 - прочие выплаты".
QStringList kindsOfCredit();

// "Одна тысяча двести тридцать четыре рубля 50 копеек".
QString amountInWords(double amount);
// The report as HTML for QTextDocument.
QString reportHtml(const ReportData& data);

}  // namespace zorvik
