/*
 * Builds the signing dialog: a five-column list, a context menu and a row of buttons. The
 * constructor sets appearance and behaviour only and connects no signal to any work, so code
 * outside reaches the controls through the public members and learns of an opening through
 * showing. That signal is sent after the base class has handled the show event, and again each
 * time the program shows the window.
 */
#include "signing/TForm11.h"

#include "app/TForm1.h"
#include "platform/Text.h"
#include "widgets/Buttons.h"
#include "widgets/Look.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zorvik {
namespace {

// Enter in the list must not sign or copy anything by itself.
QPushButton* button(QWidget* parent, const char* name, const char* caption) {
    return makeQuietButton(parent, name, u(caption));
}

QAction* item(QMenu* menu, const char* name, const char* caption) {
    return makeAction(menu, name, u(caption));
}

}  // namespace

QString TForm11::BaseCaption() { return u("Подпись списков"); }

TForm11::TForm11(TForm1& main) : QDialog(&main), Table1(main.platform().clock) {
    setObjectName("TForm11");
    setWindowTitle(BaseCaption());
    resize(900, 440);
    Table1.SetExclusive(true);

    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName("ListView1");
    ListView1->setAccessibleName(u("Списки"));
    ListView1->setHeaderLabels(
        {u("Имя файла"), u("Номер списка"), u("Сумма по списку"), u("Подпись 1"), u("Подпись 2")});
    ListView1->setRootIsDecorated(false);
    ListView1->setUniformRowHeights(true);
    ListView1->setAllColumnsShowFocus(true);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Qt must not reorder the rows itself. The order of these calls matters:
    // setSortingEnabled(false) also makes the header sections unclickable, so
    // setSectionsClickable(true) has to follow it for header clicks to be reported.
    ListView1->setSortingEnabled(false);
    ListView1->header()->setSectionsClickable(true);
    ListView1->header()->setSectionsMovable(false);
    showGridLines(ListView1);
    // Pixels in the order of the Column enum. They add up to 865, which leaves some room in the
    // 900 pixel window for the frame and a scroll bar. A new column needs a width here, a header
    // label and a higher loop bound.
    const int widths[] = {110, 95, 120, 270, 270};
    for (int c = 0; c < 5; ++c) ListView1->setColumnWidth(c, widths[c]);
    // With this policy a right click only emits customContextMenuRequested; PopupMenu1 does not
    // open until a slot for that signal shows it.
    ListView1->setContextMenuPolicy(Qt::CustomContextMenu);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    N1 = item(PopupMenu1, "N1", "Подписать список");
    N2 = item(PopupMenu1, "N2", "Сохранить список для СБ РФ");
    N3 = item(PopupMenu1, "N3", "Отправить список в архив");
    N4 = item(PopupMenu1, "N4", "Снять подписи");

    BitBtn1 = button(this, "BitBtn1", "Подписать");
    BitBtn2 = button(this, "BitBtn2", "Сохранить для СБ РФ");
    BitBtn3 = button(this, "BitBtn3", "Закрыть");
    BitBtn4 = button(this, "BitBtn4", "Снять подписи");
    Button1 = button(this, "Button1", "Обновить");
    BitBtn4->hide();
    Button1->hide();

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtn4);
    buttons->addWidget(Button1);
    buttons->addStretch();
    buttons->addWidget(BitBtn3);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(ListView1);
    lay->addLayout(buttons);
}

void TForm11::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!e->spontaneous()) emit showing();  // not when it comes back from the taskbar
}

}  // namespace zorvik
