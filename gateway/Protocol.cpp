/*
 * Turns challenges, actor templates and typed addresses into wire bytes and checks what comes
 * back. A handshake draws a challenge, scrambles it in two halves into a request, and believes a
 * reply only if its answer equals the challenge as drawn; the gateway's side undoes the scramble
 * to produce that answer. Actor frames are filled first and summed last, since the checksum covers
 * the finished bytes. The scramble table is the only shared state and is constant, and parsers
 * write their output only on success.
 */
#include "gateway/Protocol.h"

#include "platform/TextConversion.h"

#include <QRandomGenerator>

#include <arpa/inet.h>

#include <algorithm>
#include <cstring>

// The values are ours; any gateway that is to answer the handshake holds the same table.
const std::array<CScrambleStep, kHalfSize> kScrambleTable = {{
    {0x5B, 0xA6},
    {0xC4, 0x39},
    {0x17, 0xF2},
    {0x9E, 0x4D},
    {0x3A, 0x8B},
    {0xE1, 0x60},
    {0x72, 0xD5},
    {0x0D, 0x1E},
}};

namespace {

// The longest text the program converts for an address: the 79 characters of an 80-byte buffer.
constexpr int kMaxAddressText = 79;

// Assembles the value byte by byte, so neither the host's byte order nor the pointer's alignment
// matters: 04 35 reads as 0x3504.
uint16_t ReadLe16(const uint8_t* bytes)
{
    return uint16_t(bytes[0] | (bytes[1] << 8));
}

void WriteLe16(uint8_t* bytes, uint16_t value)
{
    bytes[0] = uint8_t(value & 0xFF);
    bytes[1] = uint8_t(value >> 8);
}

} // namespace

void ScrambleHalf(const uint8_t* in, uint8_t* out)
{
    // The inner cast drops the carry before the mask is applied, keeping the step reversible: 0xF0
    // plus 0x20 must become 0x10.
    for (int i = 0; i < kHalfSize; ++i)
        out[i] = uint8_t(uint8_t(in[i] + kScrambleTable[i].m_addend) ^ kScrambleTable[i].m_mask);
}

void UnscrambleHalf(const uint8_t* in, uint8_t* out)
{
    for (int i = 0; i < kHalfSize; ++i)
        out[i] = uint8_t(uint8_t(in[i] ^ kScrambleTable[i].m_mask) - kScrambleTable[i].m_addend);
}

uint16_t FrameChecksum(const uint8_t* bytes, size_t size)
{
    uint32_t sum = 0;
    for (size_t i = 0; i < size; i += 2) {
        const uint32_t word = i + 1 < size ? ReadLe16(bytes + i) : bytes[i];
        sum += word;
        // Folding the carry back at each step keeps the sum within 16 bits: 0xFFFF + 0x0002 =
        // 0x10001, which becomes 0x0002.
        if (sum > 0xFFFF)
            sum = (sum & 0xFFFF) + 1;
    }
    return uint16_t(sum);
}

CChallenge DrawChallenge()
{
    CChallenge challenge;
    QRandomGenerator* source = QRandomGenerator::system();
    for (uint8_t& byte : challenge)
        byte = uint8_t(source->generate() & 0xFF);
    return challenge;
}

CHandshakeRequest BuildHandshakeRequest(const CChallenge& challenge)
{
    CHandshakeRequest request{};
    WriteLe16(request.data(), kHandshakeType);
    ScrambleHalf(challenge.data(), request.data() + 2);
    ScrambleHalf(challenge.data() + kHalfSize, request.data() + 2 + kHalfSize);
    return request;
}

bool ReadHandshakeRequest(const uint8_t* data, size_t size, CChallenge& challenge)
{
    // The size is tested first, so a short datagram is never read.
    if (size != kHandshakeRequestSize || ReadLe16(data) != kHandshakeType)
        return false;
    UnscrambleHalf(data + 2, challenge.data());
    UnscrambleHalf(data + 2 + kHalfSize, challenge.data() + kHalfSize);
    return true;
}

CActorFrame BuildActorFrame(const CActorFrame& frameTemplate, int requestedValue, bool statusQuery)
{
    CActorFrame frame = frameTemplate;
    // A status query clears bytes 2-11, while a command overwrites only bytes 2-3 and keeps the
    // template's 4-11.
    if (statusQuery)
        std::fill(frame.begin() + 2, frame.begin() + 12, 0);
    else
        WriteLe16(frame.data() + 2, kCommandType);
    // Going through unsigned makes negative values wrap too: 300 is sent as 44, -1 as 255.
    frame[12] = uint8_t(unsigned(requestedValue) & 0xFF);
    std::fill(frame.begin() + 13, frame.end(), 0);
    // Must stay the last write, because any later change to bytes 2-17 would invalidate the sum.
    WriteLe16(frame.data(), FrameChecksum(frame.data() + 2, frame.size() - 2));
    return frame;
}

