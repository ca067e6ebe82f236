/*
 * Moves attribute values between the XML tree and the program's types. Text goes through one
 * narrow conversion in each direction, so the two must stay a matching pair, while numbers are
 * parsed by hand from the raw characters. A new element belongs to its parent at once.
 */
#include "project/XmlAccess.h"

#include "platform/TextConversion.h"

#include <tinyxml.h>

#include <climits>

QString AttributeText(const TiXmlElement& element, const char* name)
{
    return FromNarrow(element.Attribute(name));
}

void SetAttributeText(TiXmlElement& element, const char* name, const QString& text)
{
    const QByteArray narrow = ToNarrow(text);
    element.SetAttribute(std::string(name), std::string(narrow.constData(), size_t(narrow.size())));
}

int WholeNumber(const char* text)
{
    // atoi is strtol cut to int; strtol saturates at the long range. Written out, so the
    // cut is defined behaviour and does not depend on the C library.
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    unsigned long long magnitude = 0;
    const unsigned long long limit = negative ? (unsigned long long)LONG_MAX + 1 : LONG_MAX;
    for (; *p >= '0' && *p <= '9'; ++p) {
        const unsigned digit = *p - '0';
        // Tested before multiplying, so magnitude never passes limit and the product cannot wrap.
        if (magnitude > (limit - digit) / 10) {
            magnitude = limit;
            break;
        }
        magnitude = magnitude * 10 + digit;
    }
    const unsigned long long bits = negative ? 0 - magnitude : magnitude;
    // Keeps the low 32 bits: with a 64-bit long, 4294967297 gives 1, and a text beyond the long
    // range gives -1, or 0 with a minus sign.
    return int(uint32_t(bits));
}

bool ReadWholeNumber(const TiXmlElement& element, const char* name, int& value)
{
    const char* text = element.Attribute(name);
    if (!text)
        return false;
    value = WholeNumber(text);
    return true;
}

TiXmlElement* AppendElement(TiXmlNode& parent, const char* name)
{
    return parent.LinkEndChild(new TiXmlElement(name))->ToElement();
}
