#include "listfiles/dbf/CachedFile.h"

#include "platform/Files.h"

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

// Blocks given back by closed files, for the next one: fresh memory costs a page fault a page.
constexpr std::size_t kPooledBlocks = 16;
thread_local std::vector<std::unique_ptr<char[]>> blockPool;

// Repeats a partial read or write until the whole range is done.
template <typename Char, typename Part>
bool wholeRange(QFile& file, qint64 offset, Char* p, qint64 length, Part part) {
    if (!file.seek(offset)) return false;
    while (length > 0) {
        qint64 n = part(p, length);
        if (n <= 0) return false;
        p += n;
        length -= n;
    }
    return true;
}

}  // namespace

std::unique_ptr<char[]> CachedFile::takeBlock() {
    if (blockPool.empty()) return std::unique_ptr<char[]>(new char[kBlockSize]);
    std::unique_ptr<char[]> b = std::move(blockPool.back());
    blockPool.pop_back();
    return b;
}

void CachedFile::dropBlocks() {
    for (Block& b : blocks_)
        if (b.data && blockPool.size() < kPooledBlocks) blockPool.push_back(std::move(b.data));
    blocks_.clear();
    loaded_ = 0;
}

std::unique_ptr<CachedFile> CachedFile::open(const QString& path, bool exclusive, bool create, Status& status,
                                             QString* problem) {
    std::unique_ptr<CachedFile> f(new CachedFile);
    if (!create) {
        // Looked at before any open: a FIFO would block it, a device would pour in without end.
        const FileKind kind = fileKindOf(path);
        if (kind == FileKind::Missing) {
            status = Status::Missing;
            return nullptr;
        }
        if (kind != FileKind::Regular) {
            status = Status::NotRegular;
            if (problem) *problem = fileKindProblem(kind);
            return nullptr;
        }
        if (!openRegularFile(f->file_, path, QIODevice::ReadWrite | QIODevice::Unbuffered).isEmpty()) {
            status = Status::Busy;
            return nullptr;
        }
        return locked(std::move(f), exclusive, status);
    }
    f->file_.setFileName(path);
    QIODevice::OpenMode mode = QIODevice::ReadWrite | QIODevice::Unbuffered;
    mode |= create ? QIODevice::Truncate : QIODevice::ExistingOnly;
    // The open itself tells a missing file (asked only then: one system call less per file for
    // windows that read many). A folder of that name does not open either and counts as busy.
    if (!f->file_.open(mode)) {
        status = !create && !QFileInfo::exists(path) ? Status::Missing : Status::Busy;
        return nullptr;
    }
    return locked(std::move(f), exclusive, status);
}

