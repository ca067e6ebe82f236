// Placeholder: loading and saving documents is built with the project file work.
#include "project/ProjectDocument.h"

#include <tinyxml.h>

const char kDefaultDocumentText[] = "\t<?xml version=\"0.1\" standalone=\"no\" ?>\t\n<config>\n</config>";

bool LoadProjectFile(const QString&, std::unique_ptr<TiXmlDocument>&)
{
    return false;
}
bool ParseProjectText(const QByteArray&, std::unique_ptr<TiXmlDocument>&)
{
    return false;
}
std::unique_ptr<TiXmlDocument> DefaultDocument()
{
    auto document = std::make_unique<TiXmlDocument>();
    document->Parse(kDefaultDocumentText, nullptr, TIXML_ENCODING_LEGACY);
    return document;
}
TiXmlElement* ConfigElement(TiXmlDocument& document)
{
    return document.FirstChildElement("config");
}
QByteArray SerializeDocument(const TiXmlDocument&)
{
    return {};
}
bool SaveProject(TiXmlDocument&, const QString&)
{
    return false;
}
