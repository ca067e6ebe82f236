#include "project/ParseGuard.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>
#include <vector>

// Each function below stands for the TinyXML function or branch it is named after in its
// comment (tinyxmlparser.cpp of TinyXML 2.6.2 as Debian ships it); keep them in step with it.

namespace {

// TiXmlBase::IsWhiteSpace, IsAlpha and IsAlphaNum: the C library's classes, bytes from 127 up
// being letters. The parser asks the library about every byte; the scan asks once per byte
// value at its start, in the same locale, and looks the answers up (a library call per byte
// took a third of the scan's time).
enum : unsigned char
{
    kWhiteSpace = 1,
    kNameStart = 2,
    kNameChar = 4,
};
thread_local unsigned char tClasses[256];
// TiXmlBase::ToLower, for the declaration's case-blind names.
thread_local unsigned char tLower[256];

void LookUpClasses()
{
    for (int byte = 0; byte < 256; ++byte) {
        const char c = char(byte);
        unsigned char classes = 0;
        if (std::isspace(byte) || c == '\n' || c == '\r')
            classes |= kWhiteSpace;
        if (byte >= 127 || std::isalpha(byte) || c == '_')
            classes |= kNameStart;
        if (byte >= 127 || std::isalnum(byte) || c == '_' || c == '-' || c == '.' || c == ':')
            classes |= kNameChar;
        tClasses[byte] = classes;
        tLower[byte] = static_cast<unsigned char>(std::tolower(byte));
    }
}

bool IsWhiteSpace(char c)
{
    return tClasses[static_cast<unsigned char>(c)] & kWhiteSpace;
}

bool IsNameStart(char c)
{
    return tClasses[static_cast<unsigned char>(c)] & kNameStart;
}

bool IsNameChar(char c)
{
    return tClasses[static_cast<unsigned char>(c)] & kNameChar;
}

// TiXmlBase::SkipWhiteSpace: null at the end of the text.
const char* SkipWhiteSpace(const char* p)
{
    if (!p || !*p)
        return nullptr;
    while (*p && IsWhiteSpace(*p))
        ++p;
    return p;
}

// TiXmlBase::StringEqual, for p not at the end of the text.
bool StartsWith(const char* p, const char* tag)
{
    while (*p && *tag && *p == *tag) {
        ++p;
        ++tag;
    }
    return *tag == 0;
}

bool StartsWithIgnoringCase(const char* p, const char* tag)
{
    while (*p && *tag && tLower[static_cast<unsigned char>(*p)] == tLower[static_cast<unsigned char>(*tag)]) {
        ++p;
        ++tag;
    }
    return *tag == 0;
}

// TiXmlBase::ReadName: the end of the name at p, or null when none starts there.
const char* ReadName(const char* p)
{
    if (!p || !*p || !IsNameStart(*p))
        return nullptr;
    while (*p && IsNameChar(*p))
        ++p;
    return p;
}

struct CEntity
{
    const char* text;
    std::size_t length;
    char value;
};
constexpr CEntity kEntities[] = {
    {"&amp;", 5, '&'}, {"&lt;", 4, '<'}, {"&gt;", 4, '>'}, {"&quot;", 6, '"'}, {"&apos;", 6, '\''},
};

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// TiXmlBase::GetEntity for p at '&': where the character ends and the byte it stands for, or
// null where the parser gives up. A '&' that starts no reference stands for nothing at all
// (the parser skips it and keeps no character). A character reference ends at the next ';' anywhere in the
// rest of the text, and only the digits just before that ';' (back to the last '#' or 'x')
// must be digits: "&#" in one attribute value can swallow the quote, the next attribute and
// any tags up to a "#1;" further on.
const char* ReadEntity(const char* p, char& value, bool& stands)
{
    stands = true;
    if (p[1] == '#' && p[2]) {
        const bool hex = p[2] == 'x';
        if (hex && !p[3])
            return nullptr;
        const char* semicolon = std::strchr(p + (hex ? 3 : 2), ';');
        if (!semicolon)
            return nullptr;
        // The parser's own arithmetic, so the byte (its low eight bits) comes out the same.
        unsigned long ucs = 0;
        unsigned mult = 1;
        for (const char* q = semicolon - 1; *q != (hex ? 'x' : '#'); --q) {
            const int digit = hex ? HexDigit(*q) : (*q >= '0' && *q <= '9' ? *q - '0' : -1);
            if (digit < 0)
                return nullptr;
            ucs += mult * unsigned(digit);
            mult *= hex ? 16 : 10;
        }
        value = char(ucs);
        return semicolon + 1;
    }
    for (const CEntity& entity : kEntities) {
        if (std::strncmp(entity.text, p, entity.length) == 0) {
            value = entity.value;
            return p + entity.length;
        }
    }
    stands = false;
    return p + 1;
}

// TiXmlBase::ReadText up to the mark end: the position after the mark, or null where the
// parser's gives 0 (the text ends first, a reference fails, or nothing follows the mark).
// blank tells whether every character read stands for white space.
const char* ReadText(const char* p, const char* end, bool& blank)
{
    blank = true;
    while (p && *p && !(*p == *end && StartsWith(p, end))) {
        char value = *p;
        bool stands = true;
        if (*p == '&')
            p = ReadEntity(p, value, stands);
        else
            ++p;
        if (blank && p && stands && !IsWhiteSpace(value))
            blank = false;
    }
    if (p && *p)
        p += std::strlen(end);
    return p && *p ? p : nullptr;
}

// TiXmlAttribute::Parse: the position after the attribute (at the end of the text for an
// unquoted value that runs there), or null when it does not parse.
const char* ReadAttribute(const char* p, std::string_view& name)
{
    p = SkipWhiteSpace(p);
    if (!p)
        return nullptr;
    const char* nameEnd = ReadName(p);
    if (!nameEnd || !*nameEnd)
        return nullptr;
    name = std::string_view(p, std::size_t(nameEnd - p));
    p = SkipWhiteSpace(nameEnd);
    if (!p || *p != '=')
        return nullptr;
    p = SkipWhiteSpace(p + 1);
    if (!p || !*p)
        return nullptr;
    if (*p == '\'' || *p == '"') {
        const char end[] = {*p, 0};
        bool blank;
        return ReadText(p + 1, end, blank);
    }
    // Unquoted values end at white space, '/' or '>'; a quote inside one is an error.
    while (*p && !IsWhiteSpace(*p) && *p != '/' && *p != '>') {
        if (*p == '\'' || *p == '"')
            return nullptr;
        ++p;
    }
    return p;
}

enum class NodeKind
{
    Declaration,
    Comment,
    CData,
    Unknown,
    Element
};

// TiXmlNode::Identify for p at '<'.
NodeKind Identify(const char* p)
{
    if (StartsWithIgnoringCase(p, "<?xml"))
        return NodeKind::Declaration;
    if (StartsWith(p, "<!--"))
        return NodeKind::Comment;
    if (StartsWith(p, "<![CDATA["))
        return NodeKind::CData;
    if (StartsWith(p, "<!"))
        return NodeKind::Unknown;
    if (IsNameStart(p[1]))
        return NodeKind::Element;
    return NodeKind::Unknown;
}

// TiXmlDeclaration::Parse for p at "<?xml". Only the three known values honour quotes; any
// other word is skipped up to white space or '>'. Null when it does not end.
const char* ReadDeclaration(const char* p)
{
    p += 5;
    while (p && *p) {
        if (*p == '>')
            return p + 1;
        p = SkipWhiteSpace(p);
        if (!p)
            break;
        if (StartsWithIgnoringCase(p, "version") || StartsWithIgnoringCase(p, "encoding") ||
            StartsWithIgnoringCase(p, "standalone")) {
            std::string_view name;
            p = ReadAttribute(p, name);
        } else {
            while (*p && *p != '>' && !IsWhiteSpace(*p))
                ++p;
        }
    }
    return nullptr;
}

// TiXmlComment::Parse: ends after the first "-->", or at the end of the text.
const char* ReadComment(const char* p)
{
    p += 4;
    while (*p && !StartsWith(p, "-->"))
        ++p;
    return *p ? p + 3 : p;
}

// TiXmlText::Parse of a CDATA section: null when no "]]>" ends it or nothing follows that.
const char* ReadCData(const char* p)
{
    p += 9;
    while (*p && !StartsWith(p, "]]>"))
        ++p;
    if (!*p)
        return nullptr;
    p += 3;
    return *p ? p : nullptr;
}

// TiXmlUnknown::Parse: ends after the first '>', or at the end of the text.
const char* ReadUnknown(const char* p)
{
    ++p;
    while (*p && *p != '>')
        ++p;
    return *p ? p + 1 : p;
}

class CScan
{
public:
    CScan(const char* text, const CXmlLimits& limits) : m_text(text), m_limits(limits) {}

