#include "view/DesignerKeys.h"

#include "model/HouseModel.h"
#include "res/ResourceIds.h"
#include "view/DesignerCommands.h"

#include <QAction>
#include <QWidget>

namespace {
constexpr int kNudgeStep = 1;
constexpr int kShiftNudgeStep = 10;
} // namespace

CDesignerKeys::CDesignerKeys(CHouseModel& model, CDesignerCommands& designer, QWidget& view)
    : QObject(&view), m_model(model), m_designer(designer), m_view(view)
{
    const auto add = [this](QKeySequence key, auto handler) {
        auto* action = new QAction(&m_view);
        action->setShortcut(key);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, handler);
        m_view.addAction(action);
        m_actions.push_back(action);
    };
    struct CArrow
    {
        Qt::Key key;
        int dx;
        int dy;
    };
    for (const CArrow arrow : {CArrow{Qt::Key_Left, -1, 0}, CArrow{Qt::Key_Right, 1, 0},
                               CArrow{Qt::Key_Up, 0, -1}, CArrow{Qt::Key_Down, 0, 1}}) {
        add(QKeySequence(arrow.key), [this, arrow] { Nudge(arrow.dx * kNudgeStep, arrow.dy * kNudgeStep); });
        add(QKeySequence(Qt::SHIFT | arrow.key),
            [this, arrow] { Nudge(arrow.dx * kShiftNudgeStep, arrow.dy * kShiftNudgeStep); });
    }
    add(QKeySequence(Qt::Key_Delete), [this] {
        m_designer.DeleteSelectedActor();
        EndBurst();
    });
    add(QKeySequence(Qt::Key_Escape), [this] {
        m_designer.Select(nullptr);
        EndBurst();
        m_view.update();
    });
    Update();
}

void CDesignerKeys::Update()
{
    for (QAction* action : m_actions)
        action->setEnabled(m_model.IsEditMode());
}

void CDesignerKeys::Nudge(int dx, int dy)
{
    m_designer.MoveActorBy(m_designer.SelectedOnCurrentRoom(), dx, dy, m_burst);
    m_view.update();
}
