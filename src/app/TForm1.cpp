#include "app/TForm1.h"

#include "app/Archive.h"
#include "app/Calendar.h"
#include "app/Handlers.h"
#include "app/TForm2.h"
#include "app/Version.h"
#include "platform/Files.h"
#include "platform/Money.h"
#include "platform/Text.h"
#include "settings/TSettingsStore.h"
#include "widgets/Buttons.h"
#include "widgets/Look.h"
#include "widgets/NoControlChars.h"
#include "widgets/TLabeledEdit.h"
#include "widgets/TValueLabel.h"
#include "widgets/TabOrder.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

#include <cmath>
#include <limits>

namespace zorvik {
namespace {

// Room a button's caption needs in the font in use (the style's minimum width left aside, so
// a small documented button such as "-->" keeps its size).
QSize captionSize(const QPushButton* b) {
    const QSize text = b->fontMetrics().size(Qt::TextShowMnemonic, b->text());
    const int frame = 2 * b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b);
    return {text.width() + frame + 6,
            text.height() + frame + b->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b)};
}

// The documented size, or more when the caption needs it.
void fitButton(QPushButton* b, int w, int h) {
    const QSize need = captionSize(b);
    b->resize(std::max(w, need.width()), std::max(h, need.height()));
}

QPushButton* button(QWidget* parent, const char* name, const char* caption, int l, int t, int w, int h = 30) {
    QPushButton* b = makeButton(parent, name, u(caption));
    b->move(l, t);
    fitButton(b, w, h);
    return b;
}

QLabel* label(QWidget* parent, const char* name, const char* caption, int l, int t) {
    auto* x = new QLabel(u(caption), parent);
    x->setObjectName(name);
    x->move(l, t);
    x->adjustSize();
    return x;
}

// A label that shows a value: as wide as its longest value, read out with what it is.
TValueLabel* valueLabel(QWidget* parent, const char* name, const char* caption, QStringList longest, int l,
                        int t, bool bold = false) {
    auto* x = new TValueLabel(u(caption), std::move(longest), parent);
    x->setObjectName(name);
    if (bold) {
        QFont f = x->font();
        f.setBold(true);
        x->setFont(f);
    }
    x->move(l, t);
    x->adjustSize();
    return x;
}

// Widgets of one row, left to right: each keeps its place unless it would overlap the one
// before it or pass the right limit, so a caption or value that a larger font widens is not
// covered or cut.
void keepApart(std::initializer_list<QWidget*> row, int gap, int rightLimit) {
    const QVector<QWidget*> w(row);
    for (int i = 1; i < w.size(); ++i) {
        const int minLeft = w[i - 1]->geometry().right() + 1 + gap;
        if (w[i]->x() < minLeft) w[i]->move(minLeft, w[i]->y());
    }
    int limit = rightLimit;
    for (int i = int(w.size()) - 1; i >= 0; --i) {
        if (w[i]->x() + w[i]->width() > limit) w[i]->move(std::max(0, limit - w[i]->width()), w[i]->y());
        limit = w[i]->x() - gap;
    }
}

QAction* action(QObject* parent, const char* name, const char* caption) {
    auto* a = new QAction(u(caption), parent);
    a->setObjectName(name);
    return a;
}

// The widest values the grids must show whole at their default widths: a 15-letter surname, a
// 20-digit account, an amount up to 9 999 999,99 and a running number up to 100 000.
const char* const kLongSurname = "Большеземельцев";
const char* const kLongPatronymic = "Константиновна";
const char* const kLongAccount = "40817810000000000000";
const char* const kLongAmount = "9 999 999,99";
const char* const kLongRowNumber = "100000";

constexpr auto kLeft = Qt::AlignLeft | Qt::AlignVCenter;

// Both tables start with fields 0 key 1, 1 Фамилия, 2 Имя, 3 Отчество, shown alike.
QVector<GridColumn> nameColumns() {
    return {{0, u("key 1"), 0, kLeft, false, false, {}},
            {1, u("Фамилия"), 100, kLeft, true, false, u(kLongSurname)},
            {2, u("Имя"), 100, kLeft, true, false, {}},
            {3, u("Отчество"), 100, kLeft, true, false, u(kLongPatronymic)}};
}

