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
    // Unlike an actor's pictures, a background that cannot be opened is gone; the room keeps
    // its previous rectangle.
    m_backgroundPath = path;
    m_background = QImage();
    CPictureFile file = LoadPictureFile(path);
    if (file.opened) {
        m_background = std::move(file.image);
        m_backgroundRect = QRect(0, 0, file.width, file.height);
    }
}
