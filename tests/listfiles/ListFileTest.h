#pragma once
// The set-up of the tests that write one list file and look at what it became.
#include "listfiles/BankListFile.h"
#include "platform/Clock.h"
#include "platform/Text.h"
#include "support/TestFolder.h"

#include <QDir>
#include <QStringList>

#include <gtest/gtest.h>

#include <vector>

namespace zorvik::test {

// Three employees with letters the DOS code page has and the Windows one lacks, a hyphenated
// surname, no patronymic and an amount that rounds.
inline std::vector<BankListRow> sampleRows() {
    return {
        {"1", "40817810000000000001", u("Ёжикова"), u("Алёна"), u("Петровна"), 1500},
        {"2", "40817810000000000002", u("Іванченко"), u("Пётр"), u("Сергеевич"), 1234.5},
        {"3", "40817810000000000003", u("Щукин-Пересветов"), u("Ян"), QString(), 99.999},
    };
}

// A fresh folder, a stopped clock and the path list number 1 of branch 1234 takes in it.
class ListFileTest : public ::testing::Test {
protected:
    TestFolder folder;
    FixedClock clock{QDateTime(QDate(2024, 3, 5), QTime(10, 0))};
    QString path = folder.path("f1234001.dbf");

    // The folder's files, hidden ones too, by name: a temporary left behind shows here.
    QStringList entries() const {
        return QDir(folder.dir()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }
};

}  // namespace zorvik::test
