#include "model/Actor.h"
#include "model/Room.h"
#include "project/PictureLoader.h"

void CActor::LoadPictures()
{
    // A path that cannot be opened (empty, missing, not a regular file) keeps the picture
    // decoded earlier; a file that opens replaces it, also with nothing when it is no BMP.
    for (int slot = 0; slot < kPictureSlots; ++slot) {
        CPictureFile file = LoadPictureFile(m_picturePath[slot]);
        if (file.opened)
            m_picture[slot] = std::move(file.image);
    }
}

void CRoom::LoadBackground(const QString& path)
{
    SetBackgroundPath(path);
    Background();
}

void CRoom::SetBackgroundPath(const QString& path)
{
    m_backgroundPath = path;
    m_background = QImage();
    m_backgroundPending = true;
}

const QImage& CRoom::Background()
{
    if (!m_backgroundPending)
        return m_background;
    // Unlike an actor's pictures, a background that cannot be opened is gone; the room keeps
    // its previous rectangle. It is not tried again on every paint: the next change of the
    // path, or a drop, tries again.
    m_backgroundPending = false;
    m_background = QImage();
    CPictureFile file = LoadPictureFile(m_backgroundPath);
    if (file.opened) {
        m_background = std::move(file.image);
        m_backgroundRect = QRect(0, 0, file.width, file.height);
    }
    return m_background;
}

void CRoom::DropBackground()
{
    if (m_backgroundPath.isEmpty() || m_backgroundPending)
        return;
    m_background = QImage();
    m_backgroundPending = true;
}
