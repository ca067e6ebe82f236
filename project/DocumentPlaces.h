#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

class TiXmlNode;

// Where an actor or a room stood in the model and in the document while it is out of both
// (deleted, or on its way to another room), so that putting it back rebuilds the very same
// tree. Indices, not pointers: an element that comes back is a new node, and so may be any
// of its neighbours after their own undo.

struct CActorPlace
{
    int listIndex = -1;  // in the room's actor list
    int childIndex = -1; // among the room element's child nodes; -1 when it had no element there
    std::shared_ptr<TiXmlNode> element;
};

struct CRoomPlace
{
    int roomIndex = -1;
    int childIndex = -1; // among the "config" element's child nodes; -1 when it had no element
    // Each actor's element index among the room element's children, in list order; -1: none.
    std::vector<int> actorChildren;
    std::shared_ptr<TiXmlNode> element;
};

// A room element's own attributes and those of its background "picture" element, in order,
// so that an undone rename or new background leaves no attribute or element behind.
struct CRoomAttributes
{
    using CAttributes = std::vector<std::pair<std::string, std::string>>;
    bool hadElement = false;
    CAttributes room;
    bool hadPicture = false;
    CAttributes picture;
};
