// Bytes as a project text, read by the guard and by TinyXML itself. Where the guard lets a
// text through, what TinyXML builds from it must have exactly the shape the guard read: the
// same deepest element, widest element and number of nodes, and an error exactly where the
// guard saw one. A guard that read less than the parser builds would let a text past the
// limits that bound the parser's stack, time and memory.
//
// The same bytes are read again with small limits, which the guard passes often: it may stop
// only for a limit that what TinyXML builds passes too, so it never refuses a text that stays
// within its limits. Texts the guard refuses under the project's limits are parsed only when
// they are short, so a deep one cannot overflow the fuzzer's own stack.
#include "project/ParseGuard.h"
#include "project/ProjectFile.h"

#include <tinyxml.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr CXmlLimits kSmallLimits{3, 3, 24};
constexpr std::size_t kShortText = 4096;

const char* LimitName(CXmlShape::Limit limit)
{
    switch (limit) {
    case CXmlShape::Limit::Depth:
        return "depth";
    case CXmlShape::Limit::Attributes:
        return "attributes";
    case CXmlShape::Limit::Nodes:
        return "nodes";
    default:
        return "none";
    }
}

[[noreturn]] void Fail(const char* what, const CXmlShape& guard, const CXmlShape& built, bool parseError)
{
    std::fprintf(stderr,
                 "parse guard: %s\n  guard: depth %d, attributes %d, nodes %lld, error %d, passed %s\n"
                 "  built: depth %d, attributes %d, nodes %lld, error %d\n",
                 what, guard.depth, guard.attributes, static_cast<long long>(guard.nodes), guard.parseError,
                 LimitName(guard.passed), built.depth, built.attributes, static_cast<long long>(built.nodes),
                 parseError);
    std::abort();
}

void Compare(const CXmlShape& guard, const CXmlLimits& limits, const CXmlShape& built, bool parseError)
{
    switch (guard.passed) {
    case CXmlShape::Limit::None:
        if (guard.depth != built.depth || guard.attributes != built.attributes ||
            guard.nodes != built.nodes || guard.parseError != parseError)
            Fail("the guard read another shape than TinyXML built", guard, built, parseError);
        return;
    case CXmlShape::Limit::Depth:
        if (built.depth <= limits.depth)
            Fail("the guard stopped for a depth TinyXML does not reach", guard, built, parseError);
        return;
    case CXmlShape::Limit::Attributes:
        if (built.attributes <= limits.attributes)
            Fail("the guard stopped for attributes TinyXML does not build", guard, built, parseError);
        return;
    case CXmlShape::Limit::Nodes:
        if (built.nodes <= limits.nodes)
            Fail("the guard stopped for nodes TinyXML does not build", guard, built, parseError);
        return;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The program reads its texts in the user's locale, whose character classes both follow.
    std::setlocale(LC_ALL, "");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Both read up to the first zero byte, as they do on a project's text.
    const std::string text(reinterpret_cast<const char*>(data), size);
    const CXmlShape guard = ScanLikeTinyXml(text.c_str(), kProjectLimits);
    if (guard.passed != CXmlShape::Limit::None && size > kShortText)
        return 0;

    TiXmlDocument document;
    document.Parse(text.c_str(), nullptr, TIXML_ENCODING_LEGACY);
    const CXmlShape built = MeasureBuiltDocument(document);
    Compare(guard, kProjectLimits, built, document.Error());
    Compare(ScanLikeTinyXml(text.c_str(), kSmallLimits), kSmallLimits, built, document.Error());
    return 0;
}
