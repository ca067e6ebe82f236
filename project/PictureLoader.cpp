// Placeholder: picture decoding is built with the project file work.
#include "project/PictureLoader.h"
#include "model/HouseModel.h"

CPictureFile LoadPictureFile(const QString&)
{
    return {};
}
QImage LoadResourceBitmap(int)
{
    return QImage(32, 32, QImage::Format_RGB32);
}
int DefaultPictureResource(int index)
{
    static const int kResources[] = {145, 146, 155, 156, 151, 152, 153, 154, 148, 149};
    return kResources[index];
}
void CActor::LoadPictures() {}
void CRoom::LoadBackground(const QString& path)
{
    m_backgroundPath = path;
}
