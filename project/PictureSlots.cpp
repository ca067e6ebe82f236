#include "project/PictureSlots.h"

#include "model/Actor.h"
#include "project/PictureLoader.h"

void LoadActorPictures(CActor& actor)
{
    for (int slot = 0; slot < kPictureSlots; ++slot) {
        CPictureFile file = LoadPictureFile(actor.m_picturePath[slot]);
        if (file.opened)
            actor.m_picture[slot] = std::move(file.image);
    }
}
