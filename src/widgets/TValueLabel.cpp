#include "widgets/TValueLabel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QFontMetrics>

namespace zorvik {
namespace {

// The name is built when it is asked for, so it always carries the value shown now; QLabel
// announces a change of its text while its accessible name property stays empty.
class ValueLabelAccessible : public QAccessibleWidget {
public:
    explicit ValueLabelAccessible(TValueLabel* l) : QAccessibleWidget(l, QAccessible::StaticText) {}
    QString text(QAccessible::Text t) const override {
        auto* l = static_cast<TValueLabel*>(widget());
        if (t == QAccessible::Name) return l->spokenText();
        if (t == QAccessible::Value) return l->text();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* valueLabelFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("zorvik::TValueLabel"))
        if (auto* l = qobject_cast<TValueLabel*>(object)) return new ValueLabelAccessible(l);
    return nullptr;
}

}  // namespace

TValueLabel::TValueLabel(const QString& caption, QStringList longest, QWidget* parent)
    : QLabel(parent), caption_(caption), longest_(std::move(longest)) {
    static const bool installed = [] {
        QAccessible::installFactory(valueLabelFactory);
        return true;
    }();
    (void)installed;
}

QString TValueLabel::spokenText() const { return caption_ + ": " + text(); }

int TValueLabel::neededWidth() const {
    const QFontMetrics fm(font());
    int w = fm.horizontalAdvance(text());
    for (const QString& s : longest_) w = std::max(w, fm.horizontalAdvance(s));
    // The frame (the date panel has one) and the label's own margin.
    return w + 2 * (frameWidth() + margin()) + 4;
}

QSize TValueLabel::sizeHint() const {
    QSize s = QLabel::sizeHint();
    s.setWidth(std::max(s.width(), neededWidth()));
    return s;
}

QSize TValueLabel::minimumSizeHint() const { return sizeHint(); }

void TValueLabel::changeEvent(QEvent* e) {
    QLabel::changeEvent(e);
    // A larger font must not cut the value: the label grows, its left edge stays.
    if (e->type() == QEvent::FontChange && width() < neededWidth())
        resize(neededWidth(), std::max(height(), sizeHint().height()));
}

}  // namespace zorvik
