/*
 * Starts and stops a whole Program on the fixture's folder and scripted platform, and fills and
 * reads its tables through the main window. Everything that reaches a table or window needs
 * start() first, because program_ is empty until then and after stop().
 */
#include "support/ProgramFixture.h"

namespace zorvik::test {

// folder is declared before sp, so it exists when the platform is built on it and is destroyed
// after it.
ProgramFixture::ProgramFixture() : sp(ProgramFolder(folder.dir())) {}

ProgramFixture::~ProgramFixture() { stop(); }

void ProgramFixture::start(bool show) {
    program_ = std::make_unique<Program>(sp.platform());
    if (show) {
        f1().show();
        QApplication::processEvents();
    }
}

void ProgramFixture::stop() {
    // Makes a second stop do nothing, such as the destructor's after a test has stopped the
    // program itself.
    if (!program_) return;
    // The window is closed while the program still exists, since its close handling may need it.
    f1().close();
    program_.reset();
    QApplication::processEvents();
}

void ProgramFixture::addEmployee(const QString& surname, const QString& name, const QString& patronymic,
                                 const QString& account, const QString& note) {
    TTableView& v = f1().BookName();
    v.Insert();
    v.SetValue(QString::fromUtf8("Фамилия"), surname);
    v.SetValue(QString::fromUtf8("Имя"), name);
    v.SetValue(QString::fromUtf8("Отчество"), patronymic);
    v.SetValue(QString::fromUtf8("Примечание"), note);
    v.SetValue(QString::fromUtf8("Номер счёта"), account);
    v.Post();
}

void ProgramFixture::addPayroll(const QString& surname, const QString& name, const QString& patronymic,
                                double amount, const QString& account) {
    TTableView& z = f1().Zarplata();
    z.Insert();
    z.SetValue(QString::fromUtf8("Фамилия"), surname);
    z.SetValue(QString::fromUtf8("Имя"), name);
    z.SetValue(QString::fromUtf8("Отчество"), patronymic);
    z.SetValue(QString::fromUtf8("Сумма"), amount);
    z.SetValue(QString::fromUtf8("Номер счёта"), account);
    z.Post();
}

static QStringList column(TTableView& v, const char* field) {
    QStringList out;
    const int f = v.FieldIndex(QString::fromUtf8(field));
    for (int i = 0; i < v.RecordCount(); ++i) {
        const QVariant x = v.valueAt(i, f);  // as the grid shows it
        // Fifteen significant digits hide binary rounding: 0.1 + 0.2 reads as 0.3.
        out << (x.typeId() == QMetaType::Double ? QString::number(x.toDouble(), 'g', 15) : x.toString());
    }
    return out;
}

QStringList ProgramFixture::payrollColumn(const char* field) { return column(f1().Zarplata(), field); }
QStringList ProgramFixture::employeeColumn(const char* field) { return column(f1().BookName(), field); }

}  // namespace zorvik::test
