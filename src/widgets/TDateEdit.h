#pragma once
// A date field "дд.мм.гггг" with a calendar button. An empty field shows its mask "  .  .    ".
#include <QDate>
#include <QLineEdit>

class QToolButton;

namespace zorvik {

class TDateEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TDateEdit(QWidget* parent = nullptr);
    static QString emptyMask() { return QStringLiteral("  .  .    "); }
    // The text as shown, "  .  .    " when empty.
    QString shownText() const { return displayText(); }
    bool isEmptyMask() const { return displayText() == emptyMask(); }
    QDate date() const;  // invalid when the text is not a date
    void setDate(const QDate& d);
    void setShownText(const QString& t);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void showCalendar();
    QToolButton* button_;
};

}  // namespace zorvik
