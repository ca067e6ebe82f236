#include "project/ProjectFile.h"

#include <QSaveFile>

#include <tinyxml.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr qint64 kWriteChunk = 64 * 1024;

// The library writes a declaration's values as they stand, though it decodes their entities
// when it reads them: a value holding a quote and a ">" ended the declaration early in the
// saved file and cut off the project behind it. Declarations may stand anywhere in the tree.
TIXML_STRING Escaped(const char* value)
{
    TIXML_STRING escaped;
    TiXmlBase::EncodeString(TIXML_STRING(value ? value : ""), &escaped);
    return escaped;
}

bool NeedsEscaping(const TiXmlDeclaration& declaration)
{
    for (const char* value : {declaration.Version(), declaration.Encoding(), declaration.Standalone()}) {
        if (Escaped(value) != (value ? value : ""))
            return true;
    }
    return false;
}

bool HasDeclarationToEscape(const TiXmlNode& node)
{
    for (const TiXmlNode* child = node.FirstChild(); child; child = child->NextSibling()) {
        const TiXmlDeclaration* declaration = child->ToDeclaration();
        if ((declaration && NeedsEscaping(*declaration)) || HasDeclarationToEscape(*child))
            return true;
    }
    return false;
}

// Replaces every declaration below node by one whose values are written escaped, so the
// library's printer puts them into the file as entities.
void EscapeDeclarations(TiXmlNode& node)
{
    for (TiXmlNode* child = node.FirstChild(); child; child = child->NextSibling()) {
        if (const TiXmlDeclaration* declaration = child->ToDeclaration()) {
            const TiXmlDeclaration escaped(Escaped(declaration->Version()), Escaped(declaration->Encoding()),
                                           Escaped(declaration->Standalone()));
            child = node.ReplaceChild(child, escaped);
        } else {
            EscapeDeclarations(*child);
        }
    }
}

// Collects what the printer writes, up to one byte past the limit; further writes fail, which
// marks the stream as failed.
struct CBoundedText
{
    QByteArray bytes;
    qint64 limit;
};

ssize_t AppendBounded(void* cookie, const char* data, size_t size)
{
    auto* text = static_cast<CBoundedText*>(cookie);
    const qint64 room = text->limit + 1 - text->bytes.size();
    if (room <= 0)
        return 0;
    const qint64 taken = std::min<qint64>(room, qint64(size));
    text->bytes.append(data, qsizetype(taken));
    return ssize_t(taken);
}

} // namespace

QByteArray SerializeDocument(const TiXmlDocument& document)
{
    // The library's own printer makes the layout stored files rely on. It prints into a
    // stream that takes at most one byte more than a project file may hold, so a document
    // that would print far larger (deep nesting multiplies the indentation) is refused
    // without ever being held whole.
    CBoundedText text{{}, kMaxProjectFileSize};
    FILE* stream = fopencookie(&text, "w", cookie_io_functions_t{nullptr, AppendBounded, nullptr, nullptr});
    if (!stream)
        return {};
    if (HasDeclarationToEscape(document)) {
        TiXmlDocument copy(document);
        EscapeDeclarations(copy);
        copy.Print(stream, 0);
    } else {
        document.Print(stream, 0);
    }
    const bool ok = std::fflush(stream) == 0 && !std::ferror(stream);
    std::fclose(stream);
    if (!ok || text.bytes.size() > text.limit)
        return {};
    return text.bytes;
}

bool SaveProject(TiXmlDocument& document, const QString& path)
{
    if (path.isEmpty())
        return false;
    const QByteArray bytes = SerializeDocument(document);
    if (bytes.isEmpty())
        return false;
    // The text must load again, by the very checks a load makes; otherwise the next start
    // would find a project it refuses where the user's file was. The printed document has its
    // "config" element, so what remains to check needs no second parse.
    if (CheckProjectText(bytes) != ProjectRefusal::None)
        return false;

    // The new contents go to a temporary file beside the old one, which is replaced only
    // when every byte has reached the disk; a full disk leaves the previous file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    for (qint64 offset = 0; offset < bytes.size(); offset += kWriteChunk) {
        const qint64 length = std::min<qint64>(kWriteChunk, bytes.size() - offset);
        if (file.write(bytes.constData() + offset, length) != length) {
            file.cancelWriting();
            return false;
        }
    }
    if (!file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
