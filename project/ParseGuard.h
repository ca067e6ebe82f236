#pragma once

#include <cstdint>

class TiXmlNode;

// How much TinyXML builds from a text: the figures that decide its time, memory and stack.
struct CXmlShape
{
    // The deepest element, a top-level element being level 1. TinyXML recurses once per level.
    int depth = 0;
    // The most attributes on one element. TinyXML compares each new attribute with all earlier
    // ones, so its time grows with the square of this figure.
    int attributes = 0;
    // Elements, attributes, texts, CDATA sections, comments, declarations and unknown markup.
    std::int64_t nodes = 0;
    // TinyXML would report an error (the text itself, not a limit, stops it).
    bool parseError = false;

    enum class Limit
    {
        None,
        Depth,
        Attributes,
        Nodes
    };
    // The first limit the text passes. The scan stops there, so the figures above are then
    // complete only up to that point; the one named exceeds its limit.
    Limit passed = Limit::None;
};

struct CXmlLimits
{
    int depth;
    int attributes;
    std::int64_t nodes;
};

// The guard in front of TinyXML: reads a zero-terminated text the way TinyXML's parser reads
// it (legacy encoding, as the project files are parsed) and gives the shape of what the
// parser would build, without building anything and without recursing. It follows the
// parser's reading, not XML's: a character reference may run across quotes and tags to the
// next ";", a declaration honours quotes only in its version, encoding and standalone values,
// comments, CDATA sections and unknown markup end at their first end mark, and the scan
// stops where the parser stops, on an error or at the first thing it does not take. The
// character classes are the C library's, as the parser's are, so both agree in any locale.
CXmlShape ScanLikeTinyXml(const char* text, const CXmlLimits& limits);

// The same figures counted in a document TinyXML has built, without recursing; what the
// parser kept of a text it stopped on counts as well. passed is always None and parseError
// false here.
CXmlShape MeasureBuiltDocument(const TiXmlNode& root);

// Whether shape stays within limits.
bool WithinLimits(const CXmlShape& shape, const CXmlLimits& limits);
