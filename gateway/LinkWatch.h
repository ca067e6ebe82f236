#pragma once

#include <functional>

class CHouseModel;
struct CExchangeReport;

// What the worker tells its owner about the link, on the worker's own thread.
enum class LinkEvent
{
    // The proven gateway left several exchanges in a row unanswered: the program is back in
    // demo mode, every mark says so, and the owner should retry the handshake.
    Lost,
    // Frames came back to the program itself: actors name an address of this machine while the
    // program holds the port they are sent to. Told once per run.
    OwnFrames,
};

// Watches the outcome of every exchange the worker runs. Silence from the gateway the last
// handshake proved, kSilentExchangesForLoss exchanges in a row, counts as a lost link; silence
// from another address (an actor naming a gateway that is not there) says nothing about it.
class CLinkWatch
{
public:
    static constexpr int kSilentExchangesForLoss = 3;

    CLinkWatch(CHouseModel& model, std::function<void()> redraw, std::function<void(LinkEvent)> report);

    // Notes one exchange; true when it lost the link.
    bool Note(const CExchangeReport& report);

private:
    void LoseLink();

    CHouseModel& m_model;
    std::function<void()> m_redraw;
    std::function<void(LinkEvent)> m_report;
    int m_silentInRow = 0;
    bool m_ownFramesTold = false;
};
