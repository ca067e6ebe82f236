/*
 * Decides how the simulated gateway reacts to a datagram, without sending anything itself. Each
 * request is first checked for form, then held against the options that may leave it unanswered,
 * and only then turned into reply bytes; each outcome also yields a line of text. The request
 * counters, the random generator and the last value per actor persist between calls, so the result
 * depends on the order in which datagrams arrive. Handshakes and actor frames are counted apart
 * but draw from the same random sequence.
 */
#include "sim/SimGateway.h"

#include "gateway/Protocol.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cstdio>

namespace {

// The gateway reports one record more than it serves systems; the program leaves the last out.
const char kLastRecordName[] = "Q-40";
constexpr uint8_t kWrongAnswerFlip = 0x5A;
constexpr char kNameFiller = '-';

// The low byte comes first: 0x34 0x12 reads as 0x1234. Two bytes must be readable, so callers
// check the size beforehand.
uint16_t Le16(const uint8_t* bytes)
{
    return uint16_t(bytes[0] | (bytes[1] << 8));
}

// The frame as it came, so a test can check every byte that went over the wire.
std::string Hex(const uint8_t* data, size_t size)
{
    std::string text;
    // Room for a space, two hex digits and the ending zero.
    char byte[4];
    for (size_t i = 0; i < size; ++i) {
        std::snprintf(byte, sizeof byte, i == 0 ? "%02x" : " %02x", data[i]);
        text += byte;
    }
    return text;
}

// A delay of 0 is left out of the text, but a duplicate after 0 ms is named, because there only a
// negative value means none.
std::string Answered(const CSimOptions& options)
{
    std::string text = "answered";
    if (options.m_delayMs > 0)
        text += " in " + std::to_string(options.m_delayMs) + " ms";
    if (options.m_duplicateMs >= 0)
        text += ", again " + std::to_string(options.m_duplicateMs) + " ms later";
    return text;
}

} // namespace

std::string DescribeSender(const sockaddr_in& from)
{
    // The question mark stays if the address cannot be converted.
    char text[INET_ADDRSTRLEN] = "?";
    inet_ntop(AF_INET, &from.sin_addr, text, sizeof text);
    return std::string(text) + ":" + std::to_string(ntohs(from.sin_port));
}

// The options are held by reference, so they must outlive the gateway. The same seed and the same
// sequence of requests drop the same ones again.
CSimGateway::CSimGateway(const CSimOptions& options) : m_options(options), m_random(options.m_seed) {}

bool CSimGateway::Withhold(int& seen, bool silentKind, std::string& reason)
{
    // Counted before any test, so silenced requests count too. With m_skipFirst at 2, requests 1
    // and 2 are withheld and request 3 is the first to go on to the drop test.
    ++seen;
    if (m_options.m_silent || silentKind) {
        reason = "not answered (silent)";
        return true;
    }
    if (seen <= m_options.m_skipFirst) {
        reason = "not answered (skipping the first " + std::to_string(m_options.m_skipFirst) + ")";
        return true;
    }
    if (m_options.m_dropPercent > 0) {
        std::uniform_real_distribution<double> share(0.0, 100.0);
        // The draw lies from 0 up to but not including 100, so a share of 100 drops every request
        // that gets this far.
        if (share(m_random) < m_options.m_dropPercent) {
            reason = "dropped";
            return true;
        }
    }
    return false;
}

// Builds a correct reply first and then damages it as the options ask. Cutting comes last, because
// the steps before it write at fixed places that a shortened reply might no longer have.
std::vector<uint8_t> CSimGateway::HandshakeReply(const uint8_t* data, size_t size)
{
    CChallenge answer{};
    ReadHandshakeRequest(data, size, answer);
    if (m_options.m_wrongAnswer)
        answer[kChallengeSize - 1] ^= kWrongAnswerFlip;
    std::vector<std::string> records = m_options.m_systems;
    records.push_back(kLastRecordName);
    std::vector<uint8_t> reply = BuildHandshakeReply(records, answer);
    if (m_options.m_unterminatedNames) {
        for (size_t i = 0; i < records.size(); ++i) {
            uint8_t* record = reply.data() + kReplyHeaderSize + i * kSystemRecordSize;
            // Replaces the padding as well as the ending zero, so a reader that looks for a
            // terminator finds none within the record.
            std::replace(record, record + kSystemRecordSize, uint8_t(0), uint8_t(kNameFiller));
        }
    }
    if (m_options.m_recordCount >= 0) {
        // Overwrites only the count, low byte first, and leaves the records alone: 300 is written
        // as 0x2C 0x01.
        reply[2] = uint8_t(m_options.m_recordCount & 0xFF);
        reply[3] = uint8_t(m_options.m_recordCount >> 8);
    }
    // A limit at or above the reply's length changes nothing; the reply is never padded.
    if (m_options.m_truncateReply >= 0 && size_t(m_options.m_truncateReply) < reply.size())
        reply.resize(size_t(m_options.m_truncateReply));
    return reply;
}