std::unique_ptr<CachedFile> CachedFile::locked(std::unique_ptr<CachedFile> f, bool exclusive,
                                               Status& status) {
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

CachedFile::~CachedFile() { dropBlocks(); }

bool CachedFile::readAt(qint64 offset, char* out, qint64 length) {
    return wholeRange(file_, offset, out, length, [this](char* p, qint64 n) { return file_.read(p, n); });
}

bool CachedFile::writeAt(qint64 offset, const char* in, qint64 length) {
    return wholeRange(file_, offset, in, length,
                      [this](const char* p, qint64 n) { return file_.write(p, n); });
}

template <typename Step>
bool CachedFile::eachBlock(qint64 offset, qint64 length, Step step) {
    while (length > 0) {
        qint64 index = offset / kBlockSize;
        qint64 at = offset - index * kBlockSize;
        qint64 n = std::min(length, kBlockSize - at);
        Block* b = block(index);
        if (!b) return false;
        step(*b, at, n);
        offset += n;
        length -= n;
    }
    return true;
}

CachedFile::Block* CachedFile::block(qint64 index) {
    if (index < qint64(blocks_.size()) && blocks_[index].data) return &blocks_[index];
    if (loaded_ >= kMaxBlocks) {
        // Bounded memory on big files: write back and start over.
        if (!flush()) return nullptr;
        dropBlocks();
    }
    const qint64 start = index * kBlockSize;
    const qint64 onDisk = std::clamp<qint64>(diskSize_ - start, 0, kBlockSize);
    // Only a write that grows the file asks for a block past the disk's end: the file is being
    // written front to back, and a block two behind this one is complete.
    if (onDisk == 0 && index >= 2) writeBehind(index - 2);
    std::unique_ptr<char[]> data = takeBlock();
    if (onDisk > 0 && !readAt(start, data.get(), onDisk)) {
        if (blockPool.size() < kPooledBlocks) blockPool.push_back(std::move(data));
        return nullptr;
    }
    // What lies past the end is left as it is: it is never read nor written back, and a write
    // past the end clears the gap first.
    if (index >= qint64(blocks_.size())) blocks_.resize(index + 1);
    blocks_[index].data = std::move(data);
    blocks_[index].dirty = false;
    ++loaded_;
    return &blocks_[index];
}

void CachedFile::writeBehind(qint64 index) {
    // Not the first block: it holds the header, which every append rewrites. A failed write
    // keeps the block pending, for flush() to report.
    if (index < 1 || index >= qint64(blocks_.size())) return;
    Block& b = blocks_[index];
    const qint64 start = index * kBlockSize;
    if (!b.data || !b.dirty || start + kBlockSize > size_ || !writeAt(start, b.data.get(), kBlockSize))
        return;
    diskSize_ = std::max(diskSize_, start + kBlockSize);
    // Its memory goes to the next block, which keeps a long table in a few blocks of hot memory.
    if (blockPool.size() < kPooledBlocks) blockPool.push_back(std::move(b.data));
    b = Block{};
    --loaded_;
}

bool CachedFile::readSlow(qint64 offset, char* out, qint64 length) {
    if (offset < 0 || length < 0 || offset > size_ - length) return false;
    if (length == 0) return true;
    if (!cached_ || offset / kBlockSize != (offset + length - 1) / kBlockSize) {
        // Through a copy, so that a failure half way leaves out as it was.
        std::vector<char> copy(length);
        bool ok = cached_ ? readBlocks(offset, copy.data(), length) : readAt(offset, copy.data(), length);
        if (ok) std::memcpy(out, copy.data(), length);
        return ok;
    }
    return readBlocks(offset, out, length);
}

bool CachedFile::readBlocks(qint64 offset, char* out, qint64 length) {
    return eachBlock(offset, length, [&](Block& b, qint64 at, qint64 n) {
        std::memcpy(out, b.data.get() + at, n);
        out += n;
    });
}

bool CachedFile::writeSlow(qint64 offset, const char* in, qint64 length) {
    if (offset < 0 || length < 0) return false;
    if (!cached_) {
        if (!writeAt(offset, in, length)) return false;
        size_ = diskSize_ = std::max(diskSize_, offset + length);
        return true;
    }
    static const char zeros[4096] = {};
    while (offset > size_)
        if (!writeSlow(size_, zeros, std::min<qint64>(offset - size_, sizeof zeros))) return false;
    return eachBlock(offset, length, [&](Block& b, qint64 at, qint64 n) {
        std::memcpy(b.data.get() + at, in, n);
        b.dirty = true;
        in += n;
        offset += n;
        size_ = std::max(size_, offset);
    });
}

bool CachedFile::flush() {
    if (!cached_) return true;
    for (std::size_t index = 0; index < blocks_.size(); ++index) {
        Block& b = blocks_[index];
        if (!b.dirty) continue;
        const qint64 start = qint64(index) * kBlockSize;
        const qint64 n = std::min(kBlockSize, size_ - start);
        if (n > 0 && !writeAt(start, b.data.get(), n)) return false;
        b.dirty = false;
        diskSize_ = std::max(diskSize_, start + std::max<qint64>(n, 0));
    }
    return true;
}

}  // namespace zorvik
