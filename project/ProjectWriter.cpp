#include "model/HouseModel.h"
#include "project/PictureLoader.h"
#include "project/PictureSlots.h"
#include "project/ProjectDocument.h"
#include "project/ProjectSchema.h"
#include "project/XmlAccess.h"

#include <QCoreApplication>

#include <tinyxml.h>

#include <algorithm>

namespace {

// Names the designer gives, in the program's language; the file keeps them as one byte per
// character, as every name.
const char kNewRoomName[] = QT_TRANSLATE_NOOP("CProjectDocument", "Unbekannt%1");
const char kCopyName[] = QT_TRANSLATE_NOOP("CProjectDocument", "Kopie von %1");

// The child of that name, appended when a hand-made file lacks it.
TiXmlElement& ChildElement(TiXmlElement& parent, const char* name)
{
    if (TiXmlElement* child = parent.FirstChildElement(name))
        return *child;
    return *AppendElement(parent, name);
}

void WritePosition(TiXmlElement& position, const CActor& actor)
{
    position.SetAttribute(kXAttribute, actor.m_x);
    position.SetAttribute(kYAttribute, actor.m_y);
}

void WriteAddressing(TiXmlElement& addressing, const CActor& actor)
{
    SetAttributeText(addressing, kIpAttribute, actor.m_ip);
    for (const CFrameAttribute& attribute : kFrameAttributes)
        addressing.SetAttribute(attribute.name, actor.FrameField(attribute.offset));
}

// Removes element from parent when it really is parent's child; a hand-made tree may differ.
void RemoveFrom(TiXmlElement* parent, TiXmlElement* element)
{
    if (parent && element && element->Parent() == parent)
        parent->RemoveChild(element);
}

} // namespace

void CProjectDocument::AddRoom()
{
    if (!m_config)
        return;
    auto room = std::make_shared<CRoom>();
    room->m_element = AppendElement(*m_config, kRoomElement);
    // The name counts the rooms, so it may repeat the name of an existing room.
    const int index = m_model.RoomCount();
    room->m_name = QCoreApplication::translate("CProjectDocument", kNewRoomName).arg(index);
    SetName(*room);
    m_model.AppendRoom(room);
    m_model.m_currentRoom = index;
}

void CProjectDocument::WriteAllActors()
{
    CPictureBatch batch;
    for (const std::shared_ptr<CRoom>& room : m_model.Rooms()) {
        for (const std::shared_ptr<CActor>& actor : room->Actors())
            WriteActor(*actor);
    }
}

void CProjectDocument::SetName(CRoom& room)
{
    if (room.m_element)
        SetAttributeText(*room.m_element, kNameAttribute, room.m_name);
}

void CProjectDocument::SetBackground(CRoom& room, const QString& path)
{
    if (room.m_element)
        SetAttributeText(ChildElement(*room.m_element, kPictureElement), kNameAttribute, path);
    room.SetBackgroundPath(path);
}

void CProjectDocument::AddActorElement(CRoom& room, CActor& actor)
{
    const char* elementName = ActorElementName(actor.m_kind);
    if (!elementName || !room.m_element)
        return;
    TiXmlElement* element = AppendElement(*room.m_element, elementName);
    SetAttributeText(*element, kNameAttribute, actor.m_name);
    WritePosition(*AppendElement(*element, kPositionElement), actor);
    WriteAddressing(*AppendElement(*element, kAddressingElement), actor);
    for (int slot = 0; slot < kPictureSlots; ++slot) {
        TiXmlElement* picture = AppendElement(*element, kPictureElement);
        picture->SetAttribute(kIdAttribute, slot);
        picture->SetAttribute(kNameAttribute, "");
        actor.m_picturePath[slot].clear();
    }
    LoadActorPictures(actor);
    actor.m_element = element;
}

void CProjectDocument::WriteActor(CActor& actor)
{
    if (TiXmlElement* element = actor.m_element) {
        SetAttributeText(*element, kNameAttribute, actor.m_name);
        WritePosition(ChildElement(*element, kPositionElement), actor);
        WriteAddressing(ChildElement(*element, kAddressingElement), actor);
        // The k-th picture element gets slot k; elements are never added here, so an actor
        // loaded with fewer than six keeps only those.
        int slot = 0;
        for (TiXmlElement* picture = element->FirstChildElement(kPictureElement);
             picture && slot < kPictureSlots; picture = picture->NextSiblingElement(kPictureElement), ++slot)
            SetAttributeText(*picture, kNameAttribute, actor.m_picturePath[slot]);
    }
    LoadActorPictures(actor);
}

void CProjectDocument::RemoveActor(CRoom& room, std::shared_ptr<CActor> actor)
{
    const auto& actors = room.Actors();
    if (std::find(actors.begin(), actors.end(), actor) == actors.end())
        return;
    // The model marks it deleted first, so an exchange under way sends nothing more for it.
    m_model.RemoveActor(room, actor);
    RemoveFrom(room.m_element, actor->m_element);
    actor->m_element = nullptr;
}

void CProjectDocument::MoveActorTo(CRoom& room, const std::shared_ptr<CActor>& actor, CRoom& target)
{
    const auto& actors = room.Actors();
    if (&target == &room || std::find(actors.begin(), actors.end(), actor) == actors.end())
        return;
    TiXmlElement* source = actor->m_element;
    TiXmlElement* moved = nullptr;
    if (source && target.m_element)
        moved = target.m_element->InsertEndChild(*source)->ToElement();
    RemoveFrom(room.m_element, source);
    actor->m_element = moved;
    m_model.MoveActor(room, actor, target);
}

std::shared_ptr<CActor> CProjectDocument::CopyActorTo(const CActor& actor, CRoom& target)
{
    // The copy is complete, pictures decoded, before the worker can reach it.
    auto copy = std::make_shared<CActor>(actor.m_x, actor.m_y);
    copy->m_name = QCoreApplication::translate("CProjectDocument", kCopyName).arg(actor.m_name);
    copy->m_ip = actor.m_ip;
    copy->m_kind = actor.m_kind;
    copy->m_useButtons = actor.m_useButtons;
    copy->m_picturePath = actor.m_picturePath;
    copy->m_frame = actor.m_frame;
    LoadActorPictures(*copy);
    // The same physical actor: the copy shows what is remembered of it.
    ApplyRememberedState(m_model.m_actorStates, *copy);
    // The element keeps the source's name until the next rewrite puts the copy's name in.
    if (actor.m_element && target.m_element)
        copy->m_element = target.m_element->InsertEndChild(*actor.m_element)->ToElement();
    m_model.AppendActor(target, copy);
    return copy;
}
