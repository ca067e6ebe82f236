#include "view/DesignerKeys.h"

#include "model/HouseModel.h"
#include "res/ResourceIds.h"
#include "view/DesignerCommands.h"
#include "view/HitTest.h"
#include "view/PlanTransform.h"

#include <QAction>
#include <QPainter>
#include <QWidget>

#include <algorithm>

namespace {

constexpr int kNudgeStep = 1;
constexpr int kShiftNudgeStep = 10;
// The cross moves in steps a finger's worth apart, or by a whole actor with Shift.
constexpr int kCursorStep = 8;
constexpr int kShiftCursorStep = 32;
// Half the length of the cross's arms, in view pixels.
constexpr int kCursorArm = 6;

struct CArrow
{
    Qt::Key key;
    int dx;
    int dy;
};
constexpr CArrow kArrows[] = {
    {Qt::Key_Left, -1, 0}, {Qt::Key_Right, 1, 0}, {Qt::Key_Up, 0, -1}, {Qt::Key_Down, 0, 1}};

} // namespace

CDesignerKeys::CDesignerKeys(CHouseModel& model, CDesignerCommands& designer, QWidget& view)
    : QObject(&view), m_model(model), m_designer(designer), m_view(view)
{
    const auto add = [this](QList<QKeySequence> keys, auto handler) {
        auto* action = new QAction(&m_view);
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, handler);
        m_view.addAction(action);
        m_actions.push_back(action);
    };
    for (const CArrow arrow : kArrows) {
        add({QKeySequence(arrow.key)}, [this, arrow] { Arrow(arrow.dx, arrow.dy, false); });
        add({QKeySequence(Qt::SHIFT | arrow.key)}, [this, arrow] { Arrow(arrow.dx, arrow.dy, true); });
    }
    add({QKeySequence(Qt::Key_Delete)}, [this] {
        m_designer.DeleteSelectedActor();
        EndBurst();
    });
    add({QKeySequence(Qt::Key_Escape)}, [this] {
        m_designer.Select(nullptr);
        EndBurst();
        m_view.update();
    });
    Update();
}

void CDesignerKeys::Update()
{
    // A disabled action does not take its key, so outside edit mode the keys stay free for other
    // use.
    for (QAction* action : m_actions)
        action->setEnabled(m_model.IsEditMode());
}

void CDesignerKeys::ShowCursor(bool shown)
{
    if (shown == m_cursorShown)
        return;
    m_cursorShown = shown;
    m_view.update();
}

void CDesignerKeys::Arrow(int dx, int dy, bool large)
{
    if (const std::shared_ptr<CActor> actor = m_designer.SelectedOnCurrentRoom()) {
        const int step = large ? kShiftNudgeStep : kNudgeStep;
        m_designer.MoveActorBy(actor, dx * step, dy * step, m_burst);
    } else {
        const int step = large ? kShiftCursorStep : kCursorStep;
        MoveCursor(dx * step, dy * step);
    }
    m_view.update();
}

void CDesignerKeys::MoveCursor(int dx, int dy)
{
    const QSize plan = m_model.m_planSize;
    // The first key shows the cross where it stood (at first the plan's middle); the next move
    // it, so that an actor inserted there lies wholly on the plan.
    if (m_cursorShown)
        m_cursor += QPoint(dx, dy);
    else if (!m_cursorPlaced)
        m_cursor = QPoint(plan.width() / 2, plan.height() / 2);
    m_cursorPlaced = true;
    m_cursor.setX(std::clamp(m_cursor.x(), 0, std::max(0, plan.width() - kActorBoxSize.width())));
    m_cursor.setY(std::clamp(m_cursor.y(), 0, std::max(0, plan.height() - kActorBoxSize.height())));
    m_cursorShown = true;
}

void CDesignerKeys::DrawCursor(QPainter& painter, const CPlanTransform& transform) const
{
    if (!m_cursorShown || !m_model.IsEditMode() || m_designer.SelectedOnCurrentRoom())
        return;
    // A cross at the point and the box an inserted actor would fill, dark over light so that
    // it shows on any background.
    const QPoint centre = transform.ToView(m_cursor);
    const QRect box = transform.ToView(QRect(m_cursor, kActorBoxSize));
    painter.save();
    painter.setBrush(Qt::NoBrush);
    for (const auto& [colour, width] : {std::pair{QColor(Qt::white), 3}, std::pair{QColor(Qt::black), 1}}) {
        painter.setPen(QPen(colour, width));
        painter.drawLine(centre - QPoint(kCursorArm, 0), centre + QPoint(kCursorArm, 0));
        painter.drawLine(centre - QPoint(0, kCursorArm), centre + QPoint(0, kCursorArm));
    }
    QPen dotted(Qt::black, 1, Qt::DotLine);
    painter.setPen(dotted);
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    painter.restore();
}
