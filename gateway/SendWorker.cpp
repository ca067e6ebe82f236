// Placeholder: the worker is built with the gateway link work.
#include "gateway/SendWorker.h"

CSendWorker::CSendWorker(std::function<void()> redraw) : m_redraw(std::move(redraw)) {}
CSendWorker::~CSendWorker()
{
    Stop();
}
void CSendWorker::Start()
{
    m_workerRunning = true;
}
void CSendWorker::Stop()
{
    m_workerRunning = false;
}
