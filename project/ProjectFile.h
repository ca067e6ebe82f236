#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class TiXmlDocument;
class TiXmlElement;

// The built-in empty project, parsed when no project file can be loaded.
extern const char kDefaultDocumentText[];

// Files larger or nested deeper than this are refused before they reach the parser.
constexpr qint64 kMaxProjectFileSize = 16 * 1024 * 1024;
constexpr int kMaxProjectNesting = 256;

// Loads a project file into a fresh document. Fails (and leaves document untouched) when the
// path is not a readable regular file, is empty, too large or too deep, is not well-formed, or
// has no top-level "config" element. Bytes are taken one per character (Latin-1).
bool LoadProjectFile(const QString& path, std::unique_ptr<TiXmlDocument>& document);
// The same checks for bytes already in memory.
bool ParseProjectText(const QByteArray& bytes, std::unique_ptr<TiXmlDocument>& document);
// A fresh document holding the built-in empty project.
std::unique_ptr<TiXmlDocument> DefaultDocument();
// The document's first top-level "config" element, or null.
TiXmlElement* ConfigElement(TiXmlDocument& document);

// The document in the saved file layout, byte for byte.
QByteArray SerializeDocument(const TiXmlDocument& document);
// Writes the document to path through a temporary file that replaces the old one only when
// every byte was written. False when anything failed; the previous file is then untouched.
bool SaveProject(TiXmlDocument& document, const QString& path);
