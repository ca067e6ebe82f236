#include "model/HouseModel.h"
#include "project/ProjectDocument.h"

#include <QSaveFile>

#include <tinyxml.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

constexpr qint64 kWriteChunk = 64 * 1024;

// The library writes a declaration's values as they stand, though it decodes their entities
// when it reads them: a value holding a quote and a ">" ended the declaration early in the
// saved file and cut the project off behind it. They are escaped like any attribute's.
void PrintDeclaration(const TiXmlDeclaration& declaration, FILE* stream)
{
    std::fputs("<?xml ", stream);
    const std::pair<const char*, const char*> parts[] = {
        {"version", declaration.Version()},
        {"encoding", declaration.Encoding()},
        {"standalone", declaration.Standalone()},
    };
    for (const auto& [name, value] : parts) {
        if (!value || !*value)
            continue;
        TIXML_STRING escaped;
        TiXmlBase::EncodeString(TIXML_STRING(value), &escaped);
        std::fprintf(stream, "%s=\"%s\" ", name, escaped.c_str());
    }
    std::fputs("?>", stream);
}

} // namespace

QByteArray SerializeDocument(const TiXmlDocument& document)
{
    // The library's own printer makes the layout stored files rely on; a memory stream lets
    // it print without touching the disk.
    char* buffer = nullptr;
    size_t size = 0;
    FILE* stream = open_memstream(&buffer, &size);
    if (!stream)
        return {};
    // The document's own printer, node by node: each top-level node, then a line break.
    for (const TiXmlNode* node = document.FirstChild(); node; node = node->NextSibling()) {
        if (const TiXmlDeclaration* declaration = node->ToDeclaration())
            PrintDeclaration(*declaration, stream);
        else
            node->Print(stream, 0);
        std::fputc('\n', stream);
    }
    const bool ok = std::fflush(stream) == 0 && !std::ferror(stream);
    std::fclose(stream);
    QByteArray bytes;
    if (ok && buffer)
        bytes = QByteArray(buffer, qsizetype(size));
    std::free(buffer);
    return bytes;
}

bool SaveProject(TiXmlDocument& document, const QString& path)
{
    if (path.isEmpty())
        return false;
    CHouseModel::Instance().WriteAllActors();
    const QByteArray bytes = SerializeDocument(document);
    if (bytes.isEmpty())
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
