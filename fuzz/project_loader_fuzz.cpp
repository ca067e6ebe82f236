// Bytes as a project file: parse, build the rooms, save, load the saved bytes again. Whatever
// the first load accepted must come back from its own saved file as the same rooms and actors,
// or a user who opens and saves such a file loses part of the project.
//
// One known exception is left out of the comparison: the loader files an actor's pictures by
// their "id", the writer by their place among the actor's "picture" elements. Both agree for
// the elements the program writes itself (ids 0, 1, 2, ... in order), so picture paths are
// compared only for actors whose elements are in that form. Content the program does not
// read (text between elements, say) is kept, but the library may tidy its white space, so the
// saved bytes themselves are not compared.
#include "fuzz/FuzzEnvironment.h"
#include "model/HouseModel.h"
#include "project/ProjectDocument.h"

#include <QByteArray>
#include <QCoreApplication>

#include <tinyxml.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct ActorSnapshot
{
    bool picturesInWrittenOrder;
    ActorKind kind;
    QString name;
    int x;
    int y;
    QString ip;
    std::array<uint8_t, kFrameSize> frame;
    std::array<QString, kPictureSlots> picturePaths;

    bool operator==(const ActorSnapshot& other) const
    {
        const bool compared = picturesInWrittenOrder && other.picturesInWrittenOrder;
        const bool picturesMatch = !compared || picturePaths == other.picturePaths;
        return kind == other.kind && name == other.name && x == other.x && y == other.y && ip == other.ip &&
               frame == other.frame && picturesMatch;
    }
};

struct RoomSnapshot
{
    QString name;
    QString backgroundPath;
    std::vector<ActorSnapshot> actors;

    bool operator==(const RoomSnapshot&) const = default;
};

// True when the actor's "picture" elements, as far as the loader walks them, carry the ids
// 0, 1, 2, ... in document order.
bool PicturesInWrittenOrder(const TiXmlElement* actorElement)
{
    if (!actorElement)
        return false;
    int expected = 0;
    for (const TiXmlElement* picture = actorElement->FirstChildElement("picture");
         picture && expected < kPictureSlots; picture = picture->NextSiblingElement("picture"), ++expected) {
        const char* text = picture->Attribute("id");
        if (!text || QByteArray(text) != QByteArray::number(expected))
            return false;
    }
    return true;
}

std::vector<RoomSnapshot> TakeSnapshot(const CHouseModel& model)
{
    std::vector<RoomSnapshot> rooms;
    for (const auto& room : model.Rooms()) {
        RoomSnapshot snapshot{room->m_name, room->m_backgroundPath, {}};
        for (const auto& actor : room->Actors())
            snapshot.actors.push_back({PicturesInWrittenOrder(actor->m_element), actor->m_kind, actor->m_name,
                                       actor->m_x, actor->m_y, actor->m_ip, actor->m_frame,
                                       actor->m_picturePath});
        rooms.push_back(std::move(snapshot));
    }
    return rooms;
}

// The model and document every input is loaded into, made on the first input (after the
// environment is prepared) and never destroyed.
struct CFuzzProject
{
    CHouseModel m_model;
    CProjectDocument m_document{m_model};
};

CFuzzProject& Project()
{
    static CFuzzProject* project = new CFuzzProject;
    return *project;
}

[[noreturn]] void Fail(const char* what, const QByteArray& saved)
{
    std::fprintf(stderr, "project round trip: %s\n--- saved file ---\n%s\n", what, saved.constData());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    PrepareFuzzEnvironment();
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CHouseModel& model = Project().m_model;
    CProjectDocument& document = Project().m_document;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    if (!document.LoadText(bytes))
        return 0;
    const std::vector<RoomSnapshot> loaded = TakeSnapshot(model);

    // Saving rewrites every actor into its element first, as the save command does.
    document.WriteAllActors();
    const QByteArray saved = document.Serialize();

    if (!document.LoadText(saved))
        Fail("the saved file does not load", saved);
    if (TakeSnapshot(model) != loaded)
        Fail("the saved file loads as other rooms or actors", saved);
    return 0;
}
