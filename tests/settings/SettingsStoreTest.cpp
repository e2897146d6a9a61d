/*
 * Exercises TSettingsStore against ini files on disk. Raw bytes go in through TestFolder, the
 * store reads or rewrites them, and the result is checked through the store's own reads or, where
 * the layout or encoding matters, through the bytes of the file. Sections and keys are matched
 * without regard to case, and a read falls back to the caller's default when the key is missing or
 * its text is not a usable integer.
 */
#include "platform/CodePage.h"
#include "settings/TSettingsStore.h"
#include "support/TestFolder.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace zorvik;
using zorvik::test::TestFolder;

TEST(SettingsStore, MissingFileReadsDefaults) {
    TestFolder t;
    TSettingsStore s(t.path("zelvo.ini"));
    EXPECT_EQ(s.ReadString("Options", "otkrit", "1"), "1");
    EXPECT_EQ(s.ReadInteger("Options", "rezerv", 10), 10);
}

TEST(SettingsStore, SectionsAndKeysIgnoreCase) {
    TestFolder t;
    TSettingsStore s(t.path("zelvo.ini"));
    s.WriteString("Options", "ndbf", "7");
    EXPECT_EQ(s.ReadInteger("OPTIONS", "NDBF", 0), 7);
    s.WriteInteger("options", "NDBF", 8);  // the same key, not a second one
    EXPECT_EQ(s.ReadString("Options", "ndbf", ""), "8");
    // A single "=" in the whole file means a single key line: the write of 8 replaced the line
    // that held 7.
    EXPECT_EQ(QString::fromUtf8(t.read("zelvo.ini")).count("=", Qt::CaseInsensitive), 1);
}

TEST(SettingsStore, NonIntegerReadsAsDefault) {
    TestFolder t;
    t.write("zelvo.ini", "[Options]\r\nrezerv=abc\r\nNDBF= 12 \r\nempty=\r\n");
    TSettingsStore s(t.path("zelvo.ini"));
    EXPECT_EQ(s.ReadInteger("Options", "rezerv", 10), 10);
    // Spaces round the digits do not count: " 12 " reads as 12, while "abc" above gives the
    // default.
    EXPECT_EQ(s.ReadInteger("Options", "NDBF", 0), 12);
    EXPECT_EQ(s.ReadInteger("Options", "empty", 5), 5);
    // The key is there with an empty value, so the text read returns "" and not "d"; only the
    // integer read treats empty as unusable and gives 5.
    EXPECT_EQ(s.ReadString("Options", "empty", "d"), "");
}

TEST(SettingsStore, WritesKeepOtherSectionsAndReachEveryReader) {
    TestFolder t;
    TSettingsStore a(t.path("zelvo.ini"));
    TSettingsStore b(t.path("zelvo.ini"));
    a.WriteInteger("RXDBGrid1", "col0", 40);
    a.WriteString("Options", "organizaciya", QString::fromUtf8("ООО «Ромашка»"));
    b.WriteInteger("RXDBGrid1", "col1", 41);
    // The store a was made before b wrote col1, so it has to see the file as it is now, not as it
    // was at construction. The two reads below need b's write to have kept a's keys as well.
    EXPECT_EQ(a.ReadInteger("RXDBGrid1", "col1", 0), 41);
    EXPECT_EQ(b.ReadString("Options", "organizaciya", ""), QString::fromUtf8("ООО «Ромашка»"));
    EXPECT_EQ(b.ReadInteger("RXDBGrid1", "col0", 0), 40);
}

TEST(SettingsStore, ReadsAnOldCp1251File) {
    TestFolder t;
    t.write("zelvo.ini", toCp1251(QString::fromUtf8("[Options]\r\nbank=Сбербанк России\r\n")));
    TSettingsStore s(t.path("zelvo.ini"));
    EXPECT_EQ(s.ReadString("Options", "bank", ""), QString::fromUtf8("Сбербанк России"));
    s.WriteString("Options", "val", "810");  // rewritten as UTF-8, the old value intact
    EXPECT_TRUE(isValidUtf8(t.read("zelvo.ini")));
    EXPECT_EQ(s.ReadString("Options", "bank", ""), QString::fromUtf8("Сбербанк России"));
}

TEST(SettingsStore, DamagedFilesReadSafely) {
    TestFolder t;
    QByteArray junk;
    // 37 and 255 share no factor, so the bytes run through all values from 1 to 255, line breaks,
    // brackets and 0xFF among them. As 0xFF never occurs in UTF-8, the file is not valid UTF-8
    // either.
    for (int i = 0; i < 5000; ++i) junk.append(char(1 + i * 37 % 255));  // no zero byte: still text
    t.write("zelvo.ini",
            junk + "\n[Options]\nno equals here\n=novalue\notkrit=" + QByteArray(100000, '9') + "\n");
    TSettingsStore s(t.path("zelvo.ini"));
    EXPECT_EQ(s.ReadInteger("Options", "otkrit", 1), 1);  // too large for an integer
    EXPECT_EQ(s.ReadString("Options", "no equals here", "d"), "d");
    s.WriteString("Options", "NDBF", "3");
    EXPECT_EQ(s.ReadInteger("Options", "NDBF", 0), 3);
}

TEST(SettingsStore, FailedWriteIsSilent) {
    TSettingsStore s("/nonexistent-folder-zorvik/zelvo.ini");
    s.WriteString("Options", "a", "b");
    // The folder does not exist, so nothing reached the disk; the default shows that the store
    // does not keep the unsaved value in memory.
    EXPECT_EQ(s.ReadString("Options", "a", "def"), "def");
}

TEST(SettingsStore, ValuesCannotBreakTheFile) {
    TestFolder t;
    TSettingsStore s(t.path("zelvo.ini"));
    // Written as it stands, this value would end its line and open a section of its own, and the
    // read below would return "1".
    s.WriteString("Options", "bank", "A\r\n[Evil]\r\nx=1");
    EXPECT_EQ(s.ReadString("Evil", "x", "none"), "none");
}

TEST(SettingsStore, SeveralKeysInOneWrite) {
    TestFolder t;
    t.write("zelvo.ini", "[RXDBGrid2]\r\nCOL1=9\r\n[Options]\r\notkrit=4\r\n");
    TSettingsStore s(t.path("zelvo.ini"));
    // One call replaces a key that exists (COL1, 9 to 11) and adds two that do not, in a section
    // found in spite of its different case. The section after it must survive.
    s.WriteStrings("rxdbgrid2", {{"col0", "10"}, {"col1", "11"}, {"col2", "12"}});
    EXPECT_EQ(s.ReadInteger("RXDBGrid2", "col0", 0), 10);
    EXPECT_EQ(s.ReadInteger("RXDBGrid2", "col1", 0), 11);
    EXPECT_EQ(s.ReadInteger("RXDBGrid2", "col2", 0), 12);
    EXPECT_EQ(s.ReadString("Options", "otkrit", ""), "4");
    EXPECT_EQ(QString::fromUtf8(t.read("zelvo.ini")).count("COL1=11"), 1);  // the key kept its spelling
}
