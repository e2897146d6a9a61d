// The copy of the file under TDBF: what it gives back and what reaches the disk, for files written
// front to back (blocks sent on as they are complete) and writes past the end.
#include "listfiles/dbf/CachedFile.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

using namespace zorvik;
using namespace zorvik::test;

namespace {

std::unique_ptr<CachedFile> create(const QString& path) {
    CachedFile::Status status;
    auto f = CachedFile::open(path, true, true, status);
    EXPECT_TRUE(f) << path.toStdString();
    return f;
}

TEST(CachedFile, AFileWrittenFrontToBackReadsAndLandsAsWritten) {
    TestFolder folder;
    QByteArray expected;
    {
        auto f = create(folder.path("a.dbf"));
        for (int i = 0; i < 40000; ++i) {  // 211-byte records across some 30 blocks of 256 KB
            const QByteArray record = QByteArray::number(i).leftJustified(211, char('a' + i % 26));
            ASSERT_TRUE(f->write(expected.size(), record.constData(), record.size()));
            expected += record;
            ASSERT_TRUE(f->write(0, "HDR", 3));  // the first block is rewritten all along
            expected.replace(0, 3, "HDR");
        }
        QByteArray back(expected.size(), '\0');  // blocks already sent on are read back
        ASSERT_TRUE(f->read(0, back.data(), back.size()));
        EXPECT_EQ(back, expected);
        ASSERT_TRUE(f->flush());
    }
    EXPECT_EQ(readAll(folder.path("a.dbf")), expected);
}

TEST(CachedFile, AWritePastTheEndLeavesZerosInTheGap) {
    TestFolder folder;
    {
        // Blocks full of other bytes, given back for reuse when the file closes
        auto f = create(folder.path("old.dbf"));
        const QByteArray junk(5 * 262144, '\xAA');
        ASSERT_TRUE(f->write(0, junk.constData(), junk.size()));
        ASSERT_TRUE(f->flush());
    }
    auto f = create(folder.path("b.dbf"));
    ASSERT_TRUE(f->write(0, "start", 5));
    ASSERT_TRUE(f->write(600000, "end", 3));
    EXPECT_EQ(f->size(), 600003);
    QByteArray back(600003, '\x01');
    ASSERT_TRUE(f->read(0, back.data(), back.size()));
    const QByteArray expected = "start" + QByteArray(600000 - 5, '\0') + "end";
    EXPECT_EQ(back, expected);
    char past = 0;
    EXPECT_FALSE(f->read(600003, &past, 1));
    ASSERT_TRUE(f->flush());
    EXPECT_EQ(readAll(folder.path("b.dbf")), expected);
}

}  // namespace
