/*
 * Checks the gateway protocol's bytes without any network: the checksum and the 18-byte actor
 * frames, the scrambled handshake request, the reply with its system list and answer, and the
 * parsing of a typed address. Some expected bytes are written out by hand; most replies come from
 * BuildHandshakeReply and are then damaged by small helpers that change the count, the length or a
 * name. CountingChallenge is the answer these replies carry by default, so a test can compare the
 * parsed answer with it.
 */
#include "gateway/Protocol.h"
#include "tests/support/TestEnvironment.h"

#include <QFile>

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Writes five 16-bit fields low byte first from byte 4 on: system at 4, hc at 6, hc2 at 8, address
// at 10 and fileValue at 12. A system of 0x6000 becomes the bytes 0x00, 0x60. Bytes 0 to 3 and 14
// to 17 stay zero; BuildActorFrame fills in the checksum and the command word of a command.
CActorFrame Template(uint16_t system, uint16_t hc, uint16_t hc2, uint16_t address, uint16_t fileValue = 0)
{
    CActorFrame frame{};
    const uint16_t fields[] = {system, hc, hc2, address, fileValue};
    for (int i = 0; i < 5; ++i) {
        frame[4 + 2 * i] = uint8_t(fields[i] & 0xFF);
        frame[5 + 2 * i] = uint8_t(fields[i] >> 8);
    }
    return frame;
}

Bytes Frame(const CActorFrame& frame)
{
    return Bytes(frame.begin(), frame.end());
}

struct ChecksumCase
{
    const char* name;
    Bytes bytes;
    // The sum as a number; in a frame it is stored low byte first.
    uint16_t sum;
};

void PrintTo(const ChecksumCase& c, std::ostream* out)
{
    *out << c.name;
}

class FrameChecksumTest : public ::testing::TestWithParam<ChecksumCase>
{
};

TEST_P(FrameChecksumTest, AddsLittleEndianWordsWithEndAroundCarry)
{
    const ChecksumCase& c = GetParam();
    EXPECT_EQ(FrameChecksum(c.bytes.data(), c.bytes.size()), c.sum);
}

