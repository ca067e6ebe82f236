/*
 * Draws the dashed frame around the actor that SelectedOnCurrentRoom returns, and nothing when
 * there is none or edit mode is off.
 */
#include "model/HouseModel.h"
#include "view/DesignerCommands.h"
#include "view/HitTest.h"
#include "view/PlanTransform.h"

#include <QPainter>
#include <QPen>

namespace {
// A dashed frame one pixel outside the actor's box, so the picture stays fully visible.
constexpr int kFrameMargin = 1;
const QColor kFrameColour(0, 0, 255);
} // namespace

void CDesignerCommands::DrawSelection(QPainter& painter, const CPlanTransform& transform) const
{
    const std::shared_ptr<CActor> actor = SelectedOnCurrentRoom();
    if (!actor || !m_model.IsEditMode())
        return;
    // Mapped to view coordinates before the margin is added, so the margin and the pen keep their
    // width whatever the plan's scale.
    const QRect box = transform.ToView(QRect(QPoint(actor->m_x, actor->m_y), kActorBoxSize));
    painter.save();
    QPen pen(kFrameColour);
    pen.setStyle(Qt::DashLine);
    pen.setWidth(1);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(box.adjusted(-kFrameMargin, -kFrameMargin, kFrameMargin, kFrameMargin));
    painter.restore();
}
