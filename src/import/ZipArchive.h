#pragma once
// The zip package of a workbook (.xlsx, .ods), read from memory with libzip, every part's unpacked
// size watched, so a zip bomb is refused rather than unpacked.
#include <QByteArray>
#include <QString>

struct zip;

namespace zorvik {

struct BookLimits {
    qint64 maxEntryBytes = 32ll << 20;  // one unpacked part of the workbook
    qint64 maxTotalBytes = 64ll << 20;  // all parts read together
    int maxCells = 1'500'000;           // cells of a sheet's rows, the gaps inside a row included
    int maxColumn = 1024;               // cells further right are not read
};

// Raises ImportError with the given reasons: damaged for what cannot be unpacked, tooLarge for
// parts past the limits.
class ZipArchive {
public:
    ZipArchive(const QByteArray& bytes, const BookLimits& limits, QString damaged, QString tooLarge);
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    bool has(const QString& name) const;
    // The unpacked part; empty when absent and not required.
    QByteArray read(const QString& name, bool required);

    [[noreturn]] void damaged() const;
    [[noreturn]] void tooLarge() const;

private:
    qint64 locate(const QString& name) const;

    ::zip* za_ = nullptr;
    BookLimits limits_;
    QString damaged_, tooLarge_;
    qint64 total_ = 0;
};

}  // namespace zorvik
