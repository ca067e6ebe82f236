#include "model/HouseModel.h"
#include "project/PictureLoader.h"
#include "project/PictureSlots.h"
#include "project/PlanFrame.h"
#include "project/ProjectDocument.h"
#include "project/ProjectFile.h"
#include "project/ProjectSchema.h"
#include "project/XmlAccess.h"

#include <QUndoStack>

#include <tinyxml.h>

namespace {

// Reads one "schalter" or "dimmer" element into a new actor. The actor is not reachable
// from the model yet, so nothing here needs the structure lock.
std::shared_ptr<CActor> ReadActor(TiXmlElement& element, ActorKind kind)
{
    // Numbers the element does not carry start from 0.
    int x = 0;
    int y = 0;
    if (const TiXmlElement* position = element.FirstChildElement(kPositionElement)) {
        ReadWholeNumber(*position, kXAttribute, x);
        ReadWholeNumber(*position, kYAttribute, y);
    }
    auto actor = std::make_shared<CActor>(x, y);

    if (const TiXmlElement* addressing = element.FirstChildElement(kAddressingElement)) {
        actor->m_ip = AttributeText(*addressing, kIpAttribute);
        for (const CFrameAttribute& attribute : kFrameAttributes) {
            int number = 0;
            // Only the low 16 bits are kept: 65536 reads as 0 and -1 as 65535.
            if (ReadWholeNumber(*addressing, attribute.name, number))
                actor->SetFrameField(attribute.offset, uint16_t(number));
        }
    }

    // Slots go by "id"; a later element with the same id wins. Only the first six picture
    // elements count, and an id outside the six slots is ignored.
    int walked = 0;
    for (TiXmlElement* picture = element.FirstChildElement(kPictureElement);
         picture && walked < kPictureSlots;
         picture = picture->NextSiblingElement(kPictureElement), ++walked) {
        int id = 0;
        ReadWholeNumber(*picture, kIdAttribute, id);
        if (id >= 0 && id < kPictureSlots)
            actor->m_picturePath[id] = AttributeText(*picture, kNameAttribute);
    }
    LoadActorPictures(*actor);

    actor->m_name = AttributeText(element, kNameAttribute);
    actor->m_kind = kind;
    actor->m_confirmedValue = 0;
    actor->m_element = &element;
    if (kind == ActorKind::Dimmer)
        actor->m_useButtons = actor->System() == kSliderSystem ? 0 : 1;
    return actor;
}

void ReadActors(TiXmlElement& room, ActorKind kind, std::vector<std::shared_ptr<CActor>>& actors)
{
    const char* name = ActorElementName(kind);
    for (TiXmlElement* element = room.FirstChildElement(name); element;
         element = element->NextSiblingElement(name))
        actors.push_back(ReadActor(*element, kind));
}

std::shared_ptr<CRoom> ReadRoom(TiXmlElement& element)
{
    // All switches in document order, then all dimmers: this is the drawing and hit-test
    // order, whatever the order in the file.
    std::vector<std::shared_ptr<CActor>> actors;
    ReadActors(element, ActorKind::Switch, actors);
    ReadActors(element, ActorKind::Dimmer, actors);
    auto room = std::make_shared<CRoom>(std::move(actors));
    room->m_element = &element;
    room->m_name = AttributeText(element, kNameAttribute);
    if (const TiXmlElement* background = element.FirstChildElement(kPictureElement)) {
        if (background->Attribute(kNameAttribute))
            room->SetBackgroundPath(AttributeText(*background, kNameAttribute));
    }
    return room;
}

} // namespace

void CProjectDocument::LoadRooms(std::unique_ptr<TiXmlDocument> document)
{
    // The new rooms are built (the actors' pictures decoded; the backgrounds are the plan's to
    // decode, for the size it shows them at) before the worker can see any of them, then
    // swapped in at once.
    TiXmlElement* config = ConfigElement(*document);
    std::vector<std::shared_ptr<CRoom>> rooms;
    if (config) {
        CPictureBatch batch;
        for (TiXmlElement* element = config->FirstChildElement(kRoomElement); element;
             element = element->NextSiblingElement(kRoomElement))
            rooms.push_back(ReadRoom(*element));
    }
    // The commands of the old project point into its rooms and elements.
    m_history->clear();
    rooms = m_model.ReplaceRooms(std::move(rooms));
    m_model.m_planSize = ReadPlanFrame(config);
    m_document.swap(document);
    m_config = config;
    // The old rooms' elements belong to the document going now. Whatever still holds an old
    // room or actor (the worker, a selection) must not write through them.
    for (const std::shared_ptr<CRoom>& room : rooms) {
        room->m_element = nullptr;
        for (const std::shared_ptr<CActor>& actor : room->Actors())
            actor->m_element = nullptr;
    }
    // The old rooms' pictures are free once the rooms go (the worker may keep a room a little
    // longer; its pictures then wait for the next release).
    rooms.clear();
    ReleaseUnusedPictures();
}
