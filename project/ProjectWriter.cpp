#include "model/HouseModel.h"
#include "project/PictureLoader.h"
#include "project/XmlAccess.h"

#include <tinyxml.h>

#include <algorithm>

namespace {

const char kRoomElement[] = "raum";
const char kPictureElement[] = "picture";
const char kPositionElement[] = "position";
const char kAddressingElement[] = "q40actor";
const char kNewRoomName[] = "Unbekannt%1";
const char kCopyPrefix[] = "Kopie von ";

const char* ActorElementName(ActorKind kind)
{
    switch (kind) {
    case ActorKind::Switch:
        return "schalter";
    case ActorKind::Dimmer:
        return "dimmer";
    }
    return nullptr;
}

// The child of that name, appended when a hand-made file lacks it.
TiXmlElement& ChildElement(TiXmlElement& parent, const char* name)
{
    if (TiXmlElement* child = parent.FirstChildElement(name))
        return *child;
    return *AppendElement(parent, name);
}

void WritePosition(TiXmlElement& position, const CActor& actor)
{
    position.SetAttribute("x", actor.m_x);
    position.SetAttribute("y", actor.m_y);
}

void WriteAddressing(TiXmlElement& addressing, const CActor& actor)
{
    SetAttributeText(addressing, "ip", actor.m_ip);
    addressing.SetAttribute("system", actor.FrameField(kFrameSystem));
    addressing.SetAttribute("hc", actor.FrameField(kFrameHouseCode));
    addressing.SetAttribute("hc2", actor.FrameField(kFrameHouseCode2));
    addressing.SetAttribute("address", actor.FrameField(kFrameAddress));
    addressing.SetAttribute("value", actor.FrameField(kFrameValue));
}

std::vector<std::shared_ptr<CActor>>::iterator FindActor(std::vector<std::shared_ptr<CActor>>& actors,
                                                         const CActor* actor)
{
    return std::find_if(actors.begin(), actors.end(), [actor](const std::shared_ptr<CActor>& candidate) {
        return candidate.get() == actor;
    });
}

} // namespace

void CHouseModel::AddRoom()
{
    if (!m_config)
        return;
    TiXmlElement* element = AppendElement(*m_config, kRoomElement);
    auto room = std::make_shared<CRoom>(element);
    // The name counts the rooms, so it may repeat the name of an existing room.
    const int index = RoomCount();
    room->m_name = QString::fromLatin1(kNewRoomName).arg(index);
    room->SetName();
    AppendRoom(room);
    m_currentRoom = index;
}

void CHouseModel::WriteAllActors()
{
    CPictureBatch batch;
    for (const std::shared_ptr<CRoom>& room : m_rooms) {
        for (const std::shared_ptr<CActor>& actor : room->m_actors)
            room->WriteActor(*actor);
    }
}

void CRoom::SetName()
{
    if (m_element)
        SetAttributeText(*m_element, "name", m_name);
}

void CRoom::SetBackground(const QString& path)
{
    if (m_element)
        SetAttributeText(ChildElement(*m_element, kPictureElement), "name", path);
    LoadBackground(path);
}

void CRoom::AddActorElement(CActor& actor)
{
    const char* elementName = ActorElementName(actor.m_kind);
    if (!elementName || !m_element)
        return;
    TiXmlElement* element = AppendElement(*m_element, elementName);
    SetAttributeText(*element, "name", actor.m_name);
    WritePosition(*AppendElement(*element, kPositionElement), actor);
    WriteAddressing(*AppendElement(*element, kAddressingElement), actor);
    for (int slot = 0; slot < kPictureSlots; ++slot) {
        TiXmlElement* picture = AppendElement(*element, kPictureElement);
        picture->SetAttribute("id", slot);
        picture->SetAttribute("name", "");
        actor.m_picturePath[slot].clear();
    }
    actor.LoadPictures();
    actor.m_element = element;
}

void CRoom::WriteActor(CActor& actor)
{
    if (TiXmlElement* element = actor.m_element) {
        SetAttributeText(*element, "name", actor.m_name);
        WritePosition(ChildElement(*element, kPositionElement), actor);
        WriteAddressing(ChildElement(*element, kAddressingElement), actor);
        // The k-th picture element gets slot k; elements are never added here, so an actor
        // loaded with fewer than six keeps only those.
        int slot = 0;
        for (TiXmlElement* picture = element->FirstChildElement(kPictureElement);
             picture && slot < kPictureSlots; picture = picture->NextSiblingElement(kPictureElement), ++slot)
            SetAttributeText(*picture, "name", actor.m_picturePath[slot]);
    }
    actor.LoadPictures();
}

void CRoom::RemoveActor(const std::shared_ptr<CActor>& actor)
{
    auto found = FindActor(m_actors, actor.get());
    if (found == m_actors.end())
        return;
    // Marked first: a copy still waiting in the send queue is then skipped by the worker.
    actor->m_deleted = true;
    if (actor->m_element && m_element && actor->m_element->Parent() == m_element)
        m_element->RemoveChild(actor->m_element);
    actor->m_element = nullptr;
    if (m_selected == actor)
        m_selected.reset();
    std::shared_ptr<CActor> dropped;
    {
        CStructureLock guard(CHouseModel::Instance().m_structureLock);
        found = FindActor(m_actors, actor.get());
        dropped = std::move(*found);
        m_actors.erase(found);
    }
}

void CRoom::MoveActorTo(const std::shared_ptr<CActor>& actor, CRoom& target)
{
    if (&target == this)
        return;
    auto found = FindActor(m_actors, actor.get());
    if (found == m_actors.end())
        return;
    TiXmlElement* source = actor->m_element;
    TiXmlElement* moved = nullptr;
    if (source && target.m_element)
        moved = target.m_element->InsertEndChild(*source)->ToElement();
    if (source && m_element && source->Parent() == m_element)
        m_element->RemoveChild(source);
    actor->m_element = moved;
    if (m_selected == actor)
        m_selected.reset();
    {
        CStructureLock guard(CHouseModel::Instance().m_structureLock);
        found = FindActor(m_actors, actor.get());
        std::shared_ptr<CActor> kept = std::move(*found);
        m_actors.erase(found);
        target.m_actors.push_back(std::move(kept));
    }
}

std::shared_ptr<CActor> CRoom::CopyActorTo(const CActor& actor, CRoom& target)
{
    // The copy is complete, pictures decoded, before the worker can reach it.
    auto copy = std::make_shared<CActor>(actor.m_x, actor.m_y);
    copy->m_name = QString::fromLatin1(kCopyPrefix) + actor.m_name;
    copy->m_ip = actor.m_ip;
    copy->m_kind = actor.m_kind;
    copy->m_useButtons = actor.m_useButtons;
    copy->m_picturePath = actor.m_picturePath;
    copy->m_frame = actor.m_frame;
    copy->LoadPictures();
    // The element keeps the source's name until the next rewrite puts the copy's name in.
    if (actor.m_element && target.m_element)
        copy->m_element = target.m_element->InsertEndChild(*actor.m_element)->ToElement();
    {
        CStructureLock guard(CHouseModel::Instance().m_structureLock);
        target.m_actors.push_back(copy);
    }
    return copy;
}
