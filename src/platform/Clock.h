/*
 * Puts the current time behind an interface, so that callers work alike with the system's local
 * time and with a time set by hand; today() is derived from now() and follows whichever clock is
 * used.
 */
#pragma once
#include <QDateTime>

namespace zorvik {

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    QDate today() const { return now().date(); }
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

class FixedClock final : public Clock {
public:
    explicit FixedClock(QDateTime t = QDateTime(QDate(2024, 3, 5), QTime(9, 5, 7))) : t_(t) {}
    QDateTime now() const override { return t_; }
    void set(QDateTime t) { t_ = t; }
    void advance(int seconds) { t_ = t_.addSecs(seconds); }

private:
    QDateTime t_;
};

}  // namespace zorvik