QVector<GridColumn> employeeColumns() {
    // Then the fields of "Список": 4 Примечание, 5 Номер счёта.
    return nameColumns() +
           QVector<GridColumn>{{4, u("Примечание"), 100, kLeft, true, false, {}},
                               {5, u("Номер счёта"), 130, kLeft, true, false, u(kLongAccount)}};
}

QVector<GridColumn> payrollColumns() {
    // Then the fields of "Зарплата": 4 Сумма, 5 Номер счёта, 6 № п/п, 7 Примечание.
    return nameColumns() +
           QVector<GridColumn>{{4, u("Сумма"), 50, Qt::AlignCenter, true, true, u(kLongAmount)},
                               {5, u("Номер счёта"), 130, kLeft, true, false, u(kLongAccount)},
                               {6, u("№ п/п"), 50, kLeft, true, false, u(kLongRowNumber)},
                               {7, u("Примечание"), 0, kLeft, false, false, {}}};
}

struct WidthDefaults {
    const char* section;
    int keys;
    int defaults[6];
};
// The first grid has no defaults of its own worth showing (5 pixels hides every name), so it
// starts with the picker grid's widths.
const WidthDefaults kWidths[3] = {
    {"RXDBGrid1", 5, {100, 100, 100, 100, 130, 0}},
    {"RXDBGrid2", 5, {100, 100, 100, 100, 130, 0}},
    {"RXDBGrid3", 6, {100, 100, 100, 50, 130, 50}},
};

}  // namespace

TForm1::TForm1(Platform& platform, const StoreOpener& openStore)
    : QMainWindow(nullptr), platform_(platform), store_(platform.folder.database(), this) {
    setObjectName("TForm1");
    setWindowTitle(u(ZORVIK_PRODUCT_NAME));
    resize(1018, 672);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    setCentralWidget(PageControl1);
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName("TabSheet1");
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName("TabSheet2");
    PageControl1->addTab(TabSheet1, u("Список сотрудников"));
    PageControl1->addTab(TabSheet2, u("Список на зачисление"));

    buildEmployeesTab();
    buildPayrollTab();
    buildMenus();

    RxClock1 = valueLabel(PageControl1, "RxClock1", "Текущее время", {"00:00:00"}, 918, 0);
    RxClock1->setAlignment(Qt::AlignCenter);
    RxClock1->resize(std::max(90, RxClock1->width()), std::max(20, RxClock1->height()));
    // The longest date: the longest month name, a two-digit day and the longest weekdays.
    Panel1 = valueLabel(PageControl1, "Panel1", "Сегодня",
                        {u("30 сентября 2026, Воскресенье"), u("30 сентября 2026, Понедельник")}, 618, 0);
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Sunken);
    Panel1->resize(std::max(290, Panel1->sizeHint().width()), std::max(20, Panel1->height()));
    clockTimer_ = new QTimer(this);
    auto tick = [this] { RxClock1->setText(platform_.clock->now().time().toString("HH:mm:ss")); };
    connect(clockTimer_, &QTimer::timeout, this, tick);
    tick();
    clockTimer_->start(1000);

    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { BitBtn8->click(); });
    connect(RxDBGrid1, &TRxDBGrid::columnMoved, this, [] {});

    // Reading order: the grid, the card and the buttons that act on it, then the buttons under
    // the grid; on the second tab the buttons between the grids come before the right grid.
    PageControl1->setAccessibleName(u("Вкладки главного окна"));
    chainTabOrder({PageControl1->tabBar(), RxDBGrid1, Edit1, Edit2, Edit3, Edit4, Edit8, BitBtn6, BitBtn7,
                   BitBtn8, BitBtn1, BitBtn2, BitBtn16, BitBtn3});
    chainTabOrder({BitBtn3, RxDBGrid2, BitBtn14, Button13, RxDBGrid3, Edit10, BitBtn4, BitBtn15, BitBtn9,
                   BitBtn10, BitBtn11, BitBtn12, BitBtn13});

    // The database opens while the window is created; the first grid's widths follow.
    if (openStore)
        openStore(store_);
    else
        store_.Open();
    ReadGridWidths(1);
}

TForm1::~TForm1() = default;

