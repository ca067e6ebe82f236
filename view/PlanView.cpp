#include "view/PlanView.h"

#include "gateway/SendWorker.h"
#include "model/HouseModel.h"

#include <tinyxml.h>

CPlanView::CPlanView(QWidget* parent) : QWidget(parent)
{
    // Every repaint draws the whole plan from the back buffer, so nothing is erased first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    CHouseModel::Instance().m_connected = false;
    StartupLoad();
    m_worker = std::make_unique<CSendWorker>(CHouseModel::Instance(), [this] { RequestRedraw(); });
    m_worker->Start();
}

CPlanView::~CPlanView()
{
    // The worker calls back into the view, so it ends before the view does.
    m_worker->Stop();
}

bool CPlanView::OnCommand(int id)
{
    return OnFileCommand(id) || OnDesignerCommand(id);
}

void CPlanView::RequestRedraw()
{
    QMetaObject::invokeMethod(
        this, [this] { update(); }, Qt::QueuedConnection);
}
