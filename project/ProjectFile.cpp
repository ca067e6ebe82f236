#include "project/ProjectFile.h"

#include "platform/RegularFile.h"
#include "project/LargeStack.h"
#include "project/ProjectSchema.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringDecoder>

#include <tinyxml.h>

#include <algorithm>
#include <cstdio>

const char kDefaultDocumentText[] = "\t<?xml version=\"0.1\" standalone=\"no\" ?>\t\n<config>\n</config>";

namespace {

// The parser recurses once per level, and every level starts with a '<': Debian's build takes
// 224 bytes of stack a level. A text with few enough '<' cannot nest deeper than the calling
// thread's stack holds, whatever the guard read, and parses right there. Any other text parses
// on a stack for some hundred thousand levels, so a text the guard ever misjudged would cost a
// refusal, not a crash.
constexpr std::size_t kStackPerLevel = 512; // more than twice what a level takes
constexpr std::size_t kStackReserve = 1024 * 1024;
constexpr std::size_t kParseStackBytes = 64 * 1024 * 1024;
const char kUtf8ByteOrderMark[] = "\xEF\xBB\xBF";

// The file's bytes, within the load's size limit; a FIFO or a device in its place is refused
// rather than waited on.
ProjectRefusal ReadProjectBytes(const QString& path, QByteArray& bytes)
{
    switch (ReadRegularFile(path, kMaxProjectFileSize, bytes)) {
    case FileRead::Done:
        return ProjectRefusal::None;
    case FileRead::Missing:
        return ProjectRefusal::NoSuchFile;
    case FileRead::TooLarge:
        return ProjectRefusal::TooLarge;
    case FileRead::Unreadable:
        break;
    }
    return ProjectRefusal::Unreadable;
}

// The library reads files in text mode: CR LF and lone CR become LF before parsing. Bytes in
// memory get the same treatment, so a file and its contents load alike.
QByteArray NormaliseLineEnds(const QByteArray& bytes)
{
    if (!bytes.contains('\r'))
        return bytes;
    QByteArray out;
    out.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r') {
            out.append('\n');
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
        } else {
            out.append(c);
        }
    }
    return out;
}

bool IsValidUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(bytes);
    return !decoder.hasError();
}

// The text the parser reads. Several editors begin UTF-8 files with a byte-order mark; such a
// text is taken as UTF-8 and turned into the one byte per character every project holds.
// Markup is plain ASCII, which both encodings share, so the structure stays as it was. A text
// behind the mark that is no UTF-8 (an editor put the mark before Latin-1 text) would lose
// every byte beyond ASCII that way; it is taken byte for byte instead.
QByteArray ParserText(const QByteArray& bytes, bool& fromUtf8, bool& readAsLatin1)
{
    fromUtf8 = bytes.startsWith(kUtf8ByteOrderMark);
    readAsLatin1 = false;
    if (!fromUtf8)
        return NormaliseLineEnds(bytes);
    const QByteArray utf8 = bytes.mid(qsizetype(sizeof kUtf8ByteOrderMark - 1));
    if (!IsValidUtf8(utf8)) {
        fromUtf8 = false;
        readAsLatin1 = true;
        return NormaliseLineEnds(utf8);
    }
    return NormaliseLineEnds(QString::fromUtf8(utf8).toLatin1());
}

int CountRooms(TiXmlElement& config)
{
    int rooms = 0;
    for (TiXmlElement* room = config.FirstChildElement(kRoomElement); room && rooms <= kMaxProjectRooms;
         room = room->NextSiblingElement(kRoomElement))
        ++rooms;
    return rooms;
}

bool NamesUtf8(const char* encoding)
{
    const QByteArray name(encoding ? encoding : "");
    return name.compare("UTF-8", Qt::CaseInsensitive) == 0 || name.compare("UTF8", Qt::CaseInsensitive) == 0;
}

// A declaration at the top that names UTF-8 would be wrong once the text is held (and saved)
// as Latin-1; it then names no encoding, like the declaration of every project.
void DropUtf8Declarations(TiXmlDocument& document)
{
    for (TiXmlNode* node = document.FirstChild(); node; node = node->NextSibling()) {
        const TiXmlDeclaration* declaration = node->ToDeclaration();
        if (declaration && NamesUtf8(declaration->Encoding()))
            node = document.ReplaceChild(
                node, TiXmlDeclaration(declaration->Version(), "", declaration->Standalone()));
    }
}

ProjectRefusal LimitRefusal(const CXmlShape& shape)
{
    if (shape.passed == CXmlShape::Limit::Depth || shape.depth > kMaxProjectNesting)
        return ProjectRefusal::TooDeep;
    if (shape.passed == CXmlShape::Limit::Attributes || shape.attributes > kMaxElementAttributes)
        return ProjectRefusal::TooManyAttributes;
    return ProjectRefusal::TooManyNodes;
}

