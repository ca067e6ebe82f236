#include "project/NestingScan.h"

#include <algorithm>
#include <cstring>

namespace {

// TinyXML's notion of white space and of the first character of a name (in the one-byte
// encoding every byte from 127 up counts as a letter).
bool IsSpace(unsigned char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool IsNameStart(unsigned char c)
{
    return c >= 127 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool IsNameChar(unsigned char c)
{
    return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == ':';
}

class CScanner
{
public:
    CScanner(const char* data, std::size_t size)
        : m_p(data), m_end(data + std::min(size, std::size_t(strnlen(data, size))))
    {
    }

    int Run()
    {
        while (m_p < m_end) {
            if (*m_p != '<') {
                ++m_p; // text: runs up to the next '<'
                continue;
            }
            if (!Markup())
                break; // TinyXML stops here; the depth reached so far is what it saw
        }
        return m_maxDepth;
    }

private:
    bool StartsWith(const char* text, bool ignoreCase = false) const
    {
        const std::size_t length = std::strlen(text);
        if (std::size_t(m_end - m_p) < length)
            return false;
        for (std::size_t i = 0; i < length; ++i) {
            unsigned char a = m_p[i];
            unsigned char b = text[i];
            if (ignoreCase && a >= 'A' && a <= 'Z')
                a = a - 'A' + 'a';
            if (a != b)
                return false;
        }
        return true;
    }

    // Moves past the next occurrence of text; false when there is none.
    bool SkipPast(const char* text)
    {
        const std::size_t length = std::strlen(text);
        while (m_p < m_end) {
            if (StartsWith(text)) {
                m_p += length;
                return true;
            }
            ++m_p;
        }
        return false;
    }

    void SkipSpace()
    {
        while (m_p < m_end && IsSpace(*m_p))
            ++m_p;
    }

    // One construct starting at '<'.
    bool Markup()
    {
        if (StartsWith("<?xml", true))
            return Declaration();
        if (StartsWith("<!--"))
            return SkipPast("-->");
        if (StartsWith("<![CDATA["))
            return SkipPast("]]>");
        if (StartsWith("</")) {
            m_depth = std::max(0, m_depth - 1);
            return SkipPast(">");
        }
        if (m_p + 1 < m_end && IsNameStart(m_p[1]))
            return StartTag();
        return SkipPast(">"); // "<!DOCTYPE", "<?other": TinyXML reads them up to the first '>'
    }

    // Quotes delimit attribute values; a tag ends at the first '>' outside them, and it is
    // empty when a '/' stands right before that '>'.
    bool StartTag()
    {
        ++m_p;
        char previous = 0;
        while (m_p < m_end) {
            const char c = *m_p++;
            if (c == '"' || c == '\'') {
                const char* close = static_cast<const char*>(std::memchr(m_p, c, m_end - m_p));
                if (!close)
                    return false;
                m_p = close + 1;
            } else if (c == '>') {
                // An empty element is as deep as one with children, but opens no level.
                m_maxDepth = std::max(m_maxDepth, m_depth + 1);
                if (previous != '/')
                    ++m_depth;
                return true;
            }
            previous = c;
        }
        return false;
    }

    // TinyXML reads the declaration as "version", "encoding" and "standalone" attributes
    // (quotes honoured) and skips over anything else word by word, up to a '>'.
    bool Declaration()
    {
        m_p += 5;
        while (m_p < m_end) {
            if (*m_p == '>') {
                ++m_p;
                return true;
            }
            SkipSpace();
            if (StartsWith("version", true) || StartsWith("encoding", true) ||
                StartsWith("standalone", true)) {
                if (!DeclarationAttribute())
                    return false;
            } else {
                while (m_p < m_end && *m_p != '>' && !IsSpace(*m_p))
                    ++m_p;
            }
        }
        return false;
    }

    bool DeclarationAttribute()
    {
        while (m_p < m_end && IsNameChar(*m_p))
            ++m_p;
        SkipSpace();
        if (m_p >= m_end || *m_p != '=')
            return false;
        ++m_p;
        SkipSpace();
        if (m_p >= m_end)
            return false;
        const char quote = *m_p;
        if (quote == '"' || quote == '\'') {
            ++m_p;
            const char* close = static_cast<const char*>(std::memchr(m_p, quote, m_end - m_p));
            if (!close)
                return false;
            m_p = close + 1;
            return true;
        }
        while (m_p < m_end && !IsSpace(*m_p) && *m_p != '/' && *m_p != '>') {
            if (*m_p == '"' || *m_p == '\'')
                return false;
            ++m_p;
        }
        return true;
    }

    const char* m_p;
    const char* m_end;
    int m_depth = 0;
    int m_maxDepth = 0;
};

} // namespace

int MaxElementNesting(const char* data, std::size_t size)
{
    if (!data)
        return 0;
    return CScanner(data, size).Run();
}
