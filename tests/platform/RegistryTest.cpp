/*
 * Exercises registry access through a store in memory and a store kept in a folder. The helpers
 * take one path whose last part names the value, while the stores take key and value name apart,
 * so what one form writes is read back through the other.
 */
#include "platform/Registry.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zorvik;

TEST(Registry, RawOperationsSplitAtTheLastBackslash) {
    MemoryRegistry reg;
    EXPECT_TRUE(regWriteText(reg, Hive::LocalMachine, "SOFTWARE\\A\\B\\val", "x"));
    EXPECT_EQ(reg.value(Hive::LocalMachine, "SOFTWARE\\A\\B", "val").toString(), "x");
    EXPECT_FALSE(regWriteText(reg, Hive::LocalMachine, "noslash", "x"));
    EXPECT_FALSE(regWriteDword(reg, Hive::LocalMachine, "noslash", 1));

    // The marker text shows that a failed read leaves the caller's variable alone.
    QString out = "unchanged";
    EXPECT_FALSE(regReadText(reg, Hive::LocalMachine, "SOFTWARE\\A\\B\\missing", out));
    EXPECT_EQ(out, "unchanged");
    EXPECT_TRUE(regWriteDword(reg, Hive::LocalMachine, "SOFTWARE\\Fonts\\ARIAL", 204));
    EXPECT_FALSE(regReadText(reg, Hive::LocalMachine, "SOFTWARE\\Fonts\\ARIAL", out));  // not text
    EXPECT_EQ(out, "unchanged");
    // Key and value names are found whatever their letter case.
    EXPECT_TRUE(regReadText(reg, Hive::LocalMachine, "software\\a\\b\\VAL", out));
    EXPECT_EQ(out, "x");
    EXPECT_FALSE(regReadText(reg, Hive::CurrentUser, "SOFTWARE\\A\\B\\val", out));  // another hive
}

TEST(Registry, FileStoreKeepsValuesAcrossInstances) {
    QTemporaryDir dir;
    {
        FileRegistry reg(dir.path());
        EXPECT_TRUE(reg.writeString(Hive::CurrentUser, "MORVEKS\\folder", "path", "/opt/zorvik/"));
        EXPECT_TRUE(reg.writeDword(Hive::LocalMachine, "K", "n", 204));
    }
    // The first store is already destroyed, so this one must find the values in the folder.
    FileRegistry again(dir.path());
    QString v;
    EXPECT_TRUE(again.readString(Hive::CurrentUser, "MORVEKS\\folder", "path", v));
    EXPECT_EQ(v, "/opt/zorvik/");
    EXPECT_EQ(again.value(Hive::LocalMachine, "K", "n").value<quint32>(), 204u);
}

TEST(Registry, ReadOnlyStoreReportsFailedWrites) {
    MemoryRegistry reg;
    reg.setReadOnly(true);
    EXPECT_FALSE(regWriteText(reg, Hive::LocalMachine, "A\\b", "x"));
    // A refused write must not leave an empty key behind either.
    EXPECT_FALSE(reg.keyExists(Hive::LocalMachine, "A"));
}
