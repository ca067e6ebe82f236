#pragma once

#include <QDialog>
#include <QSize>

class QComboBox;

// "Planrahmen": the size in pixels of the frame the project's plan is drawn for, picked from
// the common panel sizes or the current window's. Works on m_frame; the caller fills it and
// m_windowSize in and, after OK, copies m_frame back.
class CPlanFrameDlg : public QDialog
{
    Q_OBJECT

public:
    explicit CPlanFrameDlg(QWidget* parent = nullptr);

    void accept() override;

    QSize m_frame;
    QSize m_windowSize;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QComboBox* m_sizes;
};

// The sizes the dialog offers besides the window's, smallest panel first.
const QList<QSize>& CommonPlanFrames();
