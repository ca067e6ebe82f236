#pragma once

#include "model/Actor.h"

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

    // Sets the background path. Whoever shows the room decodes its picture from the path; a
    // change of the revision tells it to read the file again, also when the path is the same
    // (the designer chose the same file, which may have changed meanwhile).
    void SetBackgroundPath(const QString& path);
    QString GetBackgroundPath() const { return m_backgroundPath; }
    quint64 BackgroundRevision() const { return m_backgroundRevision; }

    QString m_name;
    // The room's "raum" element in the project document; only the document touches it.
    TiXmlElement* m_element = nullptr;
    // Read here, set through SetBackgroundPath.
    QString m_backgroundPath;

private:
    friend class CHouseModel;
    quint64 m_backgroundRevision = 0;
    std::vector<std::shared_ptr<CActor>> m_actors;
};
