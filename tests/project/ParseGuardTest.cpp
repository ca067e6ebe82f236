// The guard must read a text exactly as TinyXML does: its figures are compared here with what
// the parser builds from the same text, on the constructs where a reading after XML's rules
// and the parser's own reading part ways.
#include "project/ParseGuard.h"
#include "project/LargeStack.h"

#include <tinyxml.h>

#include <gtest/gtest.h>

#include <pthread.h>

#include <string>

namespace {

constexpr CXmlLimits kWide{1000, 1000, 1'000'000};

std::string Repeated(const std::string& part, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += part;
    return text;
}

struct CShapeCase
{
    const char* name;
    std::string text;
};

TEST(ParseGuard, ReadsTheShapeTinyXmlBuilds)
{
    const CShapeCase cases[] = {
        {"plain", "<a><b /><c><d/></c></a>"},
        {"end tag in a quoted value", "<a x=\"</a>\"><b x='</b>'><c /></b></a>"},
        {"empty-tag mark in a quoted value", "<a x=\"/>\"><b x='/>'><c></c></b></a>"},
        // The reference runs from the first value across its quote to the ';', so the second
        // "attribute" is no attribute and the quote after the ';' ends the first value.
        {"character reference across quotes", "<a name=\"&#\" x='#1;\"><b><c /></b></a>"},
        {"hex reference across a tag", "<a v=\"&#x\"><b>2;\"><c/></a>"},
        {"end tag in a comment", "<a><!-- </a> --><b><c /></b></a>"},
        {"end tag in CDATA", "<a><![CDATA[</a>]]><b><c /></b></a>"},
        {"end tag in a declaration's version", "<a><?xml version=\"</a>\" ?><b><c /></b></a>"},
        {"quotes a declaration does not honour", "<?xml other='>' ?><a><b /></a>"},
        {"doctype and processing instruction", "<!DOCTYPE x><a><?php echo 1 ?><b><c /></b></a>"},
        {"unknown markup", "<a><1 /><b><c /></b></a>"},
        {"entities and blank text", "<a x=\"&#x41;&lt;\">&#x3c;<b> &#32; <c /></b>&amp;</a>"},
        {"high bytes as names", "<\xe4><\xf6\xfc><\xdf /></\xf6\xfc></\xe4>"},
        {"repeated attribute", "<a x='1' x='2'><b /></a>"},
        {"unclosed value", "<a><b x='unclosed"},
        {"end tag of another element", "<a><b></a></b>"},
        {"text at the top ends the document", "<a/>text<b><c><d/></c></b>"},
        {"stops at a zero byte", std::string("<a><b /></a>") + '\0' + "<x><x><x />"},
        {"empty", ""},
    };
    for (const CShapeCase& c : cases) {
        TiXmlDocument document;
        document.Parse(c.text.c_str(), nullptr, TIXML_ENCODING_LEGACY);
        const CXmlShape built = MeasureBuiltDocument(document);
        const CXmlShape guard = ScanLikeTinyXml(c.text.c_str(), kWide);
        EXPECT_EQ(guard.passed, CXmlShape::Limit::None) << c.name;
        EXPECT_EQ(guard.depth, built.depth) << c.name;
        EXPECT_EQ(guard.attributes, built.attributes) << c.name;
        EXPECT_EQ(guard.nodes, built.nodes) << c.name;
        EXPECT_EQ(guard.parseError, document.Error()) << c.name << ": " << document.ErrorDesc();
    }
}

// The scan stops at the first figure beyond its limit, long before the end of a huge text,
// and names that limit.
TEST(ParseGuard, StopsAtTheFirstLimitPassed)
{
    constexpr CXmlLimits limits{8, 4, 50};
    struct Case
    {
        const char* name;
        std::string text;
        CXmlShape::Limit passed;
    };
    std::string wide = "<a";
    for (int i = 0; i < 5; ++i)
        wide += " a" + std::to_string(i) + "=''";
    const Case cases[] = {
        {"deep", Repeated("<a>", 9), CXmlShape::Limit::Depth},
        {"wide", wide + " />", CXmlShape::Limit::Attributes},
        {"many", "<a>" + Repeated("<b/>", 60) + "</a>", CXmlShape::Limit::Nodes},
        {"within", "<a x='1' y='2'><b/></a>", CXmlShape::Limit::None},
    };
    for (const Case& c : cases) {
        const CXmlShape shape = ScanLikeTinyXml(c.text.c_str(), limits);
        EXPECT_EQ(shape.passed, c.passed) << c.name;
        EXPECT_EQ(WithinLimits(shape, limits), c.passed == CXmlShape::Limit::None) << c.name;
    }
}

// The depth a file reaches through a reference across quotes was hidden from the former
// scan; TinyXML then recursed through every level and overflowed the stack.
TEST(ParseGuard, SeesTheNestingBehindAReferenceAcrossQuotes)
{
    const std::string text = "<config name=\"&#\" x='#1;\">" + Repeated("<a>", 40000) + "'";
    const CXmlShape shape = ScanLikeTinyXml(text.c_str(), CXmlLimits{64, 256, 1'000'000});
    EXPECT_EQ(shape.passed, CXmlShape::Limit::Depth);
    EXPECT_EQ(shape.depth, 65);
}

// The walk over a built document follows links, not recursion, so a document deeper than
// any stack is measured all the same.
TEST(ParseGuard, MeasuresADeepDocumentWithoutRecursing)
{
    constexpr int kLevels = 300000;
    TiXmlDocument document;
    TiXmlNode* node = &document;
    for (int i = 0; i < kLevels; ++i)
        node = node->LinkEndChild(new TiXmlElement("a"));
    node->ToElement()->SetAttribute("x", 1);
    EXPECT_EQ(MeasureBuiltDocument(document).depth, kLevels);
    EXPECT_EQ(MeasureBuiltDocument(document).attributes, 1);
    // Freeing recurses too; unlink level by level from the bottom.
    while (node != &document) {
        TiXmlNode* parent = node->Parent();
        parent->RemoveChild(node);
        node = parent;
    }
}

TEST(LargeStack, RunsTheWorkOnAThreadWithTheStackAskedFor)
{
    constexpr std::size_t kBytes = 64 * 1024 * 1024;
    std::size_t stack = 0;
    bool otherThread = false;
    const pthread_t caller = pthread_self();
    ASSERT_TRUE(RunOnLargeStack(kBytes, [&] {
        otherThread = !pthread_equal(caller, pthread_self());
        pthread_attr_t attributes;
        if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
            pthread_attr_getstacksize(&attributes, &stack);
            pthread_attr_destroy(&attributes);
        }
    }));
    EXPECT_TRUE(otherThread);
    EXPECT_GE(stack, kBytes);
}

TEST(LargeStack, TellsWhetherTheCallingThreadHasStackLeft)
{
    EXPECT_TRUE(StackLeftAtLeast(64 * 1024));
    EXPECT_FALSE(StackLeftAtLeast(std::size_t(1) << 40));
    bool onLargeStack = false;
    ASSERT_TRUE(
        RunOnLargeStack(64 * 1024 * 1024, [&] { onLargeStack = StackLeftAtLeast(32 * 1024 * 1024); }));
    EXPECT_TRUE(onLargeStack);
}

} // namespace