void TForm1::buildEmployeesTab() {
    QWidget* t = TabSheet1;
    Label1 = label(t, "Label1", "Справочник сотрудников", 8, 4);
    styleGridTitle(Label1);
    RxDBGrid1 = new TRxDBGrid(store_.BookName(), employeeColumns(), t);
    RxDBGrid1->setObjectName("RxDBGrid1");
    RxDBGrid1->setAccessibleName(u("Справочник сотрудников"));
    RxDBGrid1->setGeometry(8, 24, 550, 460);
    RxDBGrid1->followDataSource(store_);

    GroupBox1 = new QGroupBox(u("  Сотрудник  "), t);
    GroupBox1->setObjectName("GroupBox1");
    GroupBox1->setGeometry(570, 8, 430, 515);
    struct F {
        QLineEdit** edit;
        QLabel** lab;
        const char* name;
        const char* caption;
        int maxLen;
    };
    const F fields[] = {
        {&Edit1, &LabelEdit1, "Edit1", "Фамилия", 30},    {&Edit2, &LabelEdit2, "Edit2", "Имя", 30},
        {&Edit3, &LabelEdit3, "Edit3", "Отчество", 30},   {&Edit4, &LabelEdit4, "Edit4", "Номер счёта", 30},
        {&Edit8, &LabelEdit8, "Edit8", "Примечание", 50},
    };
    // The documented steps, taller when the font needs it, so that no label or field is cut.
    int y = 28;
    for (const F& f : fields) {
        auto* e = new QLineEdit(GroupBox1);
        e->setObjectName(f.name);
        e->setMaxLength(f.maxLen);
        refuseControlChars(e);
        *f.lab = labelFor(e, u(f.caption), GroupBox1);
        (*f.lab)->move(16, y);
        (*f.lab)->adjustSize();
        const int labelBottom = std::max(y + 18, (*f.lab)->geometry().bottom() + 2);
        e->setGeometry(16, labelBottom, 390, std::max(22, e->sizeHint().height()));
        *f.edit = e;
        y = std::max(y + 52, e->geometry().bottom() + 9);
    }
    const char* hints[4][2] = {
        {"Label12", "Примечание можно использовать, как памятку (пр. у человека два счёта:"},
        {"Label7", "книжка и карточка), можно создать двух человек с одинаковым именем,"},
        {"Label13", "но разными счетами, и для себя подписать в примечании карточка или сбер."},
        {"Label16", "книжка. Поле не обязательное для заполнения."},
    };
    QLabel** hintLabels[4] = {&Label12, &Label7, &Label13, &Label16};
    // The hint lines stand closer to the card's left edge when the font makes them wider than
    // the card, and wrap when that is not enough.
    QLabel* hintOf[4];
    int widest = 0;
    for (int i = 0; i < 4; ++i) {
        hintOf[i] = *hintLabels[i] = label(GroupBox1, hints[i][0], hints[i][1], 16, 0);
        styleHint(hintOf[i]);
        widest = std::max(widest, hintOf[i]->width());
    }
    const int hintLeft = widest > GroupBox1->width() - 20 ? 8 : 16;
    const int hintRoom = GroupBox1->width() - hintLeft - 4;
    int hy = y + 4;
    for (QLabel* h : hintOf) {
        h->move(hintLeft, hy);
        if (h->width() > hintRoom) {
            h->setWordWrap(true);
            h->resize(hintRoom, h->heightForWidth(hintRoom));
        }
        hy = std::max(hy + 17, h->geometry().bottom() + 1);
    }
    ProgressBar1 = new QProgressBar(GroupBox1);
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar1->setGeometry(16, hy + 8, 390, 16);
    ProgressBar1->hide();

    BitBtn1 = button(t, "BitBtn1", "Удалить сотрудника", 8, 515, 160);
    BitBtn2 = button(t, "BitBtn2", "Изменить", 176, 515, 110);
    BitBtn16 = button(t, "BitBtn16", "История выплат", 294, 515, 140);
    BitBtn3 = button(t, "BitBtn3", "Импорт сотрудников", 755, 565, 170);
    BitBtn6 = button(t, "BitBtn6", "Сохранить изменения", 580, 475, 180);
    BitBtn7 = button(t, "BitBtn7", "Добавить сотрудника", 780, 475, 200);
    BitBtn8 = button(t, "BitBtn8", "Отменить изменения", 780, 475, 200);
    BitBtn6->hide();
    BitBtn8->hide();
    for (QPushButton* b : {BitBtn6, BitBtn7, BitBtn8}) b->raise();
    Label14 = label(t, "Label14", "Сотрудников -", 8, 565);
    Label15 = valueLabel(t, "Label15", "Сотрудников", {"100000"}, 110, 565);
    Label15->setText("0");

    ListView1 = new QTreeWidget(t);
    ListView1->setObjectName("ListView1");
    ListView1->setHeaderLabels({u("Имя файла"), u("Дата и время")});
    ListView1->setColumnWidth(0, 250);
    ListView1->setColumnWidth(1, 200);
    ListView1->setRootIsDecorated(false);
    ListView1->hide();
    Button2 = button(t, "Button2", "Button2", 0, 0, 75);
    Button3 = button(t, "Button3", "Button3", 0, 0, 75);
    n18 = button(t, "n18", "n18", 0, 0, 75);
    for (QPushButton* b : {Button2, Button3, n18}) b->hide();

    RxDBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
}

