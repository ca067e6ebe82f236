#pragma once

#include "model/Actor.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

#include <array>
#include <memory>
#include <vector>

class TiXmlElement;

// One room of the project: its name, background and the actors placed on it, each
// pointing into the loaded project document. Changes to m_actors are made on the
// user-interface thread under CHouseModel::m_structureLock, so the worker's status walk
// always sees a whole list.
class CRoom
{
public:
    // Builds the room and its actors from a "raum" element (switches first, then dimmers).
    explicit CRoom(TiXmlElement* element);
    ~CRoom();
    CRoom(const CRoom&) = delete;
    CRoom& operator=(const CRoom&) = delete;

    // A new actor with the defaults at (x, y), appended to the end of the list.
    std::shared_ptr<CActor> AppendActor(int x, int y);

    // Project document writers; each keeps the room's element in step with the model.
    void SetName();
    void SetBackground(const QString& path);
    QString GetBackgroundPath() const { return m_backgroundPath; }
    void AddActorElement(CActor& actor);
    void WriteActor(CActor& actor);
    void RemoveActor(const std::shared_ptr<CActor>& actor);
    void MoveActorTo(const std::shared_ptr<CActor>& actor, CRoom& target);
    std::shared_ptr<CActor> CopyActorTo(const CActor& actor, CRoom& target);

    // Sets the background path and decodes the picture from it.
    void LoadBackground(const QString& path);

    QString m_name;
    // The room's actors in list order: drawing order and hit-test order.
    std::vector<std::shared_ptr<CActor>> m_actors;
    TiXmlElement* m_element = nullptr;
    QRect m_clientRect;
    std::shared_ptr<CActor> m_selected;
    bool m_pressed = false;
    QPoint m_grabOffset;
    QString m_backgroundPath;
    QImage m_background;
    QRect m_backgroundRect;

    // Built-in bitmaps 145, 146, 155, 156, 151, 152, 153, 154, 148, 149, loaded on the
    // room's first paint (see DefaultPicture in the picture loader for the order).
    std::array<QImage, 10> m_defaultPictures;
    bool m_defaultPicturesLoaded = false;
};
