#pragma once

#include <netinet/in.h>

#include <cstdint>
#include <string>
#include <vector>

// What the simulated gateway is told on its command line.
struct CSimOptions
{
    in_addr m_address{}; // where it listens; loopback unless a peer is named
    std::string m_addressText = "127.0.0.1";
    bool m_hasPeer = false;
    in_addr m_peer{};                   // the one host outside loopback it answers
    std::vector<std::string> m_systems; // radio systems it serves
    bool m_silent = false;              // answers nothing at all
    bool m_silentFrames = false;        // answers handshakes only
    bool m_wrongAnswer = false;         // the handshake answer is wrong in its last byte
    int m_skipFirst = 0;                // the first N requests of each kind get no answer
    double m_dropPercent = 0;           // share of requests that are dropped, 0 to 100
    uint32_t m_seed = 1;                // seed of the dropping
    int m_delayMs = 0;                  // every answer goes out this much later
    int m_duplicateMs = -1;             // every answer goes out again this much later; -1: once
    int m_replyPort = -1;               // answers come from this port (0: any free one); -1: the request's
    bool m_hasReplyAddress = false;
    in_addr m_replyAddress{}; // answers come from this address of the same host
    std::string m_replyAddressText;
    int m_recordCount = -1;           // the record count the reply claims; -1: the true one
    int m_truncateReply = -1;         // the reply is cut to this many bytes; -1: whole
    bool m_unterminatedNames = false; // record names fill all 20 bytes, no zero byte
};

enum class ParseResult
{
    Run,
    Help,
    Error,
};

// Reads the command line; on Error `error` says what is wrong.
ParseResult ParseSimOptions(int argc, char** argv, CSimOptions& options, std::string& error);
// The --help text, made from the same table the command line is read with.
std::string SimHelpText();
bool IsLoopback(const in_addr& address);
// Whether the simulator answers this sender: loopback, or the peer named on the command line.
bool IsAnsweredSender(const CSimOptions& options, const in_addr& sender);
