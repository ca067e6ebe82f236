#pragma once

class CActor;
class CRoom;
class QImage;
class QString;

// Decoding the pictures a project names into the model's plain picture fields. User-interface
// thread only, like every use of the pictures.

// Decodes the actor's six state pictures from its paths. A path that cannot be opened (empty,
// missing, not a regular file) keeps the picture decoded earlier; a file that opens replaces
// it, also with nothing when it is no BMP.
void LoadActorPictures(CActor& actor);

// Sets the room's background path and decodes the picture from it now (a change in the
// designer, made on the shown room).
void LoadRoomBackground(CRoom& room, const QString& path);

// The room's background, decoded first if it has not been since its path was set or it was
// dropped.
const QImage& RoomBackground(CRoom& room);