CSimAnswer CSimGateway::OnHandshake(const uint8_t* data, size_t size, const sockaddr_in& from)
{
    CSimAnswer answer;
    answer.m_line = "handshake from " + DescribeSender(from) + ": ";
    CChallenge challenge;
    // Malformed datagrams return before Withhold, so they do not use up any of the requests to be
    // skipped.
    if (!ReadHandshakeRequest(data, size, challenge)) {
        answer.m_line += std::to_string(size) + " bytes, not a handshake request: ignored";
        return answer;
    }
    std::string reason;
    if (Withhold(m_handshakesSeen, false, reason)) {
        answer.m_line += reason;
        return answer;
    }
    answer.m_send = true;
    answer.m_bytes = HandshakeReply(data, size);
    // This counts the configured systems only; the reply carries one record more.
    answer.m_line += std::to_string(m_options.m_systems.size()) + " systems, " +
                     (m_options.m_wrongAnswer ? "wrong answer, " : "") +
                     std::to_string(answer.m_bytes.size()) + " bytes, " + Answered(m_options);
    return answer;
}

// Adds the hex dump after the frame has been judged, so it also appears for well-formed frames
// that were withheld or had an unknown type.
CSimAnswer CSimGateway::OnFrame(const uint8_t* data, size_t size, const sockaddr_in& from)
{
    CSimAnswer answer = ServeFrame(data, size, from);
    if (size == kFrameSize && HasValidChecksum(data, size))
        answer.m_line += " [" + Hex(data, size) + "]";
    return answer;
}

CSimAnswer CSimGateway::ServeFrame(const uint8_t* data, size_t size, const sockaddr_in& from)
{
    CSimAnswer answer;
    const std::string sender = " from " + DescribeSender(from) + ": ";
    if (size != kFrameSize) {
        answer.m_line = "frame" + sender + std::to_string(size) + " bytes, not an actor frame: ignored";
        return answer;
    }
    // The checksum stands in the first two bytes and covers everything after them.
    if (!HasValidChecksum(data, size)) {
        char text[80];
        std::snprintf(text, sizeof text, "checksum 0x%04X, expected 0x%04X: ignored", Le16(data),
                      FrameChecksum(data + 2, size - 2));
        answer.m_line = "frame" + sender + text;
        return answer;
    }
    const uint16_t type = Le16(data + 2);
    const int value = data[12];
    if (type == kCommandType) {
        const std::array<uint16_t, 4> key = {Le16(data + 4), Le16(data + 6), Le16(data + 8), Le16(data + 10)};
        answer.m_line = "command" + sender + "system " + std::to_string(key[0]) + " hc " +
                        std::to_string(key[1]) + " hc2 " + std::to_string(key[2]) + " address " +
                        std::to_string(key[3]) + " value " + std::to_string(value);
        std::string reason;
        // A withheld command returns before the value is stored, so to the simulator it never
        // arrived, and a later one still reports the older value.
        if (Withhold(m_framesSeen, m_options.m_silentFrames, reason)) {
            answer.m_line += ": " + reason;
            return answer;
        }
        // Looked up before the assignment, so the line can show the value being replaced; an
        // actor's first command is marked new instead.
        auto known = m_values.find(key);
        answer.m_line += known == m_values.end() ? " (new)" : " (was " + std::to_string(known->second) + ")";
        m_values[key] = value;
    } else if (type == 0) {
        // A query neither reads nor changes the stored values: its answer is the query's own
        // bytes.
        answer.m_line = "status query" + sender + "value " + std::to_string(value);
        std::string reason;
        if (Withhold(m_framesSeen, m_options.m_silentFrames, reason)) {
            answer.m_line += ": " + reason;
            return answer;
        }
    } else {
        char text[80];
        std::snprintf(text, sizeof text, "unknown frame type 0x%04X: ignored", type);
        answer.m_line = "frame" + sender + text;
        return answer;
    }
    // The acknowledgement repeats the frame; the program only cares that something came back.
    answer.m_send = true;
    answer.m_bytes.assign(data, data + size);
    answer.m_line += ": " + Answered(m_options);
    return answer;
}
