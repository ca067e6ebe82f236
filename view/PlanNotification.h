#pragma once

#include <QAccessibleInterface>
#include <QPointer>
#include <QString>

class QWidget;

// A message about the plan for assistive technology: an object of the notification role,
// named by the message, that is shown whenever a new message comes. A screen reader speaks a
// notification as it appears, whatever has the focus. It belongs to the plan but is none of its
// children, so that the plan's children stay its actors.
class CPlanNotification : public QAccessibleInterface
{
public:
    // Made by Create only: QAccessible owns it from then on.
    explicit CPlanNotification(QWidget& plan);

    // Makes a notification of the plan and registers it; Destroy takes it away again.
    static QAccessible::Id Create(QWidget& plan);
    static void Destroy(QAccessible::Id id);
    static CPlanNotification* Find(QAccessible::Id id);

    // Names the notification by message and tells that it appeared.
    void Show(const QString& message);

    bool isValid() const override { return !m_plan.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QString text(QAccessible::Text type) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return QRect(); }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override;

private:
    QPointer<QWidget> m_plan;
    QString m_message;
};
