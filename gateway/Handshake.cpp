#include "gateway/Handshake.h"

#include "gateway/ReplyWait.h"
#include "model/HouseModel.h"
#include "model/Settings.h"

#include <algorithm>

CHandshakeResult RunHandshake(const QString& address, int attempts, int timeoutMs,
                              const std::function<bool()>& interrupted)
{
    CHandshakeResult result;
    in_addr gateway{};
    CUdpSocket socket;
    // An address that does not parse sends nothing at all: there is nobody to wait for.
    if (!ParseGatewayAddress(address, gateway) || !socket.Open())
        return result;
    const CChallenge challenge = DrawChallenge();
    const CHandshakeRequest request = BuildHandshakeRequest(challenge);
    const sockaddr_in peer = MakeSocketAddress(gateway, kHandshakePort);

    CReplyWatch watch;
    watch.m_interrupted = interrupted;
    uint8_t buffer[kMaxDatagram];
    for (int attempt = 0; attempt < std::max(1, attempts); ++attempt) {
        socket.SendTo(peer, request.data(), request.size());
        long length = 0;
        const WaitOutcome outcome = WaitForReply(socket, gateway, timeoutMs, buffer, length, &watch);
        if (outcome == WaitOutcome::Nothing)
            continue;
        // Any reply ends the handshake, whether it proves the gateway or not. Only a reply
        // with the right answer may change what is stored: anyone can send a datagram.
        if (outcome == WaitOutcome::Reply) {
            result.m_replied = true;
            result.m_genuine = IsGenuineReply(buffer, size_t(length), challenge, result.m_reply);
        }
        break;
    }
    return result;
}

bool ApplyHandshake(CHouseModel& model, const QString& address, const CHandshakeResult& result)
{
    in_addr proven{};
    if (result.m_genuine && ParseGatewayAddress(address, proven)) {
        model.m_systemList = result.m_reply.m_systemList;
        model.m_gatewayAddress = address.trimmed();
        WriteGatewaySettings(model.m_gatewayAddress, model.m_systemList);
        model.m_provenGateway = proven.s_addr;
    }
    model.m_connected = result.m_genuine;
    if (result.m_genuine) {
        model.m_pollRequested = true;
        model.m_sendEvent.Set();
    }
    return result.m_genuine;
}

bool Handshake(CHouseModel& model, QString address)
{
    address = address.trimmed();
    return ApplyHandshake(model, address,
                          RunHandshake(address, model.m_sendAttempts.load(), model.m_sendTimeout.load()));
}
