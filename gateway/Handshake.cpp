#include "gateway/Protocol.h"
#include "gateway/ReplyWait.h"
#include "model/HouseModel.h"
#include "model/Settings.h"

#include <algorithm>

bool CHouseModel::Handshake(QString address)
{
    CSendLock guard(m_lock);
    // Stored without the blanks a user may have typed around it.
    address = address.trimmed();
    bool genuine = false;
    CHandshakeReply reply;

    m_peer = sockaddr_in{};
    in_addr gateway{};
    CUdpSocket socket;
    // An address that does not parse sends nothing at all: there is nobody to wait for.
    if (ParseGatewayAddress(address, gateway) && socket.Open()) {
        m_socket = socket.Handle();
        const CChallenge challenge = DrawChallenge();
        const CHandshakeRequest request = BuildHandshakeRequest(challenge);
        m_peer = MakeSocketAddress(gateway, kHandshakePort);
        // The same rule as for actor frames, though a fresh socket can hold nothing yet.
        DropWaitingDatagrams(socket);

        uint8_t buffer[kMaxDatagram];
        const int attempts = std::max(1, m_sendAttempts.load());
        const int timeout = m_sendTimeout.load();
        for (int attempt = 0; attempt < attempts; ++attempt) {
            socket.SendTo(m_peer, request.data(), request.size());
            long length = 0;
            const WaitOutcome outcome = WaitForReply(socket, gateway, timeout, nullptr, buffer, length);
            if (outcome == WaitOutcome::Nothing)
                continue;
            // Any reply ends the handshake, whether it proves the gateway or not. Only a reply
            // with the right answer may change what is stored: anyone can send a datagram.
            if (outcome == WaitOutcome::Reply)
                genuine = IsGenuineReply(buffer, size_t(length), challenge, reply);
            break;
        }
        m_socket = -1;
    }
    socket.Close();

    if (genuine) {
        m_systemList = reply.m_systemList;
        m_gatewayAddress = address;
        WriteGatewaySettings(m_gatewayAddress, m_systemList);
    }
    m_connected = genuine;
    if (genuine) {
        m_pollRequested = true;
        m_sendEvent.Set();
    }
    return genuine;
}