bool HasValidChecksum(const uint8_t* data, size_t size)
{
    return size == kFrameSize && ReadLe16(data) == FrameChecksum(data + 2, size - 2);
}

bool ParseHandshakeReply(const uint8_t* data, size_t size, CHandshakeReply& reply)
{
    if (!data || size < kReplyHeaderSize)
        return false;
    const size_t records = ReadLe16(data + 2);
    // Three records put the answer at 4 + 3 * 20 = 64, so the reply needs at least 80 bytes. Bytes
    // beyond the answer are tolerated.
    const size_t answerAt = kReplyHeaderSize + records * kSystemRecordSize;
    if (answerAt + kChallengeSize > size)
        return false;
    QString list;
    // The gateway sends one record more than it serves systems: the last is not a system, and
    // its bytes are never read, so it needs no zero byte either.
    for (size_t i = 0; i + 1 < records; ++i) {
        // Written as i + 1 < records because records - 1 would wrap around for a count of zero;
        // zero or one record gives an empty list.
        const uint8_t* record = data + kReplyHeaderSize + i * kSystemRecordSize;
        if (!std::memchr(record, 0, kSystemRecordSize))
            return false;
        list += FromNarrow(reinterpret_cast<const char*>(record));
        list += QLatin1Char('/');
    }
    reply.m_systemList = list;
    std::memcpy(reply.m_answer.data(), data + answerAt, kChallengeSize);
    return true;
}

bool IsGenuineReply(const uint8_t* data, size_t size, const CChallenge& challenge, CHandshakeReply& reply)
{
    CHandshakeReply parsed;
    if (!ParseHandshakeReply(data, size, parsed))
        return false;
    // Every byte is compared, whatever the first difference, so the time taken says nothing.
    uint8_t difference = 0;
    for (int i = 0; i < kChallengeSize; ++i)
        difference |= uint8_t(parsed.m_answer[i] ^ challenge[i]);
    if (difference != 0)
        return false;
    reply = parsed;
    return true;
}

std::vector<uint8_t> BuildHandshakeReply(const std::vector<std::string>& names, const CChallenge& answer)
{
    std::vector<uint8_t> reply(kReplyHeaderSize + names.size() * kSystemRecordSize + kChallengeSize, 0);
    WriteLe16(reply.data(), kHandshakeType);
    WriteLe16(reply.data() + 2, uint16_t(names.size()));
    for (size_t i = 0; i < names.size(); ++i) {
        // The buffer starts zeroed, so stopping at 19 bytes leaves every record its terminating
        // zero. ParseHandshakeReply skips the last name, so callers must append an extra one.
        const size_t length = std::min<size_t>(names[i].size(), kSystemRecordSize - 1);
        std::memcpy(reply.data() + kReplyHeaderSize + i * kSystemRecordSize, names[i].data(), length);
    }
    std::memcpy(reply.data() + kReplyHeaderSize + names.size() * kSystemRecordSize, answer.data(),
                kChallengeSize);
    return reply;
}

bool IsReplyFrom(const sockaddr_in& sender, const in_addr& gateway, long length)
{
    return length > 0 && sender.sin_family == AF_INET && sender.sin_addr.s_addr == gateway.s_addr;
}

bool ParseGatewayAddress(const QString& typed, in_addr& address)
{
    // Blanks around an address are a slip of the keyboard, not part of it.
    const QString text = typed.trimmed();
    if (text.isEmpty() || text.size() > kMaxAddressText)
        return false;
    // A zero character would end the C string early, letting trailing text slip past inet_pton
    // unseen.
    for (QChar c : text) {
        if (c.unicode() == 0 || c.unicode() > 0xFF)
            return false;
    }
    const QByteArray narrow = ToNarrow(text);
    in_addr parsed{};
    if (inet_pton(AF_INET, narrow.constData(), &parsed) != 1)
        return false;
    // The range constants and IN_MULTICAST work in host byte order, whereas inet_pton delivers
    // network order.
    const uint32_t host = ntohl(parsed.s_addr);
    if (host == INADDR_ANY || host == INADDR_BROADCAST || IN_MULTICAST(host))
        return false;
    address = parsed;
    return true;
}