    // TiXmlDocument::Parse.
    CXmlShape Run()
    {
        const char* p = m_text;
        if (!p || !*p) {
            m_shape.parseError = true;
            return m_shape;
        }
        p = SkipWhiteSpace(p);
        while (p && *p && *p == '<' && !m_stopped) {
            const NodeKind kind = Identify(p);
            p = kind == NodeKind::Element ? Element(p) : OtherNode(kind, p);
            p = SkipWhiteSpace(p);
        }
        // A document without a single node is an error; text at the top ends the document.
        if (m_shape.nodes == 0 && m_shape.passed == CXmlShape::Limit::None)
            m_shape.parseError = true;
        return m_shape;
    }

private:
    struct COpenElement
    {
        const char* name;
        std::size_t length;
    };

    const char* Fail()
    {
        m_shape.parseError = true;
        m_stopped = true;
        return nullptr;
    }

    const char* Pass(CXmlShape::Limit limit)
    {
        m_shape.passed = limit;
        m_stopped = true;
        return nullptr;
    }

    bool CountNode()
    {
        if (++m_shape.nodes <= m_limits.nodes)
            return true;
        Pass(CXmlShape::Limit::Nodes);
        return false;
    }

    // Declarations, comments, CDATA sections and unknown markup. Null, or a position at the
    // end of the text, where the parser stops.
    const char* OtherNode(NodeKind kind, const char* p)
    {
        if (!CountNode())
            return nullptr;
        switch (kind) {
        case NodeKind::Declaration:
            return ReadDeclaration(p);
        case NodeKind::Comment:
            return ReadComment(p);
        case NodeKind::CData:
            return ReadCData(p);
        default:
            return ReadUnknown(p);
        }
    }

