// Placeholder: the designer's commands are built with the designer work.
#include "view/PlanView.h"

bool CPlanView::OnDesignerCommand(int)
{
    return false;
}

void CPlanView::OpenContextMenu(const QPoint&) {}