void TForm1::buildPayrollTab() {
    QWidget* t = TabSheet2;
    RxDBGrid2 = new TRxDBGrid(store_.BookName(), employeeColumns(), t);
    RxDBGrid2->setObjectName("RxDBGrid2");
    RxDBGrid2->setAccessibleName(u("Выбор сотрудника"));
    RxDBGrid2->setGeometry(8, 24, 475, 460);
    RxDBGrid2->followDataSource(store_);
    RxDBGrid3 = new TRxDBGrid(store_.Zarplata(), payrollColumns(), t);
    RxDBGrid3->setObjectName("RxDBGrid3");
    RxDBGrid3->setAccessibleName(u("Список сотрудников на заработную плату"));
    RxDBGrid3->setGeometry(525, 24, 475, 460);
    RxDBGrid3->setFooterVisible(true);
    RxDBGrid3->followDataSource(store_);
    Label17 = label(t, "Label17", "Выбор сотрудника", 8, 4);
    Label4 = label(t, "Label4", "Список сотрудников на заработную плату", 525, 4);
    styleGridTitle(Label17);
    styleGridTitle(Label4);
    Label24 = label(t, "Label24", "Поиск сотрудника", 8, 508);
    Edit10 = new QLineEdit(t);
    Edit10->setObjectName("Edit10");
    Edit10->setGeometry(8, 530, 250, 22);
    Label24->setBuddy(Edit10);
    Edit10->setAccessibleName(u("Поиск сотрудника"));
    BitBtn14 = button(t, "BitBtn14", "-->", 486, 150, 36);
    BitBtn14->setToolTip(u("Добавить сотрудника в список"));
    Button13 = button(t, "Button13", "Доба-  вить всех", 486, 200, 36, 60);
    Button13->setText(u("Доба-\nвить\nвсех"));
    fitButton(Button13, 36, 60);
    Button13->setToolTip(u("Добавить всех сотрудников"));
    Button13->setAccessibleName(u("Добавить всех сотрудников"));
    Button8 = button(t, "Button8", "Удалить", 0, 0, 75);
    Button8->hide();
    Label21 = label(t, "Label21", "Номер списка:", 525, 512);
    Label8 = valueLabel(t, "Label8", "Номер списка", {"999"}, 685, 512, true);
    Label22 = label(t, "Label22", "Cотрудников:", 810, 512);
    Label23 = valueLabel(t, "Label23", "Сотрудников в списке", {"100000"}, 950, 512, true);
    Label23->setText("0");
    Label18 = label(t, "Label18", "Итого:", 525, 537);
    Label19 = valueLabel(t, "Label19", "Итого", {u("9999999999,99 руб.")}, 685, 537, true);
    Label19->setText("0");
    BitBtn4 = button(t, "BitBtn4", "Импорт", 8, 565, 90);
    BitBtn15 = button(t, "BitBtn15", "Подписать", 210, 565, 105);
    BitBtn9 = button(t, "BitBtn9", "Открыть файл З/П", 323, 565, 186);
    BitBtn10 = button(t, "BitBtn10", "Печать", 517, 565, 84);
    BitBtn11 = button(t, "BitBtn11", "Новый", 607, 565, 84);
    BitBtn12 = button(t, "BitBtn12", "Сформировать список", 697, 565, 215);
    BitBtn13 = button(t, "BitBtn13", "Выход", 923, 565, 80);
    RxDBGrid2->setContextMenuPolicy(Qt::CustomContextMenu);
    RxDBGrid3->setContextMenuPolicy(Qt::CustomContextMenu);
}

