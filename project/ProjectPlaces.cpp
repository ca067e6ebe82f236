/*
 * Moves actors and rooms out of the project and back in, keeping the model's lists and the XML
 * tree in step. Taking records the position in both, detaches a copy of the element and clears the
 * pointers into the tree; putting inserts that element again, links the pointers to the new nodes
 * and hands the object to the model. Recorded indexes fit only while the siblings stand as they
 * did right after the taking, so several takings are put back in reverse order. Room attributes
 * are captured and restored in place, without replacing the room's element.
 */
#include "model/HouseModel.h"
#include "project/ProjectDocument.h"
#include "project/ProjectSchema.h"

#include <tinyxml.h>

#include <algorithm>

namespace {

// The index of child among parent's child nodes (comments and text count), -1 when it is
// none of them: a hand-made tree may differ from what the loader expects.
int ChildIndex(const TiXmlNode* parent, const TiXmlNode* child)
{
    if (!parent || !child)
        return -1;
    int index = 0;
    for (const TiXmlNode* node = parent->FirstChild(); node; node = node->NextSibling(), ++index) {
        if (node == child)
            return index;
    }
    return -1;
}

// Null when index is past the last child, which InsertAt takes as "append"; a negative index gives
// the first child.
TiXmlNode* ChildAt(TiXmlNode& parent, int index)
{
    TiXmlNode* node = parent.FirstChild();
    for (; node && index > 0; --index)
        node = node->NextSibling();
    return node;
}

int ChildCount(const TiXmlNode& parent)
{
    int count = 0;
    for (const TiXmlNode* node = parent.FirstChild(); node; node = node->NextSibling())
        ++count;
    return count;
}

// Takes child out of parent and returns it as a node of its own.
std::shared_ptr<TiXmlNode> Detach(TiXmlNode& parent, TiXmlNode& child)
{
    // The library has no unlink: a removed child is deleted, so the copy is what survives.
    std::shared_ptr<TiXmlNode> kept(child.Clone());
    // This deletes child with everything below it, so callers must clear each m_element that
    // pointed there.
    parent.RemoveChild(&child);
    return kept;
}

// A copy of node at index among parent's children (at the end when index is past them).
TiXmlElement* InsertAt(TiXmlNode& parent, int index, const TiXmlNode& node)
{
    TiXmlNode* before = ChildAt(parent, index);
    // Both calls insert a clone, so the returned pointer, not node, is the element in the tree.
    TiXmlNode* inserted = before ? parent.InsertBeforeChild(before, node) : parent.InsertEndChild(node);
    return inserted ? inserted->ToElement() : nullptr;
}

CRoomAttributes::CAttributes AttributeList(const TiXmlElement& element)
{
    CRoomAttributes::CAttributes attributes;
    for (const TiXmlAttribute* attribute = element.FirstAttribute(); attribute; attribute = attribute->Next())
        attributes.emplace_back(attribute->Name(), attribute->Value());
    return attributes;
}

// Puts back exactly these attributes in this order: new ones are appended, so all go first.
void SetAttributeList(TiXmlElement& element, const CRoomAttributes::CAttributes& attributes)
{
    while (const TiXmlAttribute* attribute = element.FirstAttribute())
        element.RemoveAttribute(std::string(attribute->Name()));
    for (const auto& [name, value] : attributes)
        element.SetAttribute(name, value);
}

} // namespace

CActorPlace CProjectDocument::TakeActor(CRoom& room, const std::shared_ptr<CActor>& actor)
{
    CActorPlace place;
    const auto& actors = room.Actors();
    const auto found = std::find(actors.begin(), actors.end(), actor);
    if (found == actors.end())
        return place;
    place.listIndex = int(found - actors.begin());
    // The index must be read while the element is still in the tree. With children picture, A, B,
    // taking switch B gives child index 2 but list index 1.
    place.childIndex = ChildIndex(room.m_element, actor->m_element);
    if (place.childIndex >= 0)
        place.element = Detach(*room.m_element, *actor->m_element);
    actor->m_element = nullptr;
    m_model.RemoveActor(room, actor);
    return place;
}

void CProjectDocument::PutActor(CRoom& room, const std::shared_ptr<CActor>& actor, CActorPlace& place)
{
    if (place.element && room.m_element)
        actor->m_element = InsertAt(*room.m_element, place.childIndex, *place.element);
    // The tree has its own copy by now; the place is used up and cannot supply the element a
    // second time.
    place.element.reset();
    m_model.InsertActor(room, place.listIndex, actor);
}

CActorPlace CProjectDocument::EndOf(CRoom& room) const
{
    CActorPlace place;
    place.listIndex = int(room.Actors().size());
    // One past the last child: with 3 children, ChildAt(3) is null and InsertAt appends.
    place.childIndex = room.m_element ? ChildCount(*room.m_element) : -1;
    return place;
}

CRoomPlace CProjectDocument::TakeRoom(int index)
{
    CRoomPlace place;
    if (index < 0 || index >= m_model.RoomCount())
        return place;
    CRoom& room = m_model.Room(index);
    place.roomIndex = index;
    // Must run before the room is detached, which deletes these elements too. The entries follow
    // the actor list, not the file: children picture, dimmer, switch give 2, 1, because switches
    // are listed first.
    for (const std::shared_ptr<CActor>& actor : room.Actors()) {
        place.actorChildren.push_back(ChildIndex(room.m_element, actor->m_element));
        actor->m_element = nullptr;
    }
    place.childIndex = ChildIndex(m_config, room.m_element);
    if (place.childIndex >= 0)
        place.element = Detach(*m_config, *room.m_element);
    room.m_element = nullptr;
    m_model.RemoveRoom(index);
    return place;
}

void CProjectDocument::PutRoom(const std::shared_ptr<CRoom>& room, CRoomPlace& place)
{
    if (place.element && m_config) {
        room->m_element = InsertAt(*m_config, place.childIndex, *place.element);
        if (room->m_element) {
            std::vector<TiXmlNode*> children;
            for (TiXmlNode* node = room->m_element->FirstChild(); node; node = node->NextSibling())
                children.push_back(node);
            const auto& actors = room->Actors();
            for (size_t i = 0; i < actors.size() && i < place.actorChildren.size(); ++i) {
                // The clone keeps the child order, so the old indexes find the new nodes; -1
                // leaves the actor without an element.
                const int child = place.actorChildren[i];
                actors[i]->m_element =
                    child >= 0 && child < int(children.size()) ? children[child]->ToElement() : nullptr;
            }
        }
    }
    place.element.reset();
    m_model.InsertRoom(place.roomIndex, room);
}

CRoomAttributes CProjectDocument::AttributesOf(const CRoom& room) const
{
    CRoomAttributes attributes;
    if (!room.m_element)
        return attributes;
    attributes.hadElement = true;
    attributes.room = AttributeList(*room.m_element);
    if (const TiXmlElement* picture = room.m_element->FirstChildElement(kPictureElement)) {
        attributes.hadPicture = true;
        attributes.picture = AttributeList(*picture);
    }
    return attributes;
}

void CProjectDocument::RestoreAttributes(CRoom& room, const CRoomAttributes& attributes)
{
    if (!room.m_element || !attributes.hadElement)
        return;
    SetAttributeList(*room.m_element, attributes.room);
    TiXmlElement* picture = room.m_element->FirstChildElement(kPictureElement);
    // A picture element added since the capture goes entirely, rather than staying behind without
    // attributes.
    if (picture && !attributes.hadPicture)
        room.m_element->RemoveChild(picture);
    else if (picture)
        SetAttributeList(*picture, attributes.picture);
}
