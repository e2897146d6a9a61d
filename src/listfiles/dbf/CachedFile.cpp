#include "listfiles/dbf/CachedFile.h"

#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <vector>

#if defined(Q_OS_UNIX)
#include <sys/file.h>
#endif

namespace zorvik {
namespace {

// The share modes of the original platform, as advisory locks: an exclusive opener shares with
// nobody, a shared opener with other shared ones.
bool lockFile(QFile& file, bool exclusive) {
#if defined(Q_OS_UNIX)
    int fd = file.handle();
    if (fd < 0) return false;
    return ::flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0;
#else
    (void)file;
    (void)exclusive;
    return true;
#endif
}

}  // namespace

std::unique_ptr<CachedFile> CachedFile::open(const QString& path, bool exclusive, bool create,
                                             Status& status) {
    std::unique_ptr<CachedFile> f(new CachedFile);
    f->file_.setFileName(path);
    QIODevice::OpenMode mode = QIODevice::ReadWrite | QIODevice::Unbuffered;
    mode |= create ? QIODevice::Truncate : QIODevice::ExistingOnly;
    // The open itself tells a missing file (asked only then: one system call less per file for
    // windows that read many). A folder of that name does not open either and counts as busy.
    if (!f->file_.open(mode)) {
        status = !create && !QFileInfo::exists(path) ? Status::Missing : Status::Busy;
        return nullptr;
    }
    if (!lockFile(f->file_, exclusive)) {
        status = Status::Busy;
        return nullptr;
    }
    f->cached_ = exclusive;
    f->size_ = f->diskSize_ = f->file_.size();
    status = Status::Ok;
    return f;
}

bool CachedFile::inUse(const QString& path) {
    if (!QFileInfo(path).isFile()) return false;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    return !lockFile(f, true);
}

CachedFile::~CachedFile() = default;

bool CachedFile::readAt(qint64 offset, char* out, qint64 length) {
    if (!file_.seek(offset)) return false;
    while (length > 0) {
        qint64 n = file_.read(out, length);
        if (n <= 0) return false;
        out += n;
        length -= n;
    }
    return true;
}

bool CachedFile::writeAt(qint64 offset, const char* in, qint64 length) {
    if (!file_.seek(offset)) return false;
    while (length > 0) {
        qint64 n = file_.write(in, length);
        if (n <= 0) return false;
        in += n;
        length -= n;
    }
    return true;
}

CachedFile::Block* CachedFile::block(qint64 index) {
    if (index == lastIndex_) return last_;
    auto it = blocks_.find(index);
    if (it == blocks_.end()) {
        if (blocks_.size() >= kMaxBlocks) {
            // Bounded memory on big files: write back and start over.
            if (!flush()) return nullptr;
            blocks_.clear();
        }
        Block b;
        b.data.reset(new char[kBlockSize]);
        qint64 start = index * kBlockSize;
        qint64 onDisk = std::clamp<qint64>(diskSize_ - start, 0, kBlockSize);
        if (onDisk > 0 && !readAt(start, b.data.get(), onDisk)) {
            lastIndex_ = -1;
            last_ = nullptr;
            return nullptr;
        }
        std::memset(b.data.get() + onDisk, 0, kBlockSize - onDisk);
        it = blocks_.emplace(index, std::move(b)).first;
    }
    lastIndex_ = index;
    last_ = &it->second;
    return last_;
}

bool CachedFile::read(qint64 offset, char* out, qint64 length) {
    if (offset < 0 || length < 0 || offset > size_ - length) return false;
    if (!cached_) return readAt(offset, out, length);
    while (length > 0) {
        qint64 index = offset / kBlockSize;
        qint64 at = offset - index * kBlockSize;
        qint64 n = std::min(length, kBlockSize - at);
        Block* b = block(index);
        if (!b) return false;
        std::memcpy(out, b->data.get() + at, n);
        out += n;
        offset += n;
        length -= n;
    }
    return true;
}

bool CachedFile::write(qint64 offset, const char* in, qint64 length) {
    if (offset < 0 || length < 0) return false;
    if (!cached_) {
        if (!writeAt(offset, in, length)) return false;
        size_ = diskSize_ = std::max(diskSize_, offset + length);
        return true;
    }
    while (length > 0) {
        qint64 index = offset / kBlockSize;
        qint64 at = offset - index * kBlockSize;
        qint64 n = std::min(length, kBlockSize - at);
        Block* b = block(index);
        if (!b) return false;
        std::memcpy(b->data.get() + at, in, n);
        b->dirty = true;
        in += n;
        offset += n;
        length -= n;
        size_ = std::max(size_, offset);
    }
    return true;
}

bool CachedFile::flush() {
    if (!cached_) return true;
    std::vector<qint64> dirty;
    for (const auto& [index, b] : blocks_)
        if (b.dirty) dirty.push_back(index);
    std::sort(dirty.begin(), dirty.end());
    for (qint64 index : dirty) {
        Block& b = blocks_[index];
        qint64 start = index * kBlockSize;
        qint64 n = std::min(kBlockSize, size_ - start);
        if (n > 0 && !writeAt(start, b.data.get(), n)) return false;
        b.dirty = false;
        diskSize_ = std::max(diskSize_, start + std::max<qint64>(n, 0));
    }
    return true;
}

}  // namespace zorvik
