// Placeholder: painting is built with the plan view work.
#include "view/PlanView.h"

#include <QPainter>

void CPlanView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
}
