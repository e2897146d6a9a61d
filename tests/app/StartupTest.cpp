#include "support/ProgramFixture.h"

#include <QLabel>
#include <gtest/gtest.h>

using namespace zorvik;
using namespace zorvik::test;

TEST(Startup, FirstStartInAnEmptyFolder) {
    ProgramFixture fx;
    fx.start();
    EXPECT_TRUE(fx.folder.exists("ZELVO"));
    EXPECT_TRUE(fx.folder.exists("ARCHIV"));
    EXPECT_TRUE(fx.folder.exists("BACKUP"));
    EXPECT_TRUE(fx.folder.exists("baza.mdb"));
    EXPECT_EQ(fx.find<QLabel>("Label8")->text(), "1");
    EXPECT_EQ(fx.find<QLabel>("Label23")->text(), "0");
    EXPECT_EQ(fx.find<QLabel>("Label19")->text(), QString::fromUtf8("0,00 руб."));
}
