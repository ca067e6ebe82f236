#pragma once

#include "project/DocumentPlaces.h"

#include <QByteArray>
#include <QSize>
#include <QString>

#include <memory>

class CActor;
class CHouseModel;
class CRoom;
class TiXmlDocument;
class TiXmlElement;
class QUndoStack;

// The loaded project file. It owns the XML document for the whole run and keeps it in step
// with the house model: every room and actor points to its own element, and each change of the
// designer goes through here, so that the model and the document change together. Anything in
// the file the program does not understand (other elements, attributes, comments) stays in the
// document and is written back. Nothing outside this class and its folder touches the XML.
//
// A load replaces the document and the model's rooms only when the new file loaded; a failure
// leaves both as they were. It is also the one owner of "the current file": its path, whether
// what shows is that file's content, and whether there are unsaved changes. All of it runs on
// the user-interface thread.
class CProjectDocument
{
public:
    // Starts with the built-in empty project (no rooms), not yet given to the model.
    explicit CProjectDocument(CHouseModel& model);
    ~CProjectDocument();
    CProjectDocument(const CProjectDocument&) = delete;
    CProjectDocument& operator=(const CProjectDocument&) = delete;

    // Loads a project file, or the text of one, and builds the model's rooms from it.
    bool Load(const QString& path);
    bool LoadText(const QByteArray& text);
    // The built-in empty project, used when no file can be loaded.
    void LoadDefault();

    // Rewrites every actor, then writes the document to path through a temporary file; false
    // when anything failed, and the previous file is then untouched. A successful save marks
    // the history clean.
    bool Save(const QString& path);

    // The designer's changes since the load, as undoable commands. A load empties it; its
    // clean state is "no unsaved changes".
    QUndoStack& History() const { return *m_history; }
    bool IsModified() const;

    // ---- The current file ----
    // Where "Speichern" writes and what the next start opens; empty for a new project.
    QString GetFileName() const { return m_fileName; }
    // path becomes the current file, and what shows is its content (after it loaded, after a
    // save there, or a name for a file not made yet).
    void SetFileName(const QString& path);
    // The current file exists but did not load: the project shown in its place must not be
    // written over it, so "Speichern" asks for a name. A new current file ends this.
    void MarkFileNotLoaded() { m_fileLoaded = false; }
    bool IsFileLoaded() const { return m_fileLoaded; }
    // The document as a save would write it, without the rewrite of the actors.
    QByteArray Serialize() const;
    // Every actor rewritten, then the document: the bytes "Speichern" writes now.
    QByteArray SaveText();
    // Changes that are in the document but in no step of the history (a recovered copy):
    // unsaved until the next save, with nothing to undo.
    void MarkModified();

    // ---- Writers: each changes the model and its elements together ----
    // A new room at the end, named "Unbekannt" and its index; it becomes the current room.
    void AddRoom();
    void WriteAllActors();
    // The room's m_name into its element.
    void SetName(CRoom& room);
    // Records the background path in the room's element and decodes the picture.
    void SetBackground(CRoom& room, const QString& path);
    // The element of an actor just appended to room and filled in by the caller; its picture
    // paths start empty.
    void AddActorElement(CRoom& room, CActor& actor);
    // The actor's name, position, addressing and picture paths into its element, and its
    // pictures decoded again.
    void WriteActor(CActor& actor);
    // By value: the actor may be the very entry of the room's list that goes.
    void RemoveActor(CRoom& room, std::shared_ptr<CActor> actor);
    // Moves an actor of room, with its element, to the end of target.
    void MoveActorTo(CRoom& room, const std::shared_ptr<CActor>& actor, CRoom& target);
    // The plan frame (see ReadPlanFrame) into the model and onto the "config" element; false,
    // and nothing changed, for a size outside 1 to kMaxPlanSide a side.
    bool SetPlanSize(const QSize& size);
    // A copy of actor at the end of target (which may be the actor's own room), named
    // "Kopie von " and the actor's name.
    std::shared_ptr<CActor> CopyActorTo(const CActor& actor, CRoom& target);

    // ---- Taking out and putting back, for the undo of the designer's commands ----
    // Takes actor off room's list and its element out of the document.
    CActorPlace TakeActor(CRoom& room, const std::shared_ptr<CActor>& actor);
    // Puts actor back into room as place says and consumes place's element.
    void PutActor(CRoom& room, const std::shared_ptr<CActor>& actor, CActorPlace& place);
    // The place at the end of room, for an actor that moves there.
    CActorPlace EndOf(CRoom& room) const;
    CRoomPlace TakeRoom(int index);
    void PutRoom(const std::shared_ptr<CRoom>& room, CRoomPlace& place);
    CRoomAttributes AttributesOf(const CRoom& room) const;
    void RestoreAttributes(CRoom& room, const CRoomAttributes& attributes);

private:
    // Takes over a freshly loaded document and builds the rooms from its "config" element.
    void LoadRooms(std::unique_ptr<TiXmlDocument> document);

    CHouseModel& m_model;
    std::unique_ptr<TiXmlDocument> m_document;
    // The document's top-level "config" element, under which new rooms go.
    TiXmlElement* m_config = nullptr;
    std::unique_ptr<QUndoStack> m_history;
    QString m_fileName;
    bool m_fileLoaded = true;
};