void TForm1::buildMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName("MainMenu1");
    N13 = action(this, "N13", "Сжатие базы данных");
    N14 = action(this, "N14", "Архив");
    N8 = action(this, "N8", "Настройки");
    N15 = action(this, "N15", "Справка");
    N10 = action(this, "N10", "Проверить наличие обновления");
    N12 = action(this, "N12", "О программе");
    N7 = action(this, "N7", "Выход");
    N10->setEnabled(false);
    N10->setVisible(false);
    bar->addAction(N13);
    bar->addAction(N14);
    bar->addAction(N8);
    N9 = bar->addMenu(u("Помощь"));
    N9->setObjectName("N9");
    N9->addAction(N15);
    N9->addAction(N10);
    N9->addAction(N12);
    bar->addAction(N7);
    N15->setShortcut(QKeySequence(Qt::Key_F1));

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    N2 = action(PopupMenu1, "N2", "Изменить сумму");
    N1 = action(PopupMenu1, "N1", "Удалить");
    N11 = action(PopupMenu1, "N11", "");  // a separator with a caption is drawn as an item of its own
    N11->setSeparator(true);
    N5 = action(PopupMenu1, "N5", "Удалить всех");
    PopupMenu1->addActions({N2, N1, N11, N5});
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName("PopupMenu2");
    N3 = action(PopupMenu2, "N3", "Изменить");
    N4 = action(PopupMenu2, "N4", "Удалить сотрудника");
    N16 = action(PopupMenu2, "N16", "История выплат");
    N16->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    N16->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    TabSheet1->addAction(N16);
    PopupMenu2->addActions({N3, N4, N16});
    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName("PopupMenu3");
    N6 = action(PopupMenu3, "N6", "Добавить в список на ЗП");
    PopupMenu3->addAction(N6);
    auto popupOn = [](TRxDBGrid* g, QMenu* m) {
        QObject::connect(g, &QWidget::customContextMenuRequested, m,
                         [g, m](const QPoint& p) { m->popup(g->viewport()->mapToGlobal(p)); });
    };
    popupOn(RxDBGrid3, PopupMenu1);
    popupOn(RxDBGrid1, PopupMenu2);
    popupOn(RxDBGrid2, PopupMenu3);

    onTrigger(N7, this, prompter(), [this] { close(); });
    onClick(BitBtn13, this, prompter(), [this] { close(); });
}

void TForm1::FormCreate() {
    for (const QString& f : {folder().archive(), folder().backup(), folder().lists()}) ensureFolder(f);
    if (codePageRepair) codePageRepair();
    TSettingsStore ini(folder().settings());
    if (Label8->text().isEmpty()) Label8->setText("1");
    // This run holds the database, so no other copy works on the folder: what an interrupted run
    // left behind can go. A read-only run writes nothing at all.
    if (!store_.ReadOnly()) removeLeftovers(folder());
    SortBoth();
    UpdateEmployeeCount();
    UpdatePayrollCount();
    if (store_.ReadOnly()) {
        if (Zarplata().RecordCount() > 0) Zarplata().MoveTo(1);
    } else {
        RenumberPayroll();
    }
    RecomputeTotal();
    Label8->setText(ini.option("otkrit", "1"));
}

void TForm1::FormShowStep() {
    regWriteText(*platform_.registry, Hive::CurrentUser, "MORVEKS\\folder\\path", folder().dir);
    UpdateTitle();
    Panel1->clear();
    Panel1->setText(datePanelText(platform_.clock->today()));
    archivePastYears(folder(), platform_.clock->today());
}

void TForm1::FormActivateStep() {
    if (!isMaximized()) showMaximized();
    ReadGridWidths(2);
    ReadGridWidths(3);
}

QString TForm1::TitleText() const {
    QString org = Form2 ? Form2->LabeledEdit1->text()
                        : TSettingsStore(platform_.folder.settings()).option("organizaciya", "0");
    const QString title = u(ZORVIK_TITLE_LABEL) + " - " + org;
    return store_.ReadOnly() ? title + u(" (только чтение: база данных повреждена)") : title;
}

