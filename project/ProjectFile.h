#pragma once

#include "project/ParseGuard.h"

#include <QByteArray>
#include <QString>

#include <memory>

class TiXmlDocument;
class TiXmlElement;

// The built-in empty project, parsed when no project file can be loaded.
extern const char kDefaultDocumentText[];

// What a project file may hold. A file beyond any limit is refused before the parser sees it,
// and a save that would write one fails, so every file the program writes loads again. The
// figures leave far more room than the designer can fill: 20 rooms of 460 actors, every name
// and picture path 200 characters long, still fit (about 9 200 actors in 16 MiB, 31 nodes
// each). They also bound the parser, whose time grows with the nodes, with the depth (it walks
// up to the document for every node) and with the square of the attributes on one element:
// any text within them parses in under a second and into a document of under 100 MiB.
constexpr qint64 kMaxProjectFileSize = 16 * 1024 * 1024;
// Elements inside each other, "config" being level 1; the program's own files reach level 4.
constexpr int kMaxProjectNesting = 32;
// Attributes of one element; the program's own elements carry at most nine.
constexpr int kMaxElementAttributes = 64;
// Elements, attributes, texts, comments and other markup together.
constexpr qint64 kMaxProjectNodes = 300'000;
// Rooms of one project. The designer adds at most 20 (kMaxRooms); a hand-made file may hold
// more, up to this many, and one with more is refused like any file beyond a limit, so the
// room menu never lists more than this.
constexpr int kMaxProjectRooms = 256;
inline constexpr CXmlLimits kProjectLimits{kMaxProjectNesting, kMaxElementAttributes, kMaxProjectNodes};

// Why a project was not loaded.
enum class ProjectRefusal
{
    None,
    NoSuchFile, // no file of that name, or no name at all
    Unreadable, // not a regular file, no permission, a read error
    Empty,
    TooLarge,
    TooDeep,
    TooManyAttributes,
    TooManyNodes,
    NotWellFormed,
    NoConfig,
    TooManyRooms,
};

// The outcome of a load: true when the document was replaced.
struct CProjectLoad
{
    ProjectRefusal refusal = ProjectRefusal::None;
    // The file began with the UTF-8 byte-order mark but its text is no UTF-8: it was read as
    // Latin-1, byte for byte.
    bool readAsLatin1 = false;

    explicit operator bool() const { return refusal == ProjectRefusal::None; }
    // Nothing is there to lose: a first start, or a project whose file was removed. Every
    // other refusal is a file that exists and must not be saved over unasked.
    bool NoSuchFile() const { return refusal == ProjectRefusal::NoSuchFile; }
};

// Loads a project file into a fresh document; on any refusal document is left untouched.
// Bytes are taken one per character (Latin-1), except in a file that begins with the UTF-8
// byte-order mark: its text is read as UTF-8 and kept in the document as Latin-1, like every
// project's (a character beyond Latin-1 becomes '?'), so it is saved without the mark. A file
// with the mark whose text is no valid UTF-8 is read as Latin-1 after the mark, byte for byte,
// and a line on stderr says so.
CProjectLoad LoadProjectFile(const QString& path, std::unique_ptr<TiXmlDocument>& document);
// The same for bytes already in memory.
CProjectLoad ParseProjectText(const QByteArray& bytes, std::unique_ptr<TiXmlDocument>& document);
// The checks a load makes before it parses (size, limits, well-formedness), for a text about to
// be saved: a text that passes loads again.
ProjectRefusal CheckProjectText(const QByteArray& bytes);
// A fresh document holding the built-in empty project.
std::unique_ptr<TiXmlDocument> DefaultDocument();
// The document's first top-level "config" element, or null.
TiXmlElement* ConfigElement(TiXmlDocument& document);

// The document in the saved file layout, byte for byte; empty when it cannot be printed or
// would be larger than a project file may be.
QByteArray SerializeDocument(const TiXmlDocument& document);
// Writes the document to path through a temporary file that replaces the old one only when
// the text would load again (within every limit above) and every byte was written. False when
// anything failed; the previous file is then untouched.
bool SaveProject(TiXmlDocument& document, const QString& path);
