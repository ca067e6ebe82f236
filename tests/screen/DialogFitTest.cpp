// The dialogs open on the handheld's 240 × 320 screen as on the panel's: never wider than the
// screen, every text readable in the room it was given.
#include "tests/app/AppTestSupport.h"

#include "dialogs/AboutDlg.h"
#include "dialogs/ConnectDlg.h"
#include "dialogs/ObjectPropertiesDlg.h"
#include "dialogs/PanelDlg.h"
#include "dialogs/RoomPropertiesDlg.h"
#include "dialogs/SettingsDlg.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>

#include <functional>
#include <memory>

namespace {

QScreen* ScreenOfSize(const QSize& size)
{
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen->geometry().size() == size)
            return screen;
    }
    return nullptr;
}

// Every label's text fits its place, on one line unless it breaks, and every control lies
// within the dialog.
void ExpectReadable(const QDialog& dialog)
{
    const QRect inside(QPoint(0, 0), dialog.size());
    for (const QWidget* control : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        EXPECT_TRUE(inside.contains(control->geometry())) << control->metaObject()->className();
        const auto* label = qobject_cast<const QLabel*>(control);
        if (!label || label->text().isEmpty())
            continue;
        if (label->wordWrap())
            EXPECT_LE(label->heightForWidth(label->width()), label->height()) << label->text().toStdString();
        else
            EXPECT_LE(label->sizeHint().width(), label->width()) << label->text().toStdString();
    }
}

struct DialogCase
{
    const char* name;
    std::function<std::unique_ptr<QDialog>(CHouseModel&, QWidget*)> make;
};

void PrintTo(const DialogCase& row, std::ostream* out)
{
    *out << row.name;
}

class DialogFitTest : public AppTest, public ::testing::WithParamInterface<DialogCase>
{
};

TEST_P(DialogFitTest, StaysWithinTheHandheldsScreenWithEveryTextReadable)
{
    QScreen* handheld = ScreenOfSize({240, 320});
    QScreen* panel = ScreenOfSize({800, 480});
    ASSERT_NE(handheld, nullptr);
    ASSERT_NE(panel, nullptr);

    QWidget owner;
    owner.setScreen(panel);
    const std::unique_ptr<QDialog> wide = GetParam().make(Model(), &owner);
    wide->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(wide.get()));
    ExpectReadable(*wide);

    owner.setScreen(handheld);
    const std::unique_ptr<QDialog> narrow = GetParam().make(Model(), &owner);
    narrow->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(narrow.get()));
    EXPECT_LE(narrow->width(), handheld->availableGeometry().width());
    ExpectReadable(*narrow);
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, DialogFitTest,
    ::testing::Values(
        DialogCase{"Connect", [](CHouseModel& model,
                                 QWidget* owner) { return std::make_unique<CConnectDlg>(model, owner); }},
        DialogCase{"About", [](CHouseModel&, QWidget* owner) { return std::make_unique<CAboutDlg>(owner); }},
        DialogCase{"Settings",
                   [](CHouseModel&, QWidget* owner) { return std::make_unique<CSettingsDlg>(owner); }},
        DialogCase{"RoomProperties",
                   [](CHouseModel&, QWidget* owner) { return std::make_unique<CRoomPropertiesDlg>(owner); }},
        DialogCase{"Panel", [](CHouseModel&, QWidget* owner) { return std::make_unique<CPanelDlg>(owner); }},
        DialogCase{
            "ObjectProperties",
            [](CHouseModel&, QWidget* owner) { return std::make_unique<CObjectPropertiesDlg>(owner); }}),
    [](const ::testing::TestParamInfo<DialogCase>& info) { return std::string(info.param.name); });

} // namespace
