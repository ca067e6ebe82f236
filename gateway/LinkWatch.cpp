#include "gateway/LinkWatch.h"

#include "gateway/Exchange.h"
#include "model/HouseModel.h"

CLinkWatch::CLinkWatch(CHouseModel& model, std::function<void()> redraw,
                       std::function<void(LinkEvent)> report)
    : m_model(model), m_redraw(std::move(redraw)), m_report(std::move(report))
{
}

bool CLinkWatch::Note(const CExchangeReport& report)
{
    if (report.m_ownDatagrams > 0 && !m_ownFramesTold) {
        m_ownFramesTold = true;
        if (m_report)
            m_report(LinkEvent::OwnFrames);
    }
    if (!report.m_sent || report.m_yielded || !m_model.m_connected.load())
        return false;
    if (report.m_gateway.s_addr != m_model.m_provenGateway.load())
        return false;
    if (report.m_replied) {
        m_silentInRow = 0;
        return false;
    }
    if (++m_silentInRow < kSilentExchangesForLoss)
        return false;
    LoseLink();
    return true;
}

void CLinkWatch::LoseLink()
{
    m_silentInRow = 0;
    m_model.m_connected = false;
    // Nothing answers any more: every mark goes back to what it shows before a first answer,
    // at once rather than one actor per timeout.
    for (const std::shared_ptr<CActor>& actor : m_model.ActorsWithAddress()) {
        for (ActorState answered : {ActorState::Reachable, ActorState::Confirmed}) {
            ActorState expected = answered;
            if (actor->m_state.compare_exchange_strong(expected, ActorState::Initial))
                break;
        }
    }
    if (m_redraw)
        m_redraw();
    if (m_report)
        m_report(LinkEvent::Lost);
}