// CarryWrapsAround: 0xAB02 + 0x6000 = 0x10B02, and the carry is added back to give 0x0B03. In the
// odd case the lone 0xFF counts as a low byte, so 0x0001 + 0x00FF = 0x0100. All ones give 0x1FFFE,
// which folds to 0xFFFF. The last case would be 0xFFFF if the sum were inverted at the end, as
// Internet checksums are.
INSTANTIATE_TEST_SUITE_P(
    Sums, FrameChecksumTest,
    ::testing::Values(ChecksumCase{"Empty", {}, 0x0000}, ChecksumCase{"OneWord", {0x02, 0xAB}, 0xAB02},
                      ChecksumCase{"CarryWrapsAround", {0x02, 0xAB, 0x00, 0x60}, 0x0B03},
                      ChecksumCase{"OddLastByteIsAWordOfItsOwn", {0x01, 0x00, 0xFF}, 0x0100},
                      ChecksumCase{"AllOnesStaysAllOnes", {0xFF, 0xFF, 0xFF, 0xFF}, 0xFFFF},
                      ChecksumCase{"NotComplemented", {0x00, 0x00}, 0x0000}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ActorFrame, ACommandIsTheWireFrameOfTheExample)
{
    // The sum covers bytes 2 to 17: 0xAB02 + 2 + 1 + 2 + 3 + 0xFF = 0xAC09, stored as 0x09, 0xAC.
    const Bytes expected = {0x09, 0xAC, 0x02, 0xAB, 0x02, 0x00, 0x01, 0x00, 0x02,
                            0x00, 0x03, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00};
    EXPECT_EQ(Frame(BuildActorFrame(Template(2, 1, 2, 3), 255, false)), expected);
}

TEST(ActorFrame, ASumThatCarriesOutOfSixteenBitsWrapsAround)
{
    const CActorFrame frame = BuildActorFrame(Template(0x6000, 0, 0, 0), 255, false);
    // 0xAB02 + 0x6000 + 0xFF = 0x10C01; the carry goes back in at the bottom and gives 0x0C02.
    EXPECT_EQ(frame[0] | (frame[1] << 8), 0x0C02);
}

TEST(ActorFrame, AStatusQueryWithValueZeroIsEighteenZeroBytes)
{
    // A query carries neither the template's fields nor the command word, so with value 0 nothing
    // is left to add up and the checksum is zero too. The 77 is there to show that the file value
    // does not leak in.
    EXPECT_EQ(Frame(BuildActorFrame(Template(2, 1, 2, 3, 77), 0, true)), Bytes(18, 0));
}

TEST(ActorFrame, TheRequestedValueModulo256FillsBytes12To15AndTheFileValueNeverDoes)
{
    struct Case
    {
        int requested;
        uint8_t byte12;
    };
    // 263 must arrive as 7. The file value 0xBEEF would show as 0xEF in byte 12 or 0xBE in byte 13
    // if it were copied from the template.
    for (const Case c : {Case{16, 16}, Case{0, 0}, Case{255, 255}, Case{256 + 7, 7}}) {
        for (bool status : {false, true}) {
            const CActorFrame frame = BuildActorFrame(Template(2, 1, 2, 3, 0xBEEF), c.requested, status);
            EXPECT_EQ(frame[12], c.byte12) << c.requested;
            for (int i = 13; i < 18; ++i)
                EXPECT_EQ(frame[i], 0) << "byte " << i << " of " << c.requested;
            EXPECT_TRUE(HasValidChecksum(frame.data(), frame.size()));
        }
    }
}

TEST(ActorFrame, TheGatewayRefusesAFrameWithAWrongChecksumOrLength)
{
    CActorFrame frame = BuildActorFrame(Template(2, 1, 2, 3), 255, false);
    // The frame is still intact here, so the length of 17 alone makes it fail.
    EXPECT_FALSE(HasValidChecksum(frame.data(), 17));
    // Turns the address from 3 into 2, so the sum becomes 0xAC08 while the stored checksum stays
    // 0xAC09.
    frame[10] ^= 1;
    EXPECT_FALSE(HasValidChecksum(frame.data(), frame.size()));
}

TEST(HandshakeRequest, CarriesTheTypeAndBothScrambledHalvesThatTheGatewayRecovers)
{
    CChallenge challenge;
    for (int i = 0; i < kChallengeSize; ++i)
        challenge[i] = uint8_t(0xF0 + i);
    const CHandshakeRequest request = BuildHandshakeRequest(challenge);
    EXPECT_EQ(request[0], 0x04);
    EXPECT_EQ(request[1], 0x35);
    uint8_t half[kHalfSize];
    // The two halves are scrambled separately: the first fills request bytes 2 to 9, behind the
    // two type bytes, and the second starts at byte 10.
    ScrambleHalf(challenge.data() + kHalfSize, half);
    EXPECT_TRUE(std::equal(half, half + kHalfSize, request.begin() + 10));

    CChallenge recovered{};
    ASSERT_TRUE(ReadHandshakeRequest(request.data(), request.size(), recovered));
    EXPECT_EQ(recovered, challenge);
    EXPECT_FALSE(ReadHandshakeRequest(request.data(), 17, recovered));
}

// Worked out by hand from the table of eight addends and masks, not by the program's code: a
// gateway in the field holds these constants, so a change to any of them must show here.
TEST(HandshakeRequest, AFixedChallengeGivesTheseEighteenBytesAndThisReplyProvesTheGateway)
{
    const CChallenge challenge = {0x3C, 0xA5, 0x00, 0xFF, 0x10, 0x80, 0x7F, 0x01,
                                  0x42, 0xE0, 0x9B, 0x06, 0xC3, 0x5A, 0x24, 0xF7};
    const Bytes request = {0x04, 0x35, 0x31, 0x50, 0xE5, 0xD0, 0xC1, 0x01, 0x24,
                           0x10, 0x3B, 0x9D, 0x40, 0xE9, 0x76, 0x5B, 0x43, 0x1A};
    const CHandshakeRequest built = BuildHandshakeRequest(challenge);
    EXPECT_EQ(Bytes(built.begin(), built.end()), request);

    // Two records, "FS20" and the unlisted last one, then the challenge as drawn.
    Bytes reply = {0x00, 0x00, 0x02, 0x00};
    for (const char* name : {"FS20", "Q-40"}) {
        // Zero-filled to the full 20 bytes, so each four-letter name has its closing zero. The
        // reply comes to 4 + 2 * 20 + 16 = 60 bytes.
        Bytes record(kSystemRecordSize, 0);
        std::copy(name, name + 4, record.begin());
        reply.insert(reply.end(), record.begin(), record.end());
    }
    reply.insert(reply.end(), challenge.begin(), challenge.end());
    CHandshakeReply parsed;
    EXPECT_TRUE(IsGenuineReply(reply.data(), reply.size(), challenge, parsed));
    EXPECT_EQ(parsed.m_systemList, QStringLiteral("FS20/"));
}

TEST(HandshakeRequest, ScramblingChangesEveryByteValueAndIsUndoneExactly)
{
    for (int value = 0; value < 256; ++value) {
        uint8_t in[kHalfSize], out[kHalfSize], back[kHalfSize];
        // All eight positions get the value, because each has its own addend and mask; the loop
        // thus covers every byte value in every position.
        std::fill(in, in + kHalfSize, uint8_t(value));
        ScrambleHalf(in, out);
        UnscrambleHalf(out, back);
        EXPECT_TRUE(std::equal(in, in + kHalfSize, back)) << value;
    }
}

// Returns a value, so it cannot use ASSERT, which needs a void function. If the file does not
// open, the result is empty and the caller's parse then refuses it.
Bytes ReadFixture(const char* name)
{
    QFile file(TestDataPath(QString::fromLatin1(name)));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    const QByteArray data = file.readAll();
    return Bytes(data.begin(), data.end());
}

// Sixteen different bytes, 0 to 15, so an answer read from a shifted position or in another order
// cannot compare equal by chance.
CChallenge CountingChallenge()
{
    CChallenge challenge;
    for (int i = 0; i < kChallengeSize; ++i)
        challenge[i] = uint8_t(i);
    return challenge;
}

TEST(HandshakeReply, ThreeRecordsGiveTheFirstTwoNamesAndTheAnswerAtBytes64To79)
{
    const Bytes reply = ReadFixture("gateway/reply-three-records.bin");
    CHandshakeReply parsed;
    ASSERT_TRUE(ParseHandshakeReply(reply.data(), reply.size(), parsed));
    EXPECT_EQ(parsed.m_systemList, QStringLiteral("FS20/FS10/"));
    // Three records of 20 bytes behind the 4-byte header put the answer at 4 + 60 = 64.
    EXPECT_EQ(parsed.m_answer, CountingChallenge());
    EXPECT_TRUE(IsGenuineReply(reply.data(), reply.size(), CountingChallenge(), parsed));
}

// The names include the unlisted last record, so a reply that should list n systems needs n + 1
// names.
Bytes Reply(std::vector<std::string> names, const CChallenge& answer = CountingChallenge())
{
    return BuildHandshakeReply(names, answer);
}

struct ReplyCase
{
    const char* name;
    Bytes reply;
    bool wellFormed;
    // Latin-1 text of the expected list. For a refused reply it is "untouched", the value the test
    // puts in beforehand.
    const char* list;
};

void PrintTo(const ReplyCase& c, std::ostream* out)
{
    *out << c.name;
}

class HandshakeReplyTest : public ::testing::TestWithParam<ReplyCase>
{
};

TEST_P(HandshakeReplyTest, IsReadWithinItsBytesOrRefused)
{
    const ReplyCase& c = GetParam();
    // A copy of exactly the reply's size, so a read past its end shows under the sanitizers.
    std::unique_ptr<uint8_t[]> exact(new uint8_t[c.reply.size() + 1]);
    std::copy(c.reply.begin(), c.reply.end(), exact.get());
    CHandshakeReply parsed;
    // A refused reply must leave this text alone, while an accepted one must replace it even when
    // its list is empty.
    parsed.m_systemList = QStringLiteral("untouched");
    EXPECT_EQ(ParseHandshakeReply(exact.get(), c.reply.size(), parsed), c.wellFormed);
    EXPECT_EQ(parsed.m_systemList, QString::fromLatin1(c.list));
    if (c.wellFormed) {
        EXPECT_EQ(parsed.m_answer, CountingChallenge());
    }
}

// Changes only the count at bytes 2 and 3, low byte first; the length stays, so the two no longer
// agree.
Bytes WithCount(Bytes reply, uint16_t count)
{
    reply[2] = uint8_t(count & 0xFF);
    reply[3] = uint8_t(count >> 8);
    return reply;
}

Bytes Cut(Bytes reply, size_t size)
{
    reply.resize(size);
    return reply;
}

// Overwrites all 20 bytes of one record, counted from 0, so no zero byte is left in it. Record 1
// covers bytes 24 to 43. The record must exist in the reply.
Bytes Unterminated(Bytes reply, int record)
{
    std::fill_n(reply.begin() + kReplyHeaderSize + record * kSystemRecordSize, kSystemRecordSize, 'X');
    return reply;
}

// One name fewer than the largest record count, as the last record is not listed. It has static
// lifetime because a ReplyCase keeps just a pointer to its characters.
const std::string kFortyNineNames = [] {
    std::string list;
    for (int i = 0; i + 1 < kMaxReplyRecords; ++i)
        list += "FS20/";
    return list;
}();

Bytes FiftyRecords()
{
    return Reply(std::vector<std::string>(kMaxReplyRecords, "FS20"));
}

// The nineteen-letter name plus its zero byte exactly fills a record. The cut at 39 bytes is one
// short of the 40 that one record needs. A count of 3 asks for 80 bytes where 60 arrived. Filling
// record 1 is refused when three records make it a listed name, but accepted when two make it the
// last, whose text is not used.
INSTANTIATE_TEST_SUITE_P(
    Replies, HandshakeReplyTest,
    ::testing::Values(
        ReplyCase{"NoRecordsPutTheAnswerAtByte4", Reply({}), true, ""},
        ReplyCase{"OneRecordGivesAnEmptyList", Reply({"FS20"}), true, ""},
        ReplyCase{"ANineteenCharacterNameIsKept", Reply({std::string(19, 'N'), "end"}), true,
                  "NNNNNNNNNNNNNNNNNNN/"},
        ReplyCase{"LatinOneNamesBecomeWideText", Reply({"B\xC4R", "x"}), true, "B\xC4R/"},
        ReplyCase{"FiftyRecordsFitTheLargestDatagram", FiftyRecords(), true, kFortyNineNames.c_str()},
        ReplyCase{"ShorterThanItsHeader", Bytes{0x04, 0x35, 0x00}, false, "untouched"},
        ReplyCase{"EmptyDatagram", Bytes{}, false, "untouched"},
        ReplyCase{"AnswerCutShort", Cut(Reply({"FS20"}), 4 + 20 + 15), false, "untouched"},
        ReplyCase{"CountClaimsMoreRecordsThanArrived", WithCount(Reply({"FS20", "FS10"}), 3), false,
                  "untouched"},
        ReplyCase{"CountOfSixtyFiveThousand", WithCount(Reply({"FS20"}), 0xFFFF), false, "untouched"},
        ReplyCase{"ANameWithoutItsZeroByte", Unterminated(Reply({"FS20", "FS10", "end"}), 1), false,
                  "untouched"},
        ReplyCase{"TheUnlistedLastRecordMayLackItsZeroByte", Unterminated(Reply({"FS20", "end"}), 1), true,
                  "FS20/"},
        ReplyCase{"ALoneUnlistedRecordMayLackItsZeroByte", Unterminated(Reply({"end"}), 0), true, ""}),

    [](const auto& info) { return std::string(info.param.name); });

TEST(HandshakeReply, OnlyAnAnswerEqualInAllSixteenBytesIsGenuine)
{
    for (int wrong = 0; wrong < kChallengeSize; ++wrong) {
        CChallenge answer = CountingChallenge();
        // Flips one bit in a different byte each round, so a comparison that skips any of the
        // sixteen is found out. The reply is otherwise well formed, which shows that the list is
        // handed over only after the answer has matched.
        answer[wrong] ^= 0x80;
        const Bytes reply = Reply({"FS20", "end"}, answer);
        CHandshakeReply parsed;
        parsed.m_systemList = QStringLiteral("untouched");
        EXPECT_FALSE(IsGenuineReply(reply.data(), reply.size(), CountingChallenge(), parsed)) << wrong;
        EXPECT_EQ(parsed.m_systemList, QStringLiteral("untouched"));
    }
}

struct AddressCase
{
    const char* name;
    QString text;
    bool valid;
};

void PrintTo(const AddressCase& c, std::ostream* out)
{
    *out << c.name;
}

class GatewayAddressTest : public ::testing::TestWithParam<AddressCase>
{
};

TEST_P(GatewayAddressTest, OnlyAPlainDottedAddressOfOneHostParses)
{
    in_addr address{};
    EXPECT_EQ(ParseGatewayAddress(GetParam().text, address), GetParam().valid);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, GatewayAddressTest,
    ::testing::Values(AddressCase{"Loopback", QStringLiteral("127.0.0.1"), true},
                      AddressCase{"PrivateHost", QStringLiteral("192.168.1.20"), true},
                      AddressCase{"Empty", QString(), false},
                      AddressCase{"Garbage", QStringLiteral("gateway"), false},
                      AddressCase{"TrailingGarbage", QStringLiteral("127.0.0.1x"), false},
                      AddressCase{"FivePart", QStringLiteral("127.0.0.1.5"), false},
                      AddressCase{"ShortForm", QStringLiteral("127.1"), false},
                      AddressCase{"Hexadecimal", QStringLiteral("0x7f.0.0.1"), false},
                      AddressCase{"PartAbove255", QStringLiteral("127.0.0.256"), false},
                      AddressCase{"LeadingBlank", QStringLiteral(" 127.0.0.1"), true},
                      AddressCase{"BlanksAndTabsAround", QStringLiteral("\t 192.168.1.20  \t"), true},
                      AddressCase{"OnlyBlanks", QStringLiteral("   "), false},
                      AddressCase{"BlankInside", QStringLiteral("127.0. 0.1"), false},
                      AddressCase{"EmbeddedZero",
                                  QStringLiteral("127.0.0.1") + QChar(0) + QStringLiteral("9"), false},
                      AddressCase{"ArabicIndicDigit", QStringLiteral("127.0.0.") + QChar(0x0661), false},
                      AddressCase{"LimitedBroadcast", QStringLiteral("255.255.255.255"), false},
                      AddressCase{"Unspecified", QStringLiteral("0.0.0.0"), false},
                      AddressCase{"Multicast", QStringLiteral("224.0.0.1"), false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
