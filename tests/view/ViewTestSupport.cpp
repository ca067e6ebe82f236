#include "tests/view/ViewTestSupport.h"

#include "view/BuiltInPictures.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

const QColor kBuiltInKey(0, 0, 255);
const QColor kGoodMarkColour(0, 200, 0);
const QColor kBadMarkColour(220, 0, 0);

QColor BuiltInColour(int index)
{
    // Eight entries, so index has to be 0 to 7.
    static const QColor kColours[] = {{250, 220, 0},  {120, 120, 120}, {250, 150, 0}, {90, 60, 60},
                                      {200, 250, 90}, {60, 90, 60},    {0, 220, 220}, {160, 0, 160}};
    return kColours[index];
}

int CFakePrompts::TrackMenu(QMenu& menu, const QPoint&)
{
    // Copies the items' values because the caller destroys the menu, and its actions with it, once
    // this returns.
    std::vector<CSeenMenuItem> items;
    for (QAction* action : menu.actions())
        items.push_back({action->text(), action->data().toInt(), action->isChecked(), action->isSeparator(),
                         action->isCheckable()});
    m_menus.push_back(items);
    m_separatorsCollapsible = menu.separatorsCollapsible();
    return m_answer;
}

QImage SolidPicture(const QSize& size, const QColor& fill, const QColor& key)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(fill);
    image.setPixelColor(0, 0, key);
    return image;
}

void SetBackgroundPicture(CRoom& room, const QImage& picture)
{
    static QTemporaryDir folder;
    static int written = 0;
    const QString path = folder.filePath(QStringLiteral("background%1.bmp").arg(++written));
    if (!picture.save(path, "BMP"))
        ADD_FAILURE() << "cannot write " << path.toStdString();
    room.SetBackgroundPath(path);
}

void InstallBuiltInPictures()
{
    CBuiltInPictureTable pictures;
    for (int i = 0; i < kStatusMarkGood; ++i) {
        QImage picture = SolidPicture(QSize(32, 32), kBuiltInKey, kBuiltInKey);
        QPainter(&picture).fillRect(8, 8, 16, 16, BuiltInColour(i));
        pictures[i] = picture;
    }
    for (int i : {int(kStatusMarkGood), int(kStatusMarkBad)}) {
        QImage mark = SolidPicture(QSize(32, 32), kBuiltInKey, kBuiltInKey);
        QPainter(&mark).fillRect(24, 24, 6, 6, i == kStatusMarkGood ? kGoodMarkColour : kBadMarkColour);
        pictures[i] = mark;
    }
    ReplaceBuiltInPictures(pictures);
}

std::vector<std::shared_ptr<CRoom>> MakeRooms(CHouseModel& model, const std::vector<QString>& names)
{
    InstallBuiltInPictures();
    std::vector<std::shared_ptr<CRoom>> rooms;
    for (const QString& name : names) {
        auto room = std::make_shared<CRoom>();
        room->m_name = name;
        rooms.push_back(room);
    }
    model.ReplaceRooms(rooms);
    return rooms;
}

QImage RenderView(CPlanView& view)
{
    QImage image(view.size(), QImage::Format_RGB32);
    // A new QImage has undefined pixels; the fill makes spots the view leaves unpainted the same
    // in each run.
    image.fill(Qt::black);
    view.render(&image);
    return image;
}

CViewFixture::CViewFixture(QSize size)
{
    m_view.resize(size);
}