    // TiXmlElement::Parse with ReadValue, for p at '<' of a start tag: where the element ends,
    // or null when the scan stopped. The parser recurses for each child element; here the
    // open elements are a list instead.
    const char* Element(const char* p)
    {
        const std::size_t outer = m_open.size();
        for (;;) {
            // The start tag at p; then the content of the innermost open element.
            bool empty = false;
            p = StartTag(p, empty);
            if (!p)
                return nullptr;
            if (empty && m_open.size() == outer)
                return p;
            for (;;) {
                p = SkipWhiteSpace(p);
                // Inside an element, an end of the text or a node that fails is an error.
                if (!p || !*p)
                    return Fail();
                if (*p != '<') {
                    if (!Text(p, p))
                        return nullptr;
                    continue;
                }
                if (StartsWith(p, "</")) {
                    p = EndTag(p);
                    if (!p)
                        return nullptr;
                    m_open.pop_back();
                    if (m_open.size() == outer)
                        return p;
                    continue;
                }
                const NodeKind kind = Identify(p);
                if (kind == NodeKind::Element)
                    break;
                p = OtherNode(kind, p);
                if (m_stopped)
                    return nullptr;
            }
        }
    }

    // The start tag at p up to its '>' (the element is then open) or "/>" (empty).
    const char* StartTag(const char* p, bool& empty)
    {
        const int depth = int(m_open.size()) + 1;
        if (depth > m_shape.depth)
            m_shape.depth = depth;
        if (depth > m_limits.depth)
            return Pass(CXmlShape::Limit::Depth);
        if (!CountNode())
            return nullptr;
        // Identify saw a name start right after '<', so the parser's skip of white space here
        // never skips anything in glibc's locales; it stays for any other.
        const char* name = SkipWhiteSpace(p + 1);
        const char* nameEnd = ReadName(name);
        if (!nameEnd || !*nameEnd)
            return Fail();
        p = nameEnd;
        m_names.clear();
        int attributes = 0;
        for (;;) {
            p = SkipWhiteSpace(p);
            if (!p)
                return Fail();
            if (*p == '/') {
                if (p[1] != '>')
                    return Fail();
                empty = true;
                return p + 2;
            }
            if (*p == '>') {
                m_open.push_back({name, std::size_t(nameEnd - name)});
                return p + 1;
            }
            std::string_view attribute;
            p = ReadAttribute(p, attribute);
            // The parser refuses an attribute that repeats a name; it never counts it. The
            // names are few (the limit bounds them), so a look through the list is quickest.
            if (!p || !*p || std::find(m_names.begin(), m_names.end(), attribute) != m_names.end())
                return Fail();
            m_names.push_back(attribute);
            if (++attributes > m_shape.attributes)
                m_shape.attributes = attributes;
            if (attributes > m_limits.attributes)
                return Pass(CXmlShape::Limit::Attributes);
            if (!CountNode())
                return nullptr;
        }
    }

    // The end tag at p ("</"): it must name the innermost open element, then '>' after white
    // space. The position after it, or null.
    const char* EndTag(const char* p)
    {
        const COpenElement& open = m_open.back();
        if (std::strncmp(p + 2, open.name, open.length) != 0)
            return Fail();
        p = SkipWhiteSpace(p + 2 + open.length);
        if (!p || *p != '>')
            return Fail();
        return p + 1;
    }

    // TiXmlText::Parse of the text at p: next is where it ends (at the '<' after it); false
    // when the scan stopped. A text that stands only for white space is dropped by the parser.
    bool Text(const char* p, const char*& next)
    {
        bool blank = true;
        const char* after = ReadText(p, "<", blank);
        if (!blank && !CountNode())
            return false;
        if (!after) {
            Fail();
            return false;
        }
        next = after - 1;
        return true;
    }

    const char* m_text;
    CXmlLimits m_limits;
    CXmlShape m_shape;
    bool m_stopped = false;
    std::vector<COpenElement> m_open;
    // The attribute names of the start tag being read.
    std::vector<std::string_view> m_names;
};

} // namespace

CXmlShape ScanLikeTinyXml(const char* text, const CXmlLimits& limits)
{
    LookUpClasses();
    return CScan(text, limits).Run();
}

bool WithinLimits(const CXmlShape& shape, const CXmlLimits& limits)
{
    return shape.passed == CXmlShape::Limit::None && shape.depth <= limits.depth &&
           shape.attributes <= limits.attributes && shape.nodes <= limits.nodes;
}
