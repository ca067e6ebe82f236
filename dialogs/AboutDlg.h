#pragma once

#include <QDialog>

// Dialog 100, "Info über QuorvelMobile": the icon, the name and version, the rights notice,
// the maker and two web addresses.
class CAboutDlg : public QDialog
{
    Q_OBJECT

public:
    explicit CAboutDlg(QWidget* parent = nullptr);
};
