// Prints where the panel's own transform puts the centre of every actor's picture for a plan
// view of the given size: the browser test compares the web app's layout with it.
//
//   quorvel-plan-centres WIDTH HEIGHT PROJECT.qvx   ->   [[[x, y], ...], ...] (rooms, actors)

#include "model/HouseModel.h"
#include "project/ProjectDocument.h"
#include "view/PlanTransform.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>

#include <cstdio>

namespace {
// The size of every actor's picture in frame pixels, as the plan draws it.
constexpr int kPictureSide = 32;
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 4)
        return 2;
    CHouseModel model;
    CProjectDocument document(model);
    if (!document.Load(QString::fromLocal8Bit(argv[3])))
        return 1;
    const CPlanTransform transform(QRect(0, 0, std::atoi(argv[1]), std::atoi(argv[2])), model.m_planSize,
                                   true);
    QJsonArray rooms;
    for (const std::shared_ptr<CRoom>& room : model.Rooms()) {
        QJsonArray centres;
        for (const std::shared_ptr<CActor>& actor : room->Actors()) {
            const QRect place = transform.ToView(QRect(actor->m_x, actor->m_y, kPictureSide, kPictureSide));
            centres.append(QJsonArray{place.x() + place.width() / 2.0, place.y() + place.height() / 2.0});
        }
        rooms.append(centres);
    }
    std::puts(QJsonDocument(rooms).toJson(QJsonDocument::Compact).constData());
    return 0;
}
