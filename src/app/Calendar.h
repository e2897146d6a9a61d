#pragma once
#include <QDate>
#include <QString>

namespace zorvik {

// "5 марта 2024, Вторник".
QString datePanelText(const QDate& d);

}  // namespace zorvik