void TForm1::UpdateTitle() { setWindowTitle(TitleText()); }

void TForm1::SortBoth() {
    BookName().SetSort(u("Фамилия ASC"));
    Zarplata().SetSort(u("Фамилия ASC"));
}

void TForm1::UpdateEmployeeCount() { Label15->setText(QString::number(BookName().RecordCount())); }
void TForm1::UpdatePayrollCount() { Label23->setText(QString::number(Zarplata().RecordCount())); }

void TForm1::RenumberPayroll() {
    TTableView& z = Zarplata();
    // Row i in the current order reads as "i" at once; the file gets the numbers that moved, by
    // one statement, when something reads it (forming, printing, a backup, compaction, closing).
    z.NumberRows(z.FieldIndex(u("№ п/п")));
    if (z.RecordCount() > 0) z.MoveTo(1);
}

double TForm1::RecomputeTotal() {
    TTableView& z = Zarplata();
    const int field = z.FieldIndex(u("Сумма"));
    Totaliser t;
    qint64 kopecks = 0, last = 0;
    if (z.RoundedSum(field, 0.01, kopecks, last)) {
        // The rows' rounded sum the view keeps, added as the rows would be one by one: the
        // running total before the last row is exactly that many kopecks.
        t.add(double(kopecks - last) * 0.01);
        t.add(double(last) * 0.01);
    } else {
        for (int i = 0; i < z.RecordCount(); ++i) {
            const QVariant v = z.valueAt(i, field);
            t.add(v.isValid() && !v.isNull() ? v.toDouble() : 0.0);
        }
    }
    Total = t.total();
    Label19->setText(amountScreenText(Total));
    RxDBGrid3->setFooterText(4, amountTwoDecimals(Total));
    return Total;
}

void TForm1::ShowEmptyPayroll() {
    Label23->setText("0");
    Label19->setText(u("0,00 руб."));
    Total = 0;
    RxDBGrid3->setFooterText(4, amountTwoDecimals(0));
}

TRxDBGrid* TForm1::gridOf(int grid) const {
    return grid == 1 ? RxDBGrid1 : grid == 2 ? RxDBGrid2 : RxDBGrid3;
}

void TForm1::ReadGridWidths(int grid) {
    const WidthDefaults& d = kWidths[grid - 1];
    TSettingsStore ini(folder().settings());
    TRxDBGrid* g = gridOf(grid);
    constexpr int kMissing = std::numeric_limits<int>::min();
    for (int k = 0; k < d.keys; ++k) {
        // A stored width is the clerk's and is applied as it is; a missing one fits the font.
        const int w = ini.ReadInteger(d.section, "col" + QString::number(k), kMissing);
        g->SetColumnWidth(
            k + 1, w == kMissing ? g->defaultColumnWidth(k + 1, d.defaults[k]) : std::clamp(w, 5, 2000));
    }
}

void TForm1::WriteGridWidths(int grid) {
    const WidthDefaults& d = kWidths[grid - 1];
    TSettingsStore ini(folder().settings());
    TRxDBGrid* g = gridOf(grid);
    QList<QPair<QString, QString>> values;
    for (int k = 0; k < d.keys; ++k)
        values.append({"col" + QString::number(k), QString::number(g->ColumnWidth(k + 1))});
    ini.WriteStrings(d.section, values);
}

