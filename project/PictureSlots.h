#pragma once

class CActor;

// Decoding the pictures a project names into the model's plain picture fields. User-interface
// thread only, like every use of the pictures.

// Decodes the actor's six state pictures from its paths. A path that cannot be opened (empty,
// missing, not a regular file) keeps the picture decoded earlier; a file that opens replaces
// it, also with nothing when it is no BMP.
void LoadActorPictures(CActor& actor);
