#pragma once

#include <QString>
#include <QWidget>

// Dialog controls carry their resource number twice: as the property "controlId" and as the
// object name "ctl<id>", so code and tests find a control the way the platform's GetDlgItem
// did, by number.
inline void SetControlId(QWidget& control, int id)
{
    control.setProperty("controlId", id);
    control.setObjectName(QStringLiteral("ctl%1").arg(id));
}

// The control with resource number id among dialog's children, or null.
template <typename T = QWidget> T* FindControl(const QWidget& dialog, int id)
{
    return dialog.findChild<T*>(QStringLiteral("ctl%1").arg(id));
}