void TForm1::ApplyLayout() {
    const int W = PageControl1->width();
    const int H = PageControl1->height();
    const int Half = int(std::nearbyint(W / 2.0 - 30));
    auto setTop = [](QWidget* w, int top) { w->move(w->x(), top); };
    auto setLeft = [](QWidget* w, int left) { w->move(left, w->y()); };
    RxDBGrid1->resize(W - 460, H - 180);
    GroupBox1->resize(GroupBox1->width(), H - 125);
    setLeft(GroupBox1, W - 440);
    setTop(BitBtn1, H - 125);
    setTop(BitBtn2, H - 125);
    setTop(BitBtn16, H - 125);
    BitBtn3->move(W - 255, H - 75);
    setTop(Label14, H - 75);
    setTop(Label15, H - 75);
    setLeft(BitBtn8, W - 230);
    setLeft(BitBtn7, W - 230);
    setLeft(BitBtn6, W - 430);
    for (QPushButton* b : {BitBtn8, BitBtn7, BitBtn6}) setTop(b, GroupBox1->height() - 20);
    RxDBGrid2->resize(Half, H - 180);
    RxDBGrid3->resize(Half, H - 180);
    setLeft(RxDBGrid3, RxDBGrid2->width() + 50);
    setLeft(BitBtn14, RxDBGrid2->width() + 3);
    setLeft(Button13, RxDBGrid2->width() + 3);
    setLeft(Label17, RxDBGrid2->x());
    setLeft(Label4, RxDBGrid3->x());
    setLeft(RxClock1, W - 100);
    setLeft(Panel1, W - 400);
    setLeft(Label22, W - 200);
    setLeft(Label23, W - 60);
    setLeft(Label18, RxDBGrid2->width() + 50);
    setLeft(Label21, RxDBGrid2->width() + 50);
    setLeft(Label19, RxDBGrid2->width() + 210);
    setLeft(Label8, RxDBGrid2->width() + 210);
    const int lefts[] = {W - 87, W - 313, W - 403, W - 493, W - 687, W - 800};
    QPushButton* bottom[] = {BitBtn13, BitBtn12, BitBtn11, BitBtn10, BitBtn9, BitBtn15};
    for (int i = 0; i < 6; ++i) setLeft(bottom[i], lefts[i]);
    for (QPushButton* b : {BitBtn9, BitBtn15, BitBtn4, BitBtn10, BitBtn11, BitBtn12, BitBtn13})
        setTop(b, H - 75);
    setTop(Edit10, H - 110);
    setTop(Label24, H - 132);
    for (QLabel* l : {Label21, Label22, Label23, Label8}) setTop(l, H - 128);
    setTop(Label18, H - 103);
    setTop(Label19, H - 103);
    fitLayout();
}

// Where a documented pixel position would cut a caption or value in the font in use, the
// control moves just enough; at the documented font nothing moves.
void TForm1::fitLayout() {
    const int W = PageControl1->width();
    // The tab's page lies inside the page control's frame (2 pixels a side).
    const int right = W - 4;
    keepApart({Label14, Label15, BitBtn3}, 6, right);
    keepApart({BitBtn1, BitBtn2, BitBtn16}, 8, GroupBox1->x() - 4);
    keepApart({BitBtn6, BitBtn7}, 8, right);
    keepApart({BitBtn6, BitBtn8}, 8, right);
    keepApart({Label21, Label8, Label22, Label23}, 6, right);
    keepApart({Label18, Label19}, 6, right);
    keepApart({BitBtn4, BitBtn15, BitBtn9, BitBtn10, BitBtn11, BitBtn12, BitBtn13}, 4, right);
    keepApart({Panel1, RxClock1}, 8, right);
    // The buttons between the grids stand clear of the left grid's scroll bar and may be wider
    // than the documented gap: the right grid then starts after them and keeps its right edge.
    for (QPushButton* b : {BitBtn14, Button13})
        if (b->x() < RxDBGrid2->geometry().right() + 4) b->move(RxDBGrid2->geometry().right() + 4, b->y());
    const int gridRight = RxDBGrid3->geometry().right();
    const int buttonsRight = std::max(BitBtn14->geometry().right(), Button13->geometry().right());
    if (RxDBGrid3->x() <= buttonsRight + 2) {
        RxDBGrid3->setGeometry(buttonsRight + 4, RxDBGrid3->y(), gridRight - buttonsRight - 3,
                               RxDBGrid3->height());
        Label4->move(RxDBGrid3->x(), Label4->y());
    }
}

void TForm1::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    if (!shownOnce_) {
        shownOnce_ = true;
        runGuarded(prompter(), [this] { FormShowStep(); });
    }
}

bool TForm1::event(QEvent* e) {
    const bool r = QMainWindow::event(e);
    if (e->type() == QEvent::WindowActivate) {
        runGuarded(prompter(), [this] { FormActivateStep(); });
        emit activated();
    }
    return r;
}

void TForm1::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    ApplyLayout();
}

void TForm1::closeEvent(QCloseEvent* e) {
    runGuarded(prompter(), [this] {
        for (int g = 1; g <= 3; ++g) WriteGridWidths(g);
    });
    QMainWindow::closeEvent(e);
}

}  // namespace zorvik
