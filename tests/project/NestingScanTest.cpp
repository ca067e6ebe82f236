/*
 * Compares the nesting depth that MaxElementNesting finds in raw text with the depth of the tree
 * TinyXML builds from the same text. The scan may count too much but not too little, so the
 * comparison is one-sided. A second test fixes exact results for plain, empty and cut-off input.
 */
#include "project/NestingScan.h"

#include <tinyxml.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// Only elements add a level; text, comments and declarations do not. For <a><b /></a> the document
// gets 1 from a and 1 from b, so 2.
int ParsedDepth(const TiXmlNode* node)
{
    int deepest = 0;
    for (const TiXmlNode* child = node->FirstChild(); child; child = child->NextSibling()) {
        if (child->ToElement())
            deepest = std::max(deepest, 1 + ParsedDepth(child));
    }
    return deepest;
}

// The scan must never count less than TinyXML nests: quotes, comments, CDATA, declarations and
// unknown constructs that hide or fake tags are read the way the parser reads them.
TEST(NestingScan, NeverCountsLessThanTheParserNests)
{
    struct Case
    {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"plain", "<a><b><c /></b><b></b></a>"},
        {"end tag in a quoted value", "<a x=\"</a>\"><b x='</b>'><c /></b></a>"},
        {"empty-tag mark in a quoted value", "<a x=\"/>\"><b x='/>'><c></c></b></a>"},
        {"close bracket in a quoted value", "<a x='>'><b y=\">\"><c /></b></a>"},
        {"end tag in a comment", "<a><!-- </a> --><b><c /></b></a>"},
        {"end tag in CDATA", "<a><![CDATA[</a>]]><b><c /></b></a>"},
        {"end tag in a declaration's version", "<a><?xml version=\"</a>\" ?><b><c /></b></a>"},
        {"end tag in a declaration's standalone", "<a><?XML Standalone='</a>' ?><b><c /></b></a>"},
        {"doctype", "<!DOCTYPE x><a><b><c /></b></a>"},
        {"processing instruction", "<a><?php echo 1 ?><b><c /></b></a>"},
        {"white space before the name", "<a>< b></a>"},
        {"unknown markup", "<a><1 /><b><c /></b></a>"},
        {"entities", "<a x=\"&#x41;&lt;\">&#x3c;<b>&amp;<c /></b></a>"},
        {"high bytes as names", "<\xe4><\xf6\xfc><\xdf /></\xf6\xfc></\xe4>"},
        {"stray end tag at the top", "</x><a><b /></a>"},
    };
    for (const Case& c : cases) {
        TiXmlDocument document;
        // The legacy encoding takes bytes as they are, which the names made of high bytes need.
        document.Parse(c.text.c_str(), nullptr, TIXML_ENCODING_LEGACY);
        const int parsed = ParsedDepth(&document);
        EXPECT_GE(MaxElementNesting(c.text.data(), c.text.size()), parsed) << c.name;
        EXPECT_FALSE(document.Error()) << c.name << ": " << document.ErrorDesc();
    }
}

TEST(NestingScan, CountsTheDeepestElementAndStopsAtANul)
{
    // The length passed includes the NUL and the four open tags after it. Reading on would give 4,
    // while a, c and d give 3.
    const std::string text = std::string("<a><b /><c><d/></c></a>") + '\0' + "<x><x><x><x>";
    EXPECT_EQ(MaxElementNesting(text.data(), text.size()), 3);
    EXPECT_EQ(MaxElementNesting("", 0), 0);
    EXPECT_EQ(MaxElementNesting("<a x='unclosed", 14), 0);
}

} // namespace
