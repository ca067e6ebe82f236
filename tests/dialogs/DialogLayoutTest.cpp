/*
 * Builds each dialog through a factory, shows it and measures its controls with the font in use:
 * each must lie inside the dialog, and those with text must be at least as wide as their size
 * hint.
 */
#include "dialogs/AboutDlg.h"
#include "dialogs/ConnectDlg.h"
#include "dialogs/SettingsDlg.h"
#include "model/HouseModel.h"

#include <QAbstractButton>
#include <QLabel>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

struct DialogCase
{
    const char* name;
    // A factory, because the connect dialog needs a model and the others take none; the caller
    // owns the result.
    std::function<std::unique_ptr<QDialog>(CHouseModel&)> make;
};

// GoogleTest finds this by argument lookup and prints the name in place of the raw bytes.
void PrintTo(const DialogCase& row, std::ostream* out)
{
    *out << row.name;
}

class DialogLayoutTest : public ::testing::TestWithParam<DialogCase>
{
};

// The templates were sized for the handheld's font; with this platform's font no text may be
// cut off or stick out of its dialog.
TEST_P(DialogLayoutTest, EveryTextFitsItsControlInsideTheDialog)
{
    CHouseModel model;
    std::unique_ptr<QDialog> dialog = GetParam().make(model);
    dialog->show();
    const QRect inside = dialog->rect();
    for (QWidget* control : dialog->findChildren<QWidget*>()) {
        const auto* label = qobject_cast<QLabel*>(control);
        // A label that carries a pixmap has no text to cut off, so only its position is checked.
        const bool hasText = (label && label->pixmap().isNull()) || qobject_cast<QAbstractButton*>(control);
        EXPECT_TRUE(inside.contains(control->geometry())) << control->objectName().toStdString();
        if (hasText) {
            EXPECT_GE(control->width(), control->sizeHint().width())
                << (label ? label->text() : qobject_cast<QAbstractButton*>(control)->text()).toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, DialogLayoutTest,
    ::testing::Values(
        DialogCase{"Connect",
                   [](CHouseModel& model) { return std::unique_ptr<QDialog>(new CConnectDlg(model)); }},
        DialogCase{"Settings", [](CHouseModel&) { return std::unique_ptr<QDialog>(new CSettingsDlg); }},
        DialogCase{"About", [](CHouseModel&) { return std::unique_ptr<QDialog>(new CAboutDlg); }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
