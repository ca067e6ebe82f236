#pragma once

#include "model/ActorTypes.h"

#include <QString>

#include <netinet/in.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The bytes the program and a Quorvel Q-40 gateway exchange: the handshake on port 7044 and
// the 18-byte actor frames on port 7042. Everything here is pure: no sockets, no model object,
// so the gateway simulator and the fuzz harnesses use the very same code as the program.

constexpr uint16_t kActorPort = 7042;
constexpr uint16_t kHandshakePort = 7044;

// Replies are waited for in slices of this length; an attempt lasts a whole number of them.
constexpr int kWaitSliceMs = 100;
// The worker polls the actors' statuses after this long without a queued command.
constexpr int kPollPeriodMs = 10000;

constexpr int kMaxDatagram = 1024;
constexpr int kChallengeSize = 16;
constexpr int kHalfSize = kChallengeSize / 2;
constexpr int kHandshakeRequestSize = 18;
constexpr int kReplyHeaderSize = 4;
constexpr int kSystemRecordSize = 20;
// With the answer behind them, this many records fill the largest datagram the program reads.
constexpr int kMaxReplyRecords = (kMaxDatagram - kReplyHeaderSize - kChallengeSize) / kSystemRecordSize;

constexpr uint16_t kHandshakeType = 0x3504;
constexpr uint16_t kCommandType = 0xAB02;

// One position of the scramble: the byte is added to, then masked with, these constants.
struct CScrambleStep
{
    uint8_t m_addend;
    uint8_t m_mask;
};
// The sixteen constants a gateway must share with the program to answer a handshake.
extern const std::array<CScrambleStep, kHalfSize> kScrambleTable;

using CChallenge = std::array<uint8_t, kChallengeSize>;
using CHandshakeRequest = std::array<uint8_t, kHandshakeRequestSize>;
// The wire frame has the size of the actor's frame template it is built from.
using CActorFrame = std::array<uint8_t, kFrameSize>;

// Scrambles one 8-byte half of a challenge; UnscrambleHalf is its inverse (the gateway's side).
void ScrambleHalf(const uint8_t* in, uint8_t* out);
void UnscrambleHalf(const uint8_t* in, uint8_t* out);

// Ones'-complement sum of little-endian 16-bit words; an odd last byte counts as a word of its
// own. Not complemented.
uint16_t FrameChecksum(const uint8_t* bytes, size_t size);

// Sixteen bytes from the system's cryptographic random source.
CChallenge DrawChallenge();
CHandshakeRequest BuildHandshakeRequest(const CChallenge& challenge);
// The gateway's side: true for an 18-byte request of the handshake type, with its challenge.
bool ReadHandshakeRequest(const uint8_t* data, size_t size, CChallenge& challenge);

// The wire frame of a command (type, addressing from the template) or of a status query
// (type and addressing zero). Bytes 12-15 carry the requested value modulo 256 in both; the
// template's own value never reaches the wire.
CActorFrame BuildActorFrame(const CActorFrame& frameTemplate, int requestedValue, bool statusQuery);
// The gateway's side: an 18-byte frame whose checksum matches its bytes 2-17.
bool HasValidChecksum(const uint8_t* data, size_t size);

// What the program takes from a handshake reply: the system list (the names of the first
// n - 1 records, each followed by "/") and the sixteen answer bytes.
struct CHandshakeReply
{
    QString m_systemList;
    CChallenge m_answer{};
};

// Reads a handshake reply without touching a byte beyond `size`. False for a reply too short
// for its record count and answer, or with a listed record whose name has no zero byte in its
// 20 bytes; such a reply must not be believed at all. The last record is never listed and may
// lack its zero byte.
bool ParseHandshakeReply(const uint8_t* data, size_t size, CHandshakeReply& reply);
// True when the reply is well formed and its answer is the challenge as drawn.
bool IsGenuineReply(const uint8_t* data, size_t size, const CChallenge& challenge, CHandshakeReply& reply);

// The gateway's side: a reply carrying `names` as records (each cut to 19 bytes) and `answer`.
std::vector<uint8_t> BuildHandshakeReply(const std::vector<std::string>& names, const CChallenge& answer);

// Whether a datagram counts as the gateway's answer: at least one byte, from the gateway's
// IPv4 address. Datagrams from anywhere else are dropped.
bool IsReplyFrom(const sockaddr_in& sender, const in_addr& gateway, long length);

// Parses a dotted IPv4 address (exactly four decimal parts) as the connect dialog, an actor's
// "Quorvel IP:" and the stored Q40ip give it, blanks around it ignored. Refuses empty or
// garbled text, text with characters outside Latin-1 or embedded zero bytes, and addresses
// nothing may be sent to: the unspecified address, the limited broadcast and multicast groups.
bool ParseGatewayAddress(const QString& typed, in_addr& address);
