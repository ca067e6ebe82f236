#pragma once

#include <QImage>
#include <QString>

// The result of decoding a picture file: whether the file could be opened at all, and the
// picture (null when it does not decode as a BMP).
struct CPictureFile
{
    bool opened = false;
    QImage image;
    int width = 0;
    int height = 0;
};

// BMP files only; a picture whose header claims an absurd size yields no image and nothing
// is allocated for it. A directory, FIFO or device counts as a file that cannot be opened.
// Decoded pictures are kept and served again while the file's identity (device and inode),
// size, modification and status times stay the same, so one file is decoded once under
// every path that names it. All pictures held stay within 1 GiB: one that does not fit
// beside the pictures in use opens but yields no image, as if it did not decode, and is
// looked at again the next time it is asked for.
CPictureFile LoadPictureFile(const QString& path);
// The cache is on unless turned off (the benchmarks' baseline decodes every file afresh, and
// nothing then counts against the budget).
void SetDecodeCacheEnabled(bool enabled);
// Another budget for the pictures held, for tests; 0 restores the 1 GiB.
void SetDecodedPictureBudget(qint64 bytes);
// Lets go of the decoded pictures that no room, actor or dialog holds any more. The end of
// every load and save does this; so does whoever drops pictures outside of them.
void ReleaseUnusedPictures();
// The bytes of the decoded pictures held, in use or not.
qint64 DecodedPictureBytes();

// While one is alive on a thread, each picture path is looked at once: a project load or the
// rewrite before a save, which decode the same few icons for hundreds of actors, check each
// file once instead of once per actor. The next load or save looks at every file again.
class CPictureBatch
{
public:
    CPictureBatch();
    ~CPictureBatch();
    CPictureBatch(const CPictureBatch&) = delete;
    CPictureBatch& operator=(const CPictureBatch&) = delete;

private:
    bool m_outermost;
};

// A built-in bitmap by its resource number (145, 146, 148, 149, 151-156, 163); null if unknown.
QImage LoadResourceBitmap(int resourceId);
