// What a screen reader reads of every dialog: a title that says what the window is, and a
// name for every control the keyboard reaches.

#include "dialogs/AboutDlg.h"
#include "dialogs/ConnectDlg.h"
#include "dialogs/ObjectPropertiesDlg.h"
#include "dialogs/PanelDlg.h"
#include "dialogs/PictureDlg.h"
#include "dialogs/PlanFrameDlg.h"
#include "dialogs/RoomPropertiesDlg.h"
#include "dialogs/SettingsDlg.h"
#include "model/HouseModel.h"

#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QDialog>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

struct CDialogCase
{
    const char* name;
    std::function<std::unique_ptr<QDialog>(CHouseModel&)> make;
};

class DialogNames : public ::testing::TestWithParam<CDialogCase>
{
};

TEST_P(DialogNames, TheWindowIsTitledByWhatItIsAndEveryControlHasAName)
{
    CHouseModel model;
    const std::unique_ptr<QDialog> dialog = GetParam().make(model);
    dialog->show();
    const QString title = dialog->windowTitle();
    EXPECT_FALSE(title.isEmpty());
    EXPECT_NE(title, QStringLiteral("Dialog"));
    for (QWidget* control : dialog->findChildren<QWidget*>()) {
        // The field inside a spin box or combo box is read as part of it.
        const bool inner = qobject_cast<QAbstractSpinBox*>(control->parentWidget()) ||
                           qobject_cast<QComboBox*>(control->parentWidget());
        if (inner || control->focusPolicy() == Qt::NoFocus || !control->isVisibleTo(dialog.get()) ||
            !control->isEnabled())
            continue;
        QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(control);
        ASSERT_NE(heard, nullptr);
        EXPECT_FALSE(heard->text(QAccessible::Name).isEmpty())
            << title.toStdString() << ": a " << control->metaObject()->className() << " without a name";
        EXPECT_FALSE(heard->text(QAccessible::Name).contains(QStringLiteral("Tree1")));
    }
}

template <typename T> CDialogCase Case(const char* name)
{
    return {name, [](CHouseModel&) { return std::unique_ptr<QDialog>(new T); }};
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, DialogNames,
    ::testing::Values(Case<CAboutDlg>("About"),
                      CDialogCase{"Connect",
                                  [](CHouseModel& model) {
                                      return std::unique_ptr<QDialog>(new CConnectDlg(model));
                                  }},
                      Case<CObjectPropertiesDlg>("ObjectProperties"), Case<CPanelDlg>("Panel"),
                      Case<CPictureDlg>("Pictures"), Case<CPlanFrameDlg>("PlanFrame"),
                      Case<CRoomPropertiesDlg>("RoomProperties"), Case<CSettingsDlg>("Settings")),
    [](const ::testing::TestParamInfo<CDialogCase>& info) { return std::string(info.param.name); });

} // namespace
