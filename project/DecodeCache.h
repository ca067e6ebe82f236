#pragma once

#include "project/PictureLoader.h"

#include <sys/stat.h>

#include <cstddef>
#include <list>
#include <mutex>
#include <unordered_map>

// One version of one file, whatever path names it: a file rewritten in place changes its size
// or modification time, one replaced by another its inode, and a change of permissions its
// mode and status time. Every spelling of a path to the file ("./", "//", "..", links, hard
// links) gives the same stamp.
struct CFileStamp
{
    dev_t device = 0;
    ino_t inode = 0;
    mode_t mode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    static CFileStamp Of(const struct stat& info);
    bool operator==(const CFileStamp& other) const;
};

struct CFileStampHash
{
    std::size_t operator()(const CFileStamp& stamp) const;
};

// Every picture decoded from a file, by the file's stamp, so one file is decoded once however
// many paths and actors name it. The pictures handed out share their pixels with the ones held
// here; a picture that nobody else holds any more is not in use and is let go at the next
// trim. It does not read files: the picture loader does, and asks here first.
//
// Together the held pictures stay within a budget: a new picture that does not fit beside
// those in use is not kept, and the loader then shows none, as if it did not decode.
class CDecodeCache
{
public:
    static CDecodeCache& Instance();

    bool Find(const CFileStamp& stamp, CPictureFile& result);
    // Whether a picture of about this many bytes could be kept, once pictures not in use make
    // room. Asked before decoding, so a picture that cannot be kept is not decoded either.
    bool CouldKeep(qint64 bytes);
    // Keeps a decoded picture; false, and nothing kept, when it does not fit the budget.
    bool Store(const CFileStamp& stamp, const CPictureFile& picture);
    // Lets go of every picture not in use.
    void Trim();
    // A budget other than the default; 0 restores the default.
    void SetBudget(qint64 bytes);
    // The bytes of the pictures held, in use or not.
    qint64 HeldBytes();

private:
    CDecodeCache();

    struct CEntry
    {
        CPictureFile picture;
        qint64 bytes;
        std::list<CFileStamp>::iterator order;

        bool InUse() const;
    };

    bool MakeRoom(qint64 bytes);
    void Forget(const CFileStamp& stamp);

    std::mutex m_mutex;
    std::unordered_map<CFileStamp, CEntry, CFileStampHash> m_entries;
    std::list<CFileStamp> m_order; // least recently used first
    qint64 m_bytes = 0;
    qint64 m_budget;
};
