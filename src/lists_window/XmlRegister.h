#pragma once
// The XML register of a formed list, the form salary projects exchange beside the DBF:
//
//   <?xml version="1.0" encoding="windows-1251"?>
//   <СчетаПК ДатаФормирования=.. НомерДоговора=.. ДатаДоговора=.. НаименованиеОрганизации=..
//            ИНН=.. РасчетныйСчетОрганизации=.. БИК=.. НомерРеестра=.. ДатаРеестра=..>
//     <ЗачислениеЗарплаты>
//       <Сотрудник Нпп="1"><Фамилия/><Имя/><Отчество/><ОтделениеБанка/><ЛицевойСчет/><Сумма/></Сотрудник>
//     </ЗачислениеЗарплаты>
//     <КонтрольныеСуммы><КоличествоЗаписей/><СуммаИтого/></КонтрольныеСуммы>
//   </СчетаПК>
//
// Dates are written yyyy-MM-dd (the XML date form); amounts with two decimals and a point. A
// default namespace is declared only when one is given. Characters windows-1251 lacks are written
// as character references, so nothing is lost.
#include "listfiles/BankListFile.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <vector>

namespace zorvik {

struct XmlRegister {
    QString formedOn;        // ДатаФормирования
    QString contractNumber;  // НомерДоговора
    QString contractDate;    // ДатаДоговора
    QString organization;    // НаименованиеОрганизации
    QString inn;             // ИНН
    QString account;         // РасчетныйСчетОрганизации
    QString bik;             // БИК
    QString number;          // НомерРеестра
    QString date;            // ДатаРеестра
    QString xmlns;           // empty: no namespace

    struct Employee {
        QString surname, name, patronymic, branch, account;
        double amount = 0.0;
    };
    std::vector<Employee> employees;
};

// What the register takes from outside the list file.
struct XmlRegisterSettings {
    QString inn;     // "ИНН"
    QString bik;     // "БИК банка"
    QString branch;  // "Номер ОСБ": ОтделениеБанка of every employee
    QString xmlns;   // setting "xmlns"
};

// "dd.mm.yyyy" as yyyy-MM-dd; an empty date mask as ""; any other text as it is, trimmed.
QString xmlDate(const QString& shown);

// The register of a list file read with readBankList (employees included): the organization,
// the contract, the payment order date and the rows from the file, the list number from its
// name. Throws EDBFError with the clerk's message when the list cannot make a sound register: no
// employee rows, a total that does not agree with the rows, an amount that is not a number, an
// INN or a BIC that is wrong or missing.
XmlRegister xmlRegisterOf(const BankListInfo& list, const QString& fileName,
                          const XmlRegisterSettings& settings, const QDate& today);

// The document's bytes, windows-1251.
QByteArray xmlRegisterBytes(const XmlRegister& reg);

// Writes the register through a temporary file renamed into place. Empty on success, else the
// reason.
QString saveXmlRegister(const QString& path, const XmlRegister& reg);

}  // namespace zorvik
