// Placeholder: touch input is built with the plan view work.
#include "view/PlanView.h"

#include <QMouseEvent>

void CPlanView::mousePressEvent(QMouseEvent*) {}
void CPlanView::mouseMoveEvent(QMouseEvent*) {}
void CPlanView::mouseReleaseEvent(QMouseEvent*) {}
void CPlanView::mouseDoubleClickEvent(QMouseEvent*) {}
void CPlanView::ShowDimmerControls(CActor&) {}
void CPlanView::HideDimmerControls(CActor&) {}
