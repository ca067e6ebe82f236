#pragma once

#include "model/Actor.h"

#include <QImage>
#include <QRect>
#include <QString>

#include <memory>
#include <vector>

class TiXmlElement;

// One room of the project: its name, background and the actors placed on it, each pointing
// into the loaded project document. The actor list is the model's: CHouseModel changes it
// under its structure lock, so the worker's status walk always sees a whole list.
class CRoom
{
public:
    // A room with these actors (switches first, then dimmers, as a file lists them).
    explicit CRoom(std::vector<std::shared_ptr<CActor>> actors = {});
    ~CRoom();
    CRoom(const CRoom&) = delete;
    CRoom& operator=(const CRoom&) = delete;

    // The room's actors in list order: drawing order and hit-test order.
    const std::vector<std::shared_ptr<CActor>>& Actors() const { return m_actors; }

    // Sets the background path; its picture is decoded by the picture loader when the room is
    // first shown, so a load decodes none of the rooms the user does not look at.
    void SetBackgroundPath(const QString& path);
    QString GetBackgroundPath() const { return m_backgroundPath; }
    // Whether the background is still to be decoded: the path is set but its picture is not in
    // memory. Cleared by whoever decodes it (RoomBackground in the picture loader).
    bool IsBackgroundPending() const { return m_backgroundPending; }
    void SetBackgroundDecoded(QImage picture);
    // Lets go of the decoded picture of a background that has a path; it is decoded again on
    // its next show. A picture without a path (set directly) stays.
    void DropBackground();

    QString m_name;
    // The room's "raum" element in the project document; only the document touches it.
    TiXmlElement* m_element = nullptr;
    QString m_backgroundPath;
    // The decoded background, plain data set from outside; null while pending, and when its
    // file cannot be read.
    QImage m_background;
    // When the room was last shown, in the order of ShowBackground's calls.
    quint64 m_shownAt = 0;

private:
    friend class CHouseModel;
    bool m_backgroundPending = false;
    std::vector<std::shared_ptr<CActor>> m_actors;
};