// The text the parser is to read, when bytes pass every check that needs no parse: the size,
// the limits and well-formedness as the guard reads them (as the parser itself would).
ProjectRefusal CheckedParserText(const QByteArray& bytes, QByteArray& text, bool& fromUtf8,
                                 bool& readAsLatin1)
{
    if (bytes.isEmpty())
        return ProjectRefusal::Empty;
    if (bytes.size() > kMaxProjectFileSize)
        return ProjectRefusal::TooLarge;
    text = ParserText(bytes, fromUtf8, readAsLatin1);
    const CXmlShape shape = ScanLikeTinyXml(text.constData(), kProjectLimits);
    if (!WithinLimits(shape, kProjectLimits))
        return LimitRefusal(shape);
    if (shape.parseError)
        return ProjectRefusal::NotWellFormed;
    return ProjectRefusal::None;
}

// Parses text into a fresh document on a stack deep enough for it. What the parser built is
// measured again: a document beyond the limits is refused (and freed on that stack too).
ProjectRefusal ParseWithinStack(const QByteArray& text, std::unique_ptr<TiXmlDocument>& parsed)
{
    ProjectRefusal refusal = ProjectRefusal::None;
    const auto parse = [&] {
        auto document = std::make_unique<TiXmlDocument>();
        document->Parse(text.constData(), nullptr, TIXML_ENCODING_LEGACY);
        const CXmlShape built = MeasureBuiltDocument(*document);
        if (!WithinLimits(built, kProjectLimits))
            refusal = LimitRefusal(built);
        // The library accepts some damaged texts (a bare "<?xml ") without an error; a project
        // needs its "config" element in any case.
        else if (document->Error())
            refusal = ProjectRefusal::NotWellFormed;
        else if (!ConfigElement(*document))
            refusal = ProjectRefusal::NoConfig;
        else if (CountRooms(*ConfigElement(*document)) > kMaxProjectRooms)
            refusal = ProjectRefusal::TooManyRooms;
        else
            parsed = std::move(document);
    };
    // A thread of its own about doubles the time of loading a few hundred actors (its
    // allocations come from another arena of the C library).
    const auto levels = std::size_t(std::count(text.begin(), text.end(), '<'));
    if (StackLeftAtLeast(levels * kStackPerLevel + kStackReserve))
        parse();
    // Without a thread of its own the parse runs here: the guard has already bounded its depth
    // to what any stack holds.
    else if (!RunOnLargeStack(kParseStackBytes, parse))
        parse();
    return refusal;
}

} // namespace

CProjectLoad LoadProjectFile(const QString& path, std::unique_ptr<TiXmlDocument>& document)
{
    QByteArray bytes;
    const ProjectRefusal refusal = ReadProjectBytes(path, bytes);
    if (refusal != ProjectRefusal::None)
        return {refusal};
    const CProjectLoad load = ParseProjectText(bytes, document);
    if (load && load.readAsLatin1) {
        const QString note = QCoreApplication::translate(
            "CProjectFile", "%1: beginnt mit der UTF-8-Kennung, ist aber kein UTF-8; als Latin-1 gelesen.");
        std::fprintf(stderr, "%s\n", qPrintable(note.arg(path)));
    }
    return load;
}

CProjectLoad ParseProjectText(const QByteArray& bytes, std::unique_ptr<TiXmlDocument>& document)
{
    bool fromUtf8 = false;
    bool readAsLatin1 = false;
    QByteArray text;
    const ProjectRefusal checked = CheckedParserText(bytes, text, fromUtf8, readAsLatin1);
    if (checked != ProjectRefusal::None)
        return {checked};

    std::unique_ptr<TiXmlDocument> fresh;
    const ProjectRefusal refusal = ParseWithinStack(text, fresh);
    if (refusal != ProjectRefusal::None)
        return {refusal};
    if (fromUtf8)
        DropUtf8Declarations(*fresh);
    document = std::move(fresh);
    CProjectLoad load;
    load.readAsLatin1 = readAsLatin1;
    return load;
}

ProjectRefusal CheckProjectText(const QByteArray& bytes)
{
    bool fromUtf8 = false;
    bool readAsLatin1 = false;
    QByteArray text;
    return CheckedParserText(bytes, text, fromUtf8, readAsLatin1);
}

std::unique_ptr<TiXmlDocument> DefaultDocument()
{
    auto document = std::make_unique<TiXmlDocument>();
    document->Parse(kDefaultDocumentText, nullptr, TIXML_ENCODING_LEGACY);
    return document;
}

TiXmlElement* ConfigElement(TiXmlDocument& document)
{
    return document.FirstChildElement(kConfigElement);
}
