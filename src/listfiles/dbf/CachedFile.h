#pragma once
// The open file under a TDBF: an advisory lock for the share mode and, in exclusive mode, a
// write-back copy of the parts read or written, so a record at a time costs no system call. A
// file written front to back goes to the disk a complete 64 KB block at a time.
#include <QFile>
#include <QString>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace zorvik {

class CachedFile {
public:
    enum class Status { Ok, Missing, Busy, NotRegular };

    // Opens path read-write. exclusive takes the lock no other opener may share; otherwise a
    // shared one, and every read and write goes straight to the file. create makes the file (or
    // empties it). Null with the reason in status when the file is missing, or cannot be opened
    // or locked.
    // A path that is there but is not a regular file (FIFO, device, folder...) is never opened:
    // Status::NotRegular, and problem says what it is.
    static std::unique_ptr<CachedFile> open(const QString& path, bool exclusive, bool create, Status& status,
                                            QString* problem = nullptr);
    // True when the file exists and another opener holds a lock on it.
    static bool inUse(const QString& path);

private:
    // Takes the share lock on the opened file and reads its size.
    static std::unique_ptr<CachedFile> locked(std::unique_ptr<CachedFile> f, bool exclusive, Status& status);

public:
    ~CachedFile();  // closes without writing what is pending: call flush() first
    CachedFile(const CachedFile&) = delete;
    CachedFile& operator=(const CachedFile&) = delete;

    qint64 size() const { return size_; }
    // Exclusive: reads and writes go to the copy until flush().
    bool cached() const { return cached_; }
    // False when part of the range lies past the end or the file cannot be read; out is then
    // left as it was.
    bool read(qint64 offset, char* out, qint64 length) {
        if (Block* b = fastBlock(offset, length, size_)) {
            std::memcpy(out, b->data.get() + offset % kBlockSize, length);
            return true;
        }
        return readSlow(offset, out, length);
    }
    // Writing past the end grows the file.
    bool write(qint64 offset, const char* in, qint64 length) {
        if (Block* b = fastBlock(offset, length, size_ + length)) {  // up to the end and on
            std::memcpy(b->data.get() + offset % kBlockSize, in, length);
            b->dirty = true;
            size_ = std::max(size_, offset + length);
            return true;
        }
        return writeSlow(offset, in, length);
    }
    // True when write(offset, .., length) would go to a block in memory: no system call, no failure.
    bool inMemory(qint64 offset, qint64 length) {
        return fastBlock(offset, length, size_ + length) != nullptr;
    }
    // The copy's bytes of a range of the file that lies in one block in memory, for a caller that
    // changes them in place; they count as written (pending until flush). Null otherwise. Valid
    // until the next call on the file other than inMemory and at.
    char* at(qint64 offset, qint64 length) {
        Block* b = fastBlock(offset, length, size_);
        if (!b) return nullptr;
        b->dirty = true;
        return b->data.get() + offset % kBlockSize;
    }
    // Writes everything pending; false on failure, leaving it pending.
    bool flush();

private:
    static constexpr qint64 kBlockSize = 64 * 1024;
    static constexpr std::size_t kMaxBlocks = 4096;  // 256 MB

    struct Block {
        std::unique_ptr<char[]> data;  // null: not read yet
        bool dirty = false;
    };

    CachedFile() = default;
    // The block that holds the whole range, when it is in memory already and the range ends
    // by limit.
    Block* fastBlock(qint64 offset, qint64 length, qint64 limit) {
        if (!cached_ || offset < 0 || length <= 0 || offset > limit - length) return nullptr;
        const qint64 index = offset / kBlockSize;
        if (index != (offset + length - 1) / kBlockSize || index >= qint64(blocks_.size())) return nullptr;
        Block* b = &blocks_[index];
        return b->data ? b : nullptr;
    }
    bool readSlow(qint64 offset, char* out, qint64 length);
    bool writeSlow(qint64 offset, const char* in, qint64 length);
    Block* block(qint64 index);
    // Writes a complete block to the disk and frees it; a failure leaves it pending.
    void writeBehind(qint64 index);
    static std::unique_ptr<char[]> takeBlock();
    void dropBlocks();
    bool readAt(qint64 offset, char* out, qint64 length);
    bool readBlocks(qint64 offset, char* out, qint64 length);
    // Calls step(block, offset in it, length in it) for each block the range covers, in order.
    template <typename Step>
    bool eachBlock(qint64 offset, qint64 length, Step step);
    bool writeAt(qint64 offset, const char* in, qint64 length);

    QFile file_;
    bool cached_ = true;
    qint64 size_ = 0;            // as the component sees it, pending writes included
    qint64 diskSize_ = 0;        // as it is on the disk
    std::vector<Block> blocks_;  // by block number
    std::size_t loaded_ = 0;
};

}  // namespace zorvik
