#include "remote/LiveMessage.h"
#include "remote/RemoteLimits.h"
#include "remote/RequestHead.h"

#include <gtest/gtest.h>

namespace {

struct CHeadCase
{
    const char* name;
    QByteArray bytes;
    HeadResult result;
};

QByteArray ManyHeaders(int count)
{
    QByteArray head = "GET / HTTP/1.1\r\n";
    for (int i = 0; i < count; ++i)
        head += "X-" + QByteArray::number(i) + ": a\r\n";
    return head + "\r\n";
}

class RequestHeadTest : public ::testing::TestWithParam<CHeadCase>
{
};

TEST_P(RequestHeadTest, ReadsOrRefusesTheHead)
{
    CRequestHead head;
    EXPECT_EQ(ParseRequestHead(GetParam().bytes, head), GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(
    Heads, RequestHeadTest,
    ::testing::Values(
        CHeadCase{"Plain", "GET /api/house HTTP/1.1\r\nHost: x\r\n\r\n", HeadResult::Complete},
        CHeadCase{"HalfArrived", "GET /api/house HTTP/1.1\r\nHost: x\r\n", HeadResult::Incomplete},
        CHeadCase{"EndlessLine", QByteArray(kMaxRequestHeadBytes + 1, 'a'), HeadResult::TooLarge},
        CHeadCase{"HugeHeader", "GET / HTTP/1.1\r\nX: " + QByteArray(kMaxRequestHeadBytes, 'a') + "\r\n\r\n",
                  HeadResult::TooLarge},
        CHeadCase{"AsManyHeadersAsAllowed", ManyHeaders(kMaxRequestHeaders), HeadResult::Complete},
        CHeadCase{"OneHeaderTooMany", ManyHeaders(kMaxRequestHeaders + 1), HeadResult::TooManyHeaders},
        CHeadCase{"NoVersion", "GET /\r\n\r\n", HeadResult::Malformed},
        CHeadCase{"TargetNotAPath", "GET http://x/ HTTP/1.1\r\n\r\n", HeadResult::Malformed},
        CHeadCase{"BareLineFeeds", "GET / HTTP/1.1\nHost: x\n\r\n\r\n", HeadResult::Malformed},
        CHeadCase{"FoldedHeader", "GET / HTTP/1.1\r\nHost: x\r\n folded\r\n\r\n", HeadResult::Malformed},
        CHeadCase{"NulInValue", QByteArray("GET / HTTP/1.1\r\nHost: a\0b\r\n\r\n", 30),
                  HeadResult::Malformed},
        CHeadCase{"TwoLengths", "POST / HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\n",
                  HeadResult::Malformed},
        CHeadCase{"NegativeLength", "POST / HTTP/1.1\r\nContent-Length: -1\r\n\r\n", HeadResult::Malformed},
        CHeadCase{"HugeLength", "POST / HTTP/1.1\r\nContent-Length: 99999999999999999999999\r\n\r\n",
                  HeadResult::Malformed},
        CHeadCase{"BodyTooLarge",
                  "POST / HTTP/1.1\r\nContent-Length: " + QByteArray::number(kMaxRequestBodyBytes + 1) +
                      "\r\n\r\n",
                  HeadResult::BodyTooLarge},
        CHeadCase{"Chunked", "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n",
                  HeadResult::ChunkedBody},
        CHeadCase{"UpgradeToSomethingElse", "GET / HTTP/1.1\r\nUpgrade: h2c\r\n\r\n", HeadResult::Malformed}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RequestHeadTest, SplitsTheTargetAndFindsTheUpgrade)
{
    CRequestHead head;
    ASSERT_EQ(ParseRequestHead(
                  "GET /api/live?x=1 HTTP/1.1\r\nUpgrade: websocket\r\nContent-Length: 0\r\n\r\n", head),
              HeadResult::Complete);
    EXPECT_EQ(head.request.path, "/api/live");
    EXPECT_EQ(head.request.query, "x=1");
    EXPECT_TRUE(head.upgrade);
    EXPECT_EQ(head.request.Header("upgrade"), "websocket");
}

struct CLiveCase
{
    const char* name;
    QByteArray text;
    bool ok;
    CLiveCommand::Kind kind;
    int value;
};

class LiveMessageTest : public ::testing::TestWithParam<CLiveCase>
{
};

TEST_P(LiveMessageTest, ReadsOnlyWellFormedCommands)
{
    CLiveCommand command;
    QString why;
    const bool ok = ParseLiveCommand(GetParam().text, command, why);
    EXPECT_EQ(ok, GetParam().ok) << qPrintable(why);
    if (ok) {
        EXPECT_EQ(command.kind, GetParam().kind);
        EXPECT_EQ(command.value, GetParam().value);
        EXPECT_EQ(command.id, 7);
    } else {
        EXPECT_FALSE(why.isEmpty());
    }
}

using K = CLiveCommand::Kind;
INSTANTIATE_TEST_SUITE_P(
    Messages, LiveMessageTest,
    ::testing::Values(
        CLiveCase{"Toggle", R"({"type":"toggle","id":7})", true, K::Toggle, 0},
        CLiveCase{"Level", R"({"type":"level","id":7,"level":16})", true, K::Level, 16},
        CLiveCase{"StepDown", R"({"type":"step","id":7,"step":-1})", true, K::Step, -1},
        CLiveCase{"SendOff", R"({"type":"send","id":7,"value":0})", true, K::Send, 0},
        CLiveCase{"SendTooMuch", R"({"type":"send","id":7,"value":256})", false, K::Send, 0},
        CLiveCase{"Sync", R"({"type":"sync","room":7})", true, K::Sync, 0},
        CLiveCase{"SyncNoRoom", R"({"type":"sync","room":-1})", false, K::Sync, 0},
        CLiveCase{"NotJson", "toggle 7", false, K::Toggle, 0},
        CLiveCase{"Array", "[1,2]", false, K::Toggle, 0},
        CLiveCase{"UnknownType", R"({"type":"reboot","id":7})", false, K::Toggle, 0},
        CLiveCase{"IdAsText", R"({"type":"toggle","id":"7"})", false, K::Toggle, 0},
        CLiveCase{"FractionalId", R"({"type":"toggle","id":7.5})", false, K::Toggle, 0},
        CLiveCase{"HugeId", R"({"type":"toggle","id":1e300})", false, K::Toggle, 0},
        CLiveCase{"LevelTooHigh", R"({"type":"level","id":7,"level":17})", false, K::Toggle, 0},
        CLiveCase{"StepOfTwo", R"({"type":"step","id":7,"step":2})", false, K::Toggle, 0},
        CLiveCase{"DeepNesting",
                  "{\"type\":\"toggle\",\"id\":7,\"x\":" + QByteArray(100, '[') + QByteArray(100, ']') + "}",
                  false, K::Toggle, 0},
        CLiveCase{"BracketsInAStringAreNotNesting", R"({"type":"toggle","id":7,"note":"[[[[[[[[[[\"{{{{{{"})",
                  true, K::Toggle, 0},
        CLiveCase{"TooLong",
                  R"({"type":"toggle","id":7,"pad":")" + QByteArray(kMaxLiveMessageBytes, 'x') + "\"}", false,
                  K::Toggle, 0}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
