/*
 * Drives the signing window: fills its list from the lists folder, sorts it, and signs, unsigns,
 * archives or hands over the chosen file. The window caption is the shared state: it holds the
 * chosen file's name, commands test it through rowChosen, and Button1Click uses it to find the row
 * again after a refill. Signing and removal take the file's bytes first, run a SigningProgram
 * built for that run, and let checkRun judge the result by the bytes afterwards. Refilling deletes
 * the row items, so commands copy the file name out before it.
 */
#include "signing/SigningCommands.h"

#include "app/Archive.h"
#include "app/Handlers.h"
#include "app/TForm1.h"
#include "app/TForm2.h"
#include "app/Version.h"
#include "listfiles/BankListFile.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "settings/TSettingsStore.h"
#include "signing/ListSignatures.h"
#include "signing/TForm11.h"
#include "signing/TForm4.h"
#include "widgets/TLabeledEdit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QThread>
#include <QTreeWidget>

#include <algorithm>

namespace zorvik {
namespace {

// Keyboard layout names in the eight-digit form that loadAndActivate is given; FormClose
// translates the numeric saved language into the same form.
const char* kUsEnglish = "00000409";
const char* kRussian = "00000419";

// List numbers compare as whole numbers; a name that carries none sorts after them, by its text.
int compareListNumbers(const QString& a, const QString& b) {
    // "010" against "9" gives 1, since 10 is greater than 9, although the text "010" would sort
    // first. Two names without numbers fall through to the text comparison.
    bool okA = false, okB = false;
    const int x = a.toInt(&okA), y = b.toInt(&okB);
    if (okA && okB) return x < y ? -1 : (x > y ? 1 : 0);
    if (okA != okB) return okA ? -1 : 1;
    return QString::compare(a, b);
}

// Reduced to -1, 0 or 1 like compareListNumbers, so that the sort can reverse either result by
// multiplying it by the direction.
int compareUpper(const QString& a, const QString& b) {
    const int c = QString::compare(a.toUpper(), b.toUpper());
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// The clerk's reason a list may not go to the bank, read from the file now; empty when its rows
// add up to its total.
QString totalRefusal(const QString& path, const QString& fileName, const char* what) {
    // An EDBFError becomes the reason for refusal, so a list that cannot be read is held back like
    // one with a wrong total. Other exceptions pass to the caller.
    QString bad;
    try {
        bad = totalMismatchText(fileName, readBankList(path, false));
    } catch (const EDBFError& e) {
        bad = e.message();
    }
    return bad.isEmpty() ? bad : bad + u(" %1 такой список нельзя: сформируйте его заново.").arg(u(what));
}

// The order must match the column constants of TForm11, because the commands read the cells back
// through them.
QStringList cellsOf(const SignedListInfo& info) {
    return {info.fileName, info.listNumber, info.sum, info.signatures.first, info.signatures.second};
}

}  // namespace

// Connects the windows' signals to the commands. The menu entries N1, N2 and N4 share their
// handlers with the buttons, so a change to a button's command changes the menu as well. The slots
// connected here through runGuarded report to the main window's prompter.
SigningCommands::SigningCommands(TForm1& f1, TForm11& form11, TForm4& form4)
    : QObject(&f1), f1_(f1), f11_(form11), form4_(form4) {
    Prompter& p = f1_.prompter();
    onClick(f1_.BitBtn15, this, p, [this] { BitBtn15Click(); });

    connect(&f11_, &TForm11::showing, this, [this, &p] { runGuarded(p, [this] { FormShow(); }); });
    connect(&f11_, &QDialog::finished, this, [this, &p] { runGuarded(p, [this] { FormClose(); }); });
    onClick(f11_.Button1, this, p, [this] { Button1Click(); });
    onClick(f11_.BitBtn1, this, p, [this] { BitBtn1Click(); });
    onClick(f11_.BitBtn2, this, p, [this] { BitBtn2Click(); });
    onClick(f11_.BitBtn3, this, p, [this] { BitBtn3Click(); });
    onClick(f11_.BitBtn4, this, p, [this] { BitBtn4Click(); });
    onTrigger(f11_.N1, this, p, [this] { BitBtn1Click(); });
    onTrigger(f11_.N2, this, p, [this] { BitBtn2Click(); });
    onTrigger(f11_.N3, this, p, [this] { N3Click(); });
    onTrigger(f11_.N4, this, p, [this] { BitBtn4Click(); });

    QTreeWidget* lv = f11_.ListView1;
    connect(lv, &QTreeWidget::itemClicked, this, [this, &p] { runGuarded(p, [this] { ListView1Click(); }); });
    // Once a row is chosen the caption follows the selection (arrow keys included), so it always
    // names the file the commands work on.
    connect(lv, &QTreeWidget::itemSelectionChanged, this, [this] {
        // Until a click or the context menu has chosen a row, the caption stays bare and a mere
        // selection does not count as a choice.
        if (QTreeWidgetItem* row = selectedRow(); row && rowChosen()) choose(row);
    });
    connect(lv->header(), &QHeaderView::sectionClicked, this,
            [this, &p](int column) { runGuarded(p, [this, column] { ListView1ColumnClick(column); }); });
    connect(lv, &QWidget::customContextMenuRequested, this, [this, &p, lv](const QPoint& pos) {
        // The selected row is chosen before the menu opens, so the menu's commands find a file
        // name in the caption. The position comes in viewport coordinates, hence the mapping
        // through the viewport.
        runGuarded(p, [this, lv, pos] {
            PopupMenu1Popup();
            f11_.PopupMenu1->popup(lv->viewport()->mapToGlobal(pos));
        });
    });
}

// Filling the list is left to FormShow, which hangs on the window's showing signal.
void SigningCommands::BitBtn15Click() { f1_.platform().modal->exec(f11_); }

// ---- window lifecycle ----

void SigningCommands::FormShow() {
    // Zero matches no case in FormClose, so closing the window without a signing attempt leaves
    // the keyboard layout alone.
    f11_.SavedInputLanguage = 0;
    // Must come before the refill: with a bare caption Button1Click has no earlier choice to
    // restore.
    resetCaption();
    Button1Click();
    // Button1Click sorts twice and leaves the direction as it was; this third call turns it. From
    // the 1 that FormClose sets, the direction goes -1, 1, -1, so the window opens with the
    // highest list number on top.
    ListView1ColumnClick(TForm11::ColListNumber);
}

void SigningCommands::FormClose() {
    f11_.SortDirection = 1;
    const char* layout = nullptr;
    // Puts back the layout noted by BitBtn1Click before it switched to US and then Russian. A
    // language not named here leaves the current layout in place.
    switch (f11_.SavedInputLanguage) {
        case 0x04090409:
            layout = kUsEnglish;
            break;
        case 0x04190419:
            layout = kRussian;
            break;
        case 0x04220422:
            layout = "00000422";
            break;
        default:
            break;
    }
    if (layout) f1_.platform().input->loadAndActivate(QString::fromLatin1(layout));
}

// reject() makes the dialog emit finished, so FormClose still runs.
void SigningCommands::BitBtn3Click() { f11_.reject(); }

// ---- the list ----

void SigningCommands::Button1Click() {
    // clear() deletes the items, so the name kept in the caption is what can identify the chosen
    // row after the refill.
    const QString chosen = chosenName();
    QTreeWidget* lv = f11_.ListView1;
    lv->clear();
    // The option and its default must agree with checkRun, otherwise the rows would show
    // signatures by one identifier and a run would be judged by another.
    const QString id1 = TSettingsStore(f1_.folder().settings()).option("id1", "0");
    const QString lists = f1_.folder().lists();
    QStringList names;
    for (const QFileInfo& fi : listFilesIn(lists)) names << fi.fileName();
    QList<QTreeWidgetItem*> rows;
    rows.reserve(names.size());
    for (const QString& name : names) {
        SignedListInfo info;
        // One unreadable file is reported by its name and shown empty; the others are still listed.
        auto emptyRow = [&name] {
            // The sum stays empty, and BitBtn1Click and BitBtn2Click turn such a row away. This
            // also covers a list whose table was read but whose signature tail was not.
            SignedListInfo row;
            row.fileName = name;
            row.listNumber = listNumberOfName(name);
            return row;
        };
        try {
            info = readSignedList(f11_.Table1, lists, name, id1);
        } catch (const EDBFError& e) {
            f1_.prompter().message(unreadableListMessage(name, e.message()), u(ZORVIK_PRODUCT_NAME),
                                   MsgIcon::Error);
            info = emptyRow();
        } catch (...) {
            showCurrentException(f1_.prompter());
            info = emptyRow();
        }
        rows << new QTreeWidgetItem(cellsOf(info));
    }
    lv->addTopLevelItems(rows);
    // Two calls turn the direction and turn it back, so the refilled rows end up sorted by list
    // number in the direction that was in force before.
    ListView1ColumnClick(TForm11::ColListNumber);
    ListView1ColumnClick(TForm11::ColListNumber);

    // The chosen file stays chosen across the refill; a file that is gone is chosen no more.
    if (!chosen.isEmpty()) {
        const QList<QTreeWidgetItem*> same =
            lv->findItems(chosen, Qt::MatchExactly | Qt::MatchCaseSensitive, TForm11::ColFileName);
        if (same.isEmpty()) {
            resetCaption();
        } else {
            lv->setCurrentItem(same.first());
            choose(same.first());
        }
    }
}

void SigningCommands::ListView1ColumnClick(int column) {
    // One direction serves all columns and flips on each call; callers that want it unchanged must
    // call twice.
    f11_.SortDirection = -f11_.SortDirection;
    int (*compare)(const QString&, const QString&) = nullptr;
    if (column == TForm11::ColListNumber)
        compare = compareListNumbers;
    else if (column == TForm11::ColSum)
        compare = compareUpper;
    else
        return;
    const int d = f11_.SortDirection;
    QTreeWidget* lv = f11_.ListView1;
    QTreeWidgetItem* selected = selectedRow();
    // takeChildren() detaches the rows without deleting them, so the selected pointer stays valid,
    // but the selection itself is lost and has to be set again below.
    QList<QTreeWidgetItem*> rows = lv->invisibleRootItem()->takeChildren();
    std::stable_sort(rows.begin(), rows.end(), [&](QTreeWidgetItem* a, QTreeWidgetItem* b) {
        // Equal rows give 0 and so compare as not less in both directions, which the sort
        // requires; being stable, it leaves them in their previous order.
        return d * compare(a->text(column), b->text(column)) < 0;
    });
    lv->addTopLevelItems(rows);
    if (selected) lv->setCurrentItem(selected);
}

void SigningCommands::ListView1Click() {
    if (QTreeWidgetItem* row = selectedRow()) choose(row);
}

void SigningCommands::PopupMenu1Popup() {
    if (QTreeWidgetItem* row = selectedRow()) choose(row);
}

// ---- commands ----

void SigningCommands::BitBtn1Click() {
    QTreeWidgetItem* row = selectedRow();
    if (!row || row->text(TForm11::ColSum).isEmpty()) return;
    InputLanguage& input = *f1_.platform().input;
    Prompter& p = f1_.prompter();
    // Noted before the layout changes below, so FormClose can put it back.
    f11_.SavedInputLanguage = input.defaultLanguage();
    if (rowChosen()) {
        if (f11_.ListView1->topLevelItemCount() == 0) return;
        const QString first = row->text(TForm11::ColSignature1);
        const QString second = row->text(TForm11::ColSignature2);
        // A list with both signatures, or marked as signed too often, ends the command here
        // without a message or a refill.
        if (first == tooManySignaturesText() || (!first.isEmpty() && !second.isEmpty())) return;
        const QString name0 = row->text(TForm11::ColFileName);
        if (QString bad = totalRefusal(f1_.folder().lists() + name0, name0, "Подписывать"); !bad.isEmpty()) {
            p.message(bad, u("Внимание"), MsgIcon::Warning);
            return;
        }
        // An empty first column asks for carrier 1; a filled first and empty second column asks
        // for carrier 2.
        const QString carrier = first.isEmpty() ? u("Вставьте цифровой носитель с ЭЦП №1")
                                                : u("Вставьте цифровой носитель с ЭЦП №2");
        if (!p.okCancel(carrier, u("Внимание"), MsgIcon::Information)) return;
        const QString name = row->text(TForm11::ColFileName);
        // Must be read before the program runs: checkRun counts signatures against these bytes and
        // writes them back if the run spoiled the file.
        const std::optional<QByteArray> before = listBytes(name);
        SigningProgram program = signingProgram();
        // The signing program reads its password in the US layout.
        input.loadAndActivate(QString::fromLatin1(kUsEnglish));
        const SigningRun run = program.sign(name);
        if (!run.ran())
            p.message(u("Ошибка!\rНе могу подписать файл") + "\r" + program.problemText(run), u("Ошибка"),
                      MsgIcon::Error);
        // The pause comes before checkRun reads the file, so what is written during it still
        // counts. It blocks the window's thread.
        if (f11_.SignSettleMs > 0) QThread::msleep(ulong(f11_.SignSettleMs));
        input.loadAndActivate(QString::fromLatin1(kRussian));
        if (run.ran()) checkRun(name, before, run, true);
    }
    // Reads the signatures anew and deletes the old items, so row must not be used after this.
    Button1Click();
    KeyLifetimeCheck();
}

void SigningCommands::BitBtn4Click() {
    // Unlike signing, removal does not ask for a sum, so a list shown with an empty row can still
    // be treated.
    if (!rowChosen() || f11_.ListView1->topLevelItemCount() == 0) return;
    QTreeWidgetItem* row = selectedRow();
    if (!row) return;
    Prompter& p = f1_.prompter();
    if (!p.yesNo(u("Действительно хотите снять подписи?"), u("Подтвердите снятие ЭЦП"), MsgIcon::Question))
        return;
    // A copy, because the refill at the end deletes the row. A list that had no signatures passes
    // checkRun quietly, as none are left.
    const QString name = row->text(TForm11::ColFileName);
    const std::optional<QByteArray> before = listBytes(name);
    SigningProgram program = signingProgram();
    const SigningRun run = program.removeSignatures(name);
    if (run.ran())
        checkRun(name, before, run, false);
    else
        p.message(u("Ошибка!\rНе могу снять подпись") + "\r" + program.problemText(run), u("Ошибка"),
                  MsgIcon::Error);
    Button1Click();
}

void SigningCommands::BitBtn2Click() {
    QTreeWidgetItem* row = selectedRow();
    if (!row || row->text(TForm11::ColSum).isEmpty() || !rowChosen()) return;
    if (f11_.ListView1->topLevelItemCount() == 0) return;
    const QString name = row->text(TForm11::ColFileName);
    // The total is checked against the file as it is now, not against the row, which may be older
    // than the file.
    if (QString bad = totalRefusal(f1_.folder().lists() + name, name, "Сохранять для банка");
        !bad.isEmpty()) {
        f1_.prompter().message(bad, u("Внимание"), MsgIcon::Warning);
        return;
    }
    // Purpose and file name have to be set before the chooser is shown, since it acts on the
    // purpose it finds on TForm2.
    if (f1_.Form2) f1_.Form2->FolderPurpose = ChooserPurpose::SaveForBank;
    form4_.FileToSave = row->text(TForm11::ColFileName);
    f1_.platform().modal->exec(form4_);
}

void SigningCommands::N3Click() {
    if (!rowChosen()) {
        resetCaption();
        return;
    }
    QTreeWidgetItem* row = selectedRow();
    if (f11_.ListView1->topLevelItemCount() == 0 || !row) return;
    if (!f1_.prompter().yesNo(u("Действительно хотите отправить файл списка в архив?"),
                              u("Подтвердите отправку"), MsgIcon::Question))
        return;
    const QString name = row->text(TForm11::ColFileName);
    ensureFolder(f1_.folder().archive());
    // A namesake already in the archive keeps the file here; the refill shows where it is.
    moveFileNoReplace(f1_.folder().lists() + name, f1_.folder().archive() + name);
    // Clearing the caption first keeps the refill from choosing the file again, even when it
    // stayed in the lists folder.
    resetCaption();
    Button1Click();
}

void SigningCommands::KeyLifetimeCheck() {
    const QString path = signingProgram().keyFile(*f1_.platform().registry);
    const QFileInfo key(path);
    // With no known key file there is no age to judge, so no warning appears.
    if (path.isEmpty() || !key.isFile()) return;
    const int lifetime = TSettingsStore(f1_.folder().settings()).optionInt("dataecp", 457);
    // The age counts calendar days since the key file was last modified: modified on the 1st and
    // checked on the 11th gives 10.
    const int age = int(key.lastModified().date().daysTo(f1_.platform().clock->today()));
    const QString text = keyLifetimeMessage(lifetime, age);
    if (!text.isEmpty()) f1_.prompter().message(text, u("Внимание"), MsgIcon::Information);
}

// ---- helpers ----

QTreeWidgetItem* SigningCommands::selectedRow() const {
    const QList<QTreeWidgetItem*> sel = f11_.ListView1->selectedItems();
    return sel.isEmpty() ? nullptr : sel.first();
}

// Says that the caption carries a name, not that a row is selected; commands that need the item
// also test selectedRow().
bool SigningCommands::rowChosen() const { return f11_.windowTitle() != TForm11::BaseCaption(); }

QString SigningCommands::chosenName() const {
    // Undoes what choose() composes, so both must use the same separator: the base caption
    // followed by " - L012.dbf" gives "L012.dbf".
    const QString prefix = TForm11::BaseCaption() + QStringLiteral(" - ");
    const QString title = f11_.windowTitle();
    return title.startsWith(prefix) ? title.mid(prefix.size()) : QString();
}

void SigningCommands::choose(QTreeWidgetItem* row) {
    f11_.setWindowTitle(TForm11::BaseCaption() + QStringLiteral(" - ") + row->text(TForm11::ColFileName));
}

void SigningCommands::resetCaption() { f11_.setWindowTitle(TForm11::BaseCaption()); }

// Built afresh on each call, so changed settings and the folder now typed in TForm2 take effect
// without reopening the window.
SigningProgram SigningCommands::signingProgram() const {
    const TSettingsStore ini(f1_.folder().settings());
    SigningSetup setup;
    setup.programFolder = f1_.Form2 ? f1_.Form2->LabeledEdit11->text() : QString();
    setup.workingFolder = f1_.folder().dir;
    setup.wineCommand = ini.option("wine", "wine");
    setup.winePrefixSetting = ini.option("wineprefix", "");
    return SigningProgram(*f1_.platform().process, setup);
}

std::optional<QByteArray> SigningCommands::listBytes(const QString& name) const {
    QFile f(f1_.folder().lists() + name);
    // No value means the file could not be opened, while an empty array is an empty file; checkRun
    // relies on the difference.
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    return f.readAll();
}

void SigningCommands::checkRun(const QString& name, const std::optional<QByteArray>& before,
                               const SigningRun& run, bool signing) {
    // Only what the file now holds tells whether the program did its work: a crash, a cancelled
    // password or a program that exits at once all leave it as it was.
    const QString id1 = TSettingsStore(f1_.folder().settings()).option("id1", "0");
    const std::optional<QByteArray> after = listBytes(name);
    const QByteArray now = after.value_or(QByteArray());
    // Going from one block to two passes as signed; staying at one does not. Signing needs
    // readable bytes from before and removal needs them from after, so an unreadable file is not
    // taken for success.
    if (signing ? (before && signatureAdded(*before, now, id1)) : (after && !signaturesLeft(now, id1)))
        return;
    QString text = signing
                       ? u("Список %1 не подписан: программа подписи не добавила в файл подпись.").arg(name)
                       : u("Подписи со списка %1 не сняты: в файле остались подписи.").arg(name);
    const QString why = SigningProgram::outcomeText(run.outcome);
    if (!why.isEmpty()) text += "\r" + why;
    // An unchanged file needs no repair. Without earlier bytes there is nothing to write back, and
    // neither remark is added.
    if (before && after == before) {
        text += u("\rФайл списка не изменён.");
    } else if (before) {
        // What the program left is neither the list nor a signed list: the list goes back.
        const QString err = saveToFile(f1_.folder().lists() + name, *before);
        text += err.isEmpty() ? u("\rФайл списка возвращён в прежний вид.")
                              : u("\rНе удалось вернуть файл списка в прежний вид: %1").arg(err);
    }
    f1_.prompter().message(text, u("Ошибка"), MsgIcon::Error);
}

}  // namespace zorvik
