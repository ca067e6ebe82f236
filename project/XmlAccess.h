#pragma once

#include <QString>

#include <cstdint>

class TiXmlElement;
class TiXmlNode;

// Reading and writing the project document's attributes. Text crosses as one byte per character.

// An attribute's text; empty when the attribute is absent.
QString AttributeText(const TiXmlElement& element, const char* name);
// Sets an attribute from text; replaces an existing one in place or appends it at the end.
void SetAttributeText(TiXmlElement& element, const char* name, const QString& text);

// An attribute read as atoi reads it (leading space, a sign, digits up to the first other
// character; no digits give 0). False, and value untouched, when the attribute is absent.
bool ReadWholeNumber(const TiXmlElement& element, const char* name, int& value);
// The atoi reading of a text, with the glibc result for values out of range.
int WholeNumber(const char* text);

// A new empty element appended as the last child of parent.
TiXmlElement* AppendElement(TiXmlNode& parent, const char* name);
