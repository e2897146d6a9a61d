#pragma once
// A label that shows one value (a count, a number, a sum, a date, the time). It is as wide as
// the longest value it is meant to show in the font in use, and a screen reader hears what the
// value is along with the value: "Сотрудников: 8".
#include <QLabel>
#include <QStringList>

namespace zorvik {

class TValueLabel : public QLabel {
    Q_OBJECT
public:
    // caption: what the value is; longest: the widest texts it will show.
    TValueLabel(const QString& caption, QStringList longest, QWidget* parent);

    const QString& caption() const { return caption_; }
    // "caption: value", as a screen reader reads it.
    QString spokenText() const;
    // Width the longest value (or the current text, when wider) needs in the current font.
    int neededWidth() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void changeEvent(QEvent* e) override;

private:
    QString caption_;
    QStringList longest_;
};

}  // namespace zorvik
