#pragma once
// The open file under a TDBF: an advisory lock for the share mode and, in exclusive mode, a
// write-back copy of the parts read or written, so a record at a time costs no system call.
#include <QFile>
#include <QString>

#include <memory>
#include <unordered_map>

namespace zorvik {

class CachedFile {
public:
    enum class Status { Ok, Missing, Busy };

    // Opens path read-write. exclusive takes the lock no other opener may share; otherwise a
    // shared one, and every read and write goes straight to the file. create makes the file (or
    // empties it). Null with the reason in status when the file is missing, or cannot be opened
    // or locked.
    static std::unique_ptr<CachedFile> open(const QString& path, bool exclusive, bool create,
                                            Status& status);
    // True when the file exists and another opener holds a lock on it.
    static bool inUse(const QString& path);

    ~CachedFile();  // closes without writing what is pending: call flush() first
    CachedFile(const CachedFile&) = delete;
    CachedFile& operator=(const CachedFile&) = delete;

    qint64 size() const { return size_; }
    // False when part of the range lies past the end or the file cannot be read.
    bool read(qint64 offset, char* out, qint64 length);
    // Writing past the end grows the file.
    bool write(qint64 offset, const char* in, qint64 length);
    // Writes everything pending; false on failure, leaving it pending.
    bool flush();

private:
    static constexpr qint64 kBlockSize = 64 * 1024;
    static constexpr std::size_t kMaxBlocks = 256;  // 16 MB

    struct Block {
        std::unique_ptr<char[]> data;
        bool dirty = false;
    };

    CachedFile() = default;
    Block* block(qint64 index);
    bool readAt(qint64 offset, char* out, qint64 length);
    bool writeAt(qint64 offset, const char* in, qint64 length);

    QFile file_;
    bool cached_ = true;
    qint64 size_ = 0;      // as the component sees it, pending writes included
    qint64 diskSize_ = 0;  // as it is on the disk
    std::unordered_map<qint64, Block> blocks_;
    qint64 lastIndex_ = -1;
    Block* last_ = nullptr;
};

}  // namespace zorvik
