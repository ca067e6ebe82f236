#include "view/PlanView.h"

#include "model/HouseModel.h"
#include "project/ProjectDocument.h"
#include "res/ResourceIds.h"

#include "view/CommandSet.h"
#include "view/DesignerCommands.h"
#include "view/DesignerKeys.h"
#include "view/DimmerControls.h"
#include "view/PictureCache.h"
#include "view/PlanDrag.h"
#include "view/PlanLayer.h"
#include "view/TapHoldRecognizer.h"

CPlanView::CPlanView(CHouseModel& model, CProjectDocument& document, QWidget* parent, CCommandSet* commands)
    : QWidget(parent), m_model(model),
      m_ownCommands(commands ? nullptr : std::make_unique<CCommandSet>(model, document.History())),
      m_commands(commands ? commands : m_ownCommands.get()),
      m_dimmerControls(std::make_unique<CDimmerControls>(
          model, *this, [this] { RequestRedraw(); }, [this] { return Transform(); })),
      m_designer(std::make_unique<CDesignerCommands>(model, document, *this, [this] { ProjectChanged(); }))
{
    // Every repaint covers every pixel of the plan, so nothing is erased first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_designerKeys = new CDesignerKeys(model, *m_designer, *this);
    m_drag = std::make_unique<CPlanDrag>(*m_designer);
    // The keyboard walks the actors in run mode.
    setFocusPolicy(Qt::StrongFocus);
    BindCommands();
}

CPlanView::~CPlanView() = default;

bool CPlanView::IsDragging() const
{
    return m_drag->IsActive();
}

void CPlanView::BindCommands()
{
    m_designer->BindCommands(*m_commands);
    // The room menu's own choices are acted on where it was tracked (RunRoomMenu); these
    // bindings serve the same commands reached by number or by their keys.
    m_commands->BindRoomList(CommandOwner::Plan, ID_VIEW_FIRST, [this](int room) {
        if (room < m_model.RoomCount())
            SwitchToRoom(room);
    });
    m_commands->Bind(CommandOwner::Plan, ID_ADD_ROOM, [this] { AddRoomFromMenu(); });
    m_commands->Bind(CommandOwner::Plan, ID_DELETE_ROOM, [this] { DeleteRoomFromMenu(); });
}

void CPlanView::EditModeChanged()
{
    m_designerKeys->Update();
    update();
}

void CPlanView::RequestRedraw()
{
    QMetaObject::invokeMethod(
        this, [this] { RedrawChanged(); }, Qt::QueuedConnection);
}

void CPlanView::ProjectChanged()
{
    m_dimmerControls->DropStrays();
    // A load or a new frame may have moved the plan on screen.
    PlanGeometryChanged();
}

void CPlanView::SetFitToWindow(bool fit)
{
    m_fitToWindow = fit;
    PlanGeometryChanged();
}

CPlanTransform CPlanView::Transform() const
{
    return CPlanTransform(rect(), m_model.m_planSize, m_fitToWindow);
}

void CPlanView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    PlanGeometryChanged();
}

void CPlanView::PlanGeometryChanged()
{
    m_dimmerControls->PlaceAllDimmerControls();
    update();
}
