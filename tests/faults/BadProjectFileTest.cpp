// Hostile project files: each is refused, or loads with the documented values, quickly and
// without touching the document that was there before.
#include "tests/support/HostileFiles.h"
#include "tests/support/TestEnvironment.h"

#include "model/HouseModel.h"
#include "project/ProjectFile.h"

#include <tinyxml.h>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A complete project that the truncation cases cut short, so that the cut is what makes them
// unacceptable.
const QByteArray kGoodProject =
    ProjectWithSwitch("            <position x=\"40\" y=\"60\" />\n"
                      "            <q40actor ip=\"127.0.0.1\" system=\"2\" hc=\"1\" "
                      "hc2=\"2\" address=\"3\" value=\"0\" />");

// make returns a path and not bytes, because some rows need a directory, a FIFO, a device or no
// file at all. It receives the test's scratch folder to create them in.
struct CRefusedFile
{
    const char* name;
    std::function<QString(const CScratchDir&)> make;
};

void PrintTo(const CRefusedFile& row, std::ostream* out)
{
    *out << row.name;
}

// "<a><a>...": nested far deeper than any project, as a parser that recurses per level
// would overflow its stack on.
QString DeepFile(const CScratchDir& dir, int levels)
{
    // Each "<a>" is 3 bytes, so 100000 levels make 300000 bytes of filler. The conversion to
    // qint64 comes before the multiplication, so a large level count cannot overflow int.
    return dir.WriteLarge("deep.qvx", "<config>", qint64(levels) * 3, "<a>", "</config>");
}

const CRefusedFile kRefusedFiles[] = {
    {"EmptyFile", [](const CScratchDir& d) { return d.Write("empty.qvx", ""); }},
    {"TruncatedInsideAnElement",
     [](const CScratchDir& d) {
         // Ends in the middle of the actor's start tag, just before its hc2 attribute.
         return d.Write("cut.qvx", kGoodProject.left(kGoodProject.indexOf("hc2=")));
     }},
    {"TruncatedBeforeTheEndTag",
     [](const CScratchDir& d) {
         // Everything but the closing tag is kept, so a reader that tolerates an open root element
         // would find all the content.
         return d.Write("cut2.qvx", kGoodProject.left(kGoodProject.lastIndexOf("</config>")));
     }},
    {"MismatchedEndTag",
     [](const CScratchDir& d) { return d.Write("bad.qvx", "<config><raum></schalter></config>"); }},
    {"OnlyADeclaration", [](const CScratchDir& d) { return d.Write("decl.qvx", "<?xml "); }},
    {"NoConfigElement",
     [](const CScratchDir& d) {
         return d.Write("noconfig.qvx", "<?xml version=\"1.0\" ?>\n<raum name=\"a\" />");
     }},
    {"ConfigOnlyAsAComment",
     [](const CScratchDir& d) { return d.Write("comment.qvx", "<!--config--><rooms />"); }},
    {"ConfigOnlyAsText", [](const CScratchDir& d) { return d.Write("text.qvx", "config"); }},
    {"NulByteInsideConfig",
     [](const CScratchDir& d) {
         // The length is given because the text contains a zero byte; without it the string would
         // end right after the "a".
         return d.Write("nul.qvx", QByteArray("<config><raum name=\"a\0b\" /></config>", 37));
     }},
    {"NestedAHundredThousandLevels", [](const CScratchDir& d) { return DeepFile(d, 100000); }},
    {"FiftyMebibytesOfAttributes",
     [](const CScratchDir& d) {
         // Each repeated piece is 4 + 1019 + 1 = 1024 bytes, so 50 MiB hold 51200 attributes on a
         // single element.
         return d.WriteLarge("big.qvx", "<config><raum name=\"a\"", 50ll * 1024 * 1024,
                             QByteArray(" a=\"") + QByteArray(1019, 'x') + "\"", " /></config>");
     }},
    {"ADirectory", [](const CScratchDir& d) { return d.MakeDir("folder.qvx"); }},
    {"AFifoNobodyWrites", [](const CScratchDir& d) { return d.MakeFifo("pipe.qvx"); }},
    {"DevZero", [](const CScratchDir&) { return QStringLiteral("/dev/zero"); }},
    {"AMissingFile", [](const CScratchDir& d) { return d.Path("missing.qvx"); }},
    {"AnEmptyPath", [](const CScratchDir&) { return QString(); }},
};

class RefusedProjectFile : public ::testing::TestWithParam<CRefusedFile>
{
};

TEST_P(RefusedProjectFile, IsRefusedAndLeavesTheDocumentAsItWas)
{
    CScratchDir dir;
    const QString path = GetParam().make(dir);
    std::unique_ptr<TiXmlDocument> document = DefaultDocument();
    // The address shows whether the document was replaced, the bytes below whether it was changed
    // in place.
    const TiXmlDocument* before = document.get();
    const QByteArray beforeBytes = SerializeDocument(*document);

    // Starts as true, so the test cannot pass merely because the load never set it.
    bool loaded = true;
    RunOrEndWithin(10, [&] { loaded = bool(LoadProjectFile(path, document)); });

    EXPECT_FALSE(loaded);
    // Stops here on a mismatch, since the next line follows the pointer and it might have become
    // null.
    ASSERT_EQ(document.get(), before);
    EXPECT_EQ(SerializeDocument(*document), beforeBytes);
}

INSTANTIATE_TEST_SUITE_P(HostileFiles, RefusedProjectFile, ::testing::ValuesIn(kRefusedFiles),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
