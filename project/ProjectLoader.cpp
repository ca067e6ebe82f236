#include "model/HouseModel.h"
#include "project/PictureLoader.h"
#include "project/XmlAccess.h"

#include <tinyxml.h>

namespace {

const char kRoomElement[] = "raum";
const char kPictureElement[] = "picture";
const char kPositionElement[] = "position";
const char kAddressingElement[] = "q40actor";

struct CFrameAttribute
{
    const char* name;
    int offset;
};
// The addressing attributes of "q40actor" and where each lives in the frame template.
constexpr CFrameAttribute kFrameAttributes[] = {
    {"system", kFrameSystem},   {"hc", kFrameHouseCode}, {"hc2", kFrameHouseCode2},
    {"address", kFrameAddress}, {"value", kFrameValue},
};

// Reads one "schalter" or "dimmer" element into a new actor. The actor is not reachable
// from the model yet, so nothing here needs the structure lock.
std::shared_ptr<CActor> ReadActor(TiXmlElement& element, ActorKind kind)
{
    // Numbers the element does not carry start from 0.
    int x = 0;
    int y = 0;
    if (const TiXmlElement* position = element.FirstChildElement(kPositionElement)) {
        ReadWholeNumber(*position, "x", x);
        ReadWholeNumber(*position, "y", y);
    }
    auto actor = std::make_shared<CActor>(x, y);

    if (const TiXmlElement* addressing = element.FirstChildElement(kAddressingElement)) {
        actor->m_ip = AttributeText(*addressing, "ip");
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
        ReadWholeNumber(*picture, "id", id);
        if (id >= 0 && id < kPictureSlots)
            actor->m_picturePath[id] = AttributeText(*picture, "name");
    }
    actor->LoadPictures();

    actor->m_name = AttributeText(element, "name");
    actor->m_kind = kind;
    actor->m_confirmedValue = 0;
    actor->m_element = &element;
    if (kind == ActorKind::Dimmer)
        actor->m_useButtons = actor->System() == kSliderSystem ? 0 : 1;
    return actor;
}

void ReadActors(TiXmlElement& room, const char* elementName, ActorKind kind,
                std::vector<std::shared_ptr<CActor>>& actors)
{
    for (TiXmlElement* element = room.FirstChildElement(elementName); element;
         element = element->NextSiblingElement(elementName))
        actors.push_back(ReadActor(*element, kind));
}

} // namespace

CRoom::CRoom(TiXmlElement* element) : m_element(element)
{
    if (!element)
        return;
    m_name = AttributeText(*element, "name");
    if (const TiXmlElement* background = element->FirstChildElement(kPictureElement)) {
        if (background->Attribute("name"))
            LoadBackground(AttributeText(*background, "name"));
    }
    // All switches in document order, then all dimmers: this is the drawing and hit-test
    // order, whatever the order in the file.
    ReadActors(*element, "schalter", ActorKind::Switch, m_actors);
    ReadActors(*element, "dimmer", ActorKind::Dimmer, m_actors);
}

CRoom::~CRoom() = default;

std::shared_ptr<CActor> CRoom::AppendActor(int x, int y)
{
    auto actor = std::make_shared<CActor>(x, y);
    CStructureLock guard(CHouseModel::Instance().m_structureLock);
    m_actors.push_back(actor);
    return actor;
}

void CHouseModel::LoadRooms(TiXmlElement* config)
{
    // The new rooms are built (pictures decoded) before the worker can see any of them, then
    // swapped in at once.
    std::vector<std::shared_ptr<CRoom>> rooms;
    if (config) {
        CPictureBatch batch;
        for (TiXmlElement* element = config->FirstChildElement(kRoomElement); element;
             element = element->NextSiblingElement(kRoomElement))
            rooms.push_back(std::make_shared<CRoom>(element));
    }
    {
        CStructureLock guard(m_structureLock);
        rooms.swap(m_rooms);
        m_config = config;
        m_currentRoom = 0;
    }
    // The old rooms' elements belong to a document that is gone or about to go. Whatever
    // still holds an old room or actor (the worker, a selection) must not write through them.
    for (const std::shared_ptr<CRoom>& room : rooms) {
        room->m_element = nullptr;
        room->m_selected.reset();
        for (const std::shared_ptr<CActor>& actor : room->m_actors)
            actor->m_element = nullptr;
    }
}
