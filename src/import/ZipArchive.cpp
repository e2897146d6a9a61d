/*
 * Unpacks single parts of a zip held in memory and stops once one part, or all parts read so far,
 * would pass the limits. The constructor opens the archive, read() finds a part by name and adds
 * its size to total_, and the destructor closes the archive; failures throw ImportError with the
 * caller's texts.
 */
#include "import/ZipArchive.h"

#include "import/ImportTable.h"

#include <zip.h>

namespace zorvik {

ZipArchive::ZipArchive(const QByteArray& bytes, const BookLimits& limits, QString damaged, QString tooLarge)
    : limits_(limits), damaged_(std::move(damaged)), tooLarge_(std::move(tooLarge)) {
    zip_error_t error;
    zip_error_init(&error);
    // The 0 leaves the buffer with the caller: libzip reads from it without copying, so the bytes
    // must outlive this object.
    zip_source_t* src = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error);
    if (!src) {
        zip_error_fini(&error);
        this->damaged();
    }
    za_ = zip_open_from_source(src, ZIP_RDONLY, &error);
    zip_error_fini(&error);
    if (!za_) {
        // A failed open leaves the source with us; a successful one hands it to the archive, and
        // zip_discard frees it.
        zip_source_free(src);
        this->damaged();
    }
}

ZipArchive::~ZipArchive() {
    if (za_) zip_discard(za_);
}

void ZipArchive::damaged() const { throw ImportError(damaged_); }
void ZipArchive::tooLarge() const { throw ImportError(tooLarge_); }

qint64 ZipArchive::locate(const QString& name) const {
    const QByteArray n = name.toUtf8();
    return zip_name_locate(za_, n.constData(), ZIP_FL_NOCASE);
}

bool ZipArchive::has(const QString& name) const { return locate(name) >= 0; }

QByteArray ZipArchive::read(const QString& name, bool required) {
    const zip_int64_t index = locate(name);
    if (index < 0) {
        if (required) damaged();
        return {};
    }
    zip_stat_t st;
    zip_stat_init(&st);
    // The stated size, when there is one, refuses an oversized part before unpacking starts.
    if (zip_stat_index(za_, zip_uint64_t(index), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE) &&
        (st.size > zip_uint64_t(limits_.maxEntryBytes) || qint64(st.size) + total_ > limits_.maxTotalBytes))
        tooLarge();
    zip_file_t* f = zip_fopen_index(za_, zip_uint64_t(index), 0);
    if (!f) damaged();
    QByteArray out;
    char chunk[64 * 1024];
    for (;;) {
        const zip_int64_t n = zip_fread(f, chunk, sizeof chunk);
        if (n < 0) {
            zip_fclose(f);
            damaged();  // a bad checksum or a cut-off stream
        }
        if (n == 0) break;
        // The stated size is not trusted: the count stops a part that unpacks past it.
        if (out.size() + n > limits_.maxEntryBytes || total_ + out.size() + n > limits_.maxTotalBytes) {
            zip_fclose(f);
            tooLarge();
        }
        out.append(chunk, qsizetype(n));
    }
    zip_fclose(f);
    // Never reduced: reading the same part twice counts twice.
    total_ += out.size();
    return out;
}

}  // namespace zorvik
