#include "view/PlanView.h"

#include "model/HouseModel.h"
#include "model/SendAgain.h"
#include "project/ProjectDocument.h"
#include "res/ResourceIds.h"

#include "view/CommandSet.h"
#include "view/DesignerCommands.h"
#include "view/DesignerKeys.h"
#include "view/DimmerControls.h"
#include "view/DragGuard.h"
#include "view/HitTest.h"
#include "view/PictureCache.h"
#include "view/PlanAnnouncer.h"
#include "view/PlanBackgrounds.h"
#include "view/PlanDrag.h"
#include "view/PlanLayer.h"
#include "view/TapHoldRecognizer.h"

#include <QResizeEvent>
#include <QTimer>

namespace {

// Steps of a window's edge dragged come closer together than this.
constexpr int kResizeStepGapMs = 200;
// The plan is composed at its new size once the steps paused this long.
constexpr int kResizeSettleMs = 120;

} // namespace

#include <algorithm>

CPlanView::CPlanView(CHouseModel& model, CProjectDocument& document, QWidget* parent, CCommandSet* commands)
    : QWidget(parent), m_model(model),
      m_ownCommands(commands ? nullptr : std::make_unique<CCommandSet>(model, document.History())),
      m_commands(commands ? commands : m_ownCommands.get()),
      m_dimmerControls(std::make_unique<CDimmerControls>(
          model, *this, [this] { RequestRedraw(); }, [this] { return Transform(); })),
      m_designer(std::make_unique<CDesignerCommands>(model, document, *this, [this] { ProjectChanged(); })),
      m_backgrounds(std::make_unique<CPlanBackgrounds>(model, [this] { RedrawChanged(); }))
{
    // Every repaint covers every pixel of the plan, so nothing is erased first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_resizeSettle = new QTimer(this);
    m_resizeSettle->setSingleShot(true);
    m_resizeSettle->setInterval(kResizeSettleMs);
    connect(m_resizeSettle, &QTimer::timeout, this, [this] {
        m_liveResize = false;
        update();
    });
    m_designerKeys = new CDesignerKeys(model, *m_designer, *this);
    m_drag = std::make_unique<CPlanDrag>(*m_designer);
    m_dragGuard = std::make_unique<CDragGuard>([this] { EndDrag(); }, [this] { CancelDrag(); });
    m_announcer = std::make_unique<CPlanAnnouncer>(
        *this, [this] { return HasKeyboard(); },
        [this] { return HasKeyboard() ? FocusedActor() : std::shared_ptr<CActor>(); });
    // The keyboard walks the actors in run mode.
    setFocusPolicy(Qt::StrongFocus);
    BindCommands();
}

CPlanView::~CPlanView() = default;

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
    m_commands->Bind(CommandOwner::Plan, ID_SYNC_ROOM, [this] { SyncShownRoom(); });
    // The send menu's choices act on the actor the hold selected; their order is SendChoices'.
    m_commands->Bind(CommandOwner::Plan, ID_SEND_ON, [this] { SendSelected(0); });
    m_commands->Bind(CommandOwner::Plan, ID_SEND_OFF, [this] { SendSelected(1); });
    m_commands->Bind(CommandOwner::Plan, ID_SEND_LEVEL, [this] { SendSelected(2); });
    // The room menu opens from its corner by keyboard too, and the arrow keys and Enter work
    // it as any menu.
    m_commands->Bind(CommandOwner::Plan, ID_ROOM_MENU_KEY,
                     [this] { RunRoomMenu(QPoint(width() - kRoomMenuCorner, kRoomMenuCorner)); });
    m_commands->Bind(CommandOwner::Plan, ID_SELECT_NEXT, [this] { MoveFocus(+1); });
    m_commands->Bind(CommandOwner::Plan, ID_SELECT_PREVIOUS, [this] { MoveFocus(-1); });
    m_commands->Bind(CommandOwner::Plan, ID_CONTEXT_MENU_KEY, [this] { OpenKeyboardMenu(); });
    m_commands->Bind(CommandOwner::Plan, ID_PROPERTIES_KEY, [this] {
        m_designerKeys->EndBurst();
        m_commands->Dispatch(ID_OBJ_PROPERTIES);
    });
    // Whatever command runs, a drag under way has ended first.
    m_commands->SetBeforeRun([this] { EndDrag(); });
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
    // Whatever changed the project past the guard (no key, no press) found the actor where
    // the drag had put it; the drag goes on from there only if its actor is still shown.
    if (const std::shared_ptr<CActor> dragged = m_drag->Actor()) {
        const std::vector<std::shared_ptr<CActor>> shown = ReadingOrder();
        if (dragged->m_deleted.load() || std::find(shown.begin(), shown.end(), dragged) == shown.end())
            CancelDrag();
    }
    m_dimmerControls->DropStrays();
    // A load or a new frame may have moved the plan on screen.
    PlanGeometryChanged();
    Announce();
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
    // Only a window on screen is dragged; a plan sized before it shows, or painted offscreen,
    // is composed at once.
    if (isVisible() && event->size() != event->oldSize()) {
        if (m_sinceResize.isValid() && m_sinceResize.elapsed() < kResizeStepGapMs) {
            m_liveResize = true;
            m_resizeSettle->start();
        }
        m_sinceResize.start();
    }
    PlanGeometryChanged();
}

void CPlanView::PlanGeometryChanged()
{
    m_dimmerControls->PlaceAllDimmerControls();
    update();
}

void CPlanView::Announce()
{
    m_announcer->Update(m_model.CurrentRoom(), ReadingOrder());
}
