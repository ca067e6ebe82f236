/*
 * Treats the object properties dialog as a mapping between its public members and its fields. A
 * test sets the frame bytes, system list, address or name, shows the dialog, edits the controls
 * and presses a button, then reads the members again: OK writes them, cancel leaves them as they
 * came. Systems are numbered from 1 by their place in the list, so the box's index plus one is
 * what the frame stores, and no selection stores 0. The list parser and the 16-bit number reading
 * behind this are also tested on their own.
 */
#include "dialogs/ObjectPropertiesDlg.h"
#include "dialogs/ControlId.h"
#include "dialogs/DialogControls.h"
#include "dialogs/SystemList.h"
#include "res/ResourceIds.h"
#include "tests/dialogs/TemplateChecks.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QLineEdit* Edit(const QDialog& dialog, int id)
{
    return FindControl<QLineEdit>(dialog, id);
}

QComboBox* Systems(const QDialog& dialog)
{
    return FindControl<QComboBox>(dialog, IDC_OBJ_SYSTEM);
}

void Press(const QDialog& dialog, int id)
{
    FindControl<QPushButton>(dialog, id)->click();
}

// Turns the box's items into a list in display order, so one comparison covers names, count and
// order.
QStringList Entries(const QComboBox& box)
{
    QStringList entries;
    for (int i = 0; i < box.count(); ++i)
        entries << box.itemText(i);
    return entries;
}

using ObjectPropertiesDialog = ::testing::Test;

} // namespace

TEST(SystemList, NamesEndAtEverySlashAndNowhereElse)
{
    struct Case
    {
        const char* name;
        QString list;
        QStringList names;
    };
    // There are as many names as slashes: "FS20//IT/" has three and gives three names, the middle
    // one empty, while "FS20/FS10" has one and gives only FS20.
    const Case cases[] = {
        {"two names each with a slash",
         QStringLiteral("FS20/FS10/"),
         {QStringLiteral("FS20"), QStringLiteral("FS10")}},
        {"no final slash drops the last", QStringLiteral("FS20/FS10"), {QStringLiteral("FS20")}},
        {"two slashes give an empty entry",
         QStringLiteral("FS20//IT/"),
         {QStringLiteral("FS20"), QString(), QStringLiteral("IT")}},
        {"no slash at all gives nothing", QStringLiteral("FS20"), {}},
        {"empty list gives nothing", QString(), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseSystemList(c.list), c.names) << c.name;
}

TEST(SystemList, AnEmptyListOffersTheElevenBuiltInSystems)
{
    // The order matters as much as the names, because a system's number is its place here: FS20
    // stands second and is system 2.
    const QStringList expected = {"FS10", "FS20",  "RS200", "AB400", "AB601", "IT",
                                  "REV",  "BS-QU", "MARMI", "OA-FM", "KO-FC"};
    EXPECT_EQ(SystemNames(QString()), expected);
    // A list that yields a name replaces the built-in one completely; the two are not merged.
    EXPECT_EQ(SystemNames(QStringLiteral("X/")), QStringList{QStringLiteral("X")});
}

TEST(DialogNumbers, FieldsKeepTheLow16BitsOfWhatTheyRead)
{
    struct Case
    {
        const char* name;
        QString text;
        uint16_t value;
    };
    // The value kept is the number modulo 65536: 70000 - 65536 = 4464, and -1 becomes 65535.
    // Reading stops at the first character that is no digit, so "12abc" gives 12 and "abc" gives
    // 0. A number too long for any integer type still keeps its exact low bits: 10^20 gives 0 and
    // 10^20 + 1 gives 1.
    const Case cases[] = {
        {"plain", QStringLiteral("1234"), 1234},
        {"largest", QStringLiteral("65535"), 65535},
        {"wraps past 16 bits", QStringLiteral("70000"), 4464},
        {"exactly 2^16", QStringLiteral("65536"), 0},
        {"empty", QString(), 0},
        {"no number", QStringLiteral("abc"), 0},
        {"stops at a letter", QStringLiteral("12abc"), 12},
        {"minus one", QStringLiteral("-1"), 65535},
        {"far too long", QStringLiteral("100000000000000000000"), 0}, // 10^20 is a multiple of 2^16
        {"far too long, odd", QStringLiteral("100000000000000000001"), 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CDialogControls::ReadLow16(c.text), c.value) << c.name;
}

TEST_F(ObjectPropertiesDialog, ANewActorOpensWithFs20SelectedAndEmptyFields)
{
    CObjectPropertiesDlg dialog;
    dialog.show();
    // The list must be right before the selection means anything, so a difference ends the test
    // here.
    ASSERT_EQ(Entries(*Systems(dialog)), BuiltInSystemNames());
    EXPECT_EQ(Systems(dialog)->currentText(), QStringLiteral("FS20"));
    EXPECT_EQ(Edit(dialog, IDC_OBJ_HOUSECODE)->text(), QStringLiteral("0"));
    EXPECT_EQ(Edit(dialog, IDC_OBJ_HOUSECODE2)->text(), QStringLiteral("0"));
    EXPECT_EQ(Edit(dialog, IDC_OBJ_ADDRESS)->text(), QStringLiteral("0"));
    EXPECT_TRUE(Edit(dialog, IDC_OBJ_NAME)->text().isEmpty());
    EXPECT_TRUE(Edit(dialog, IDC_OBJ_IP)->text().isEmpty());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Objekt Eigenschaften"));

    Press(dialog, IDOK);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The braces set every byte to zero. FS20 is the second entry, so the system field holds 2 in
    // its first, low byte and 0 in its second.
    std::array<uint8_t, kFrameSize> expected{};
    expected[kFrameSystem] = 2;
    EXPECT_EQ(dialog.m_frame, expected);
}

TEST_F(ObjectPropertiesDialog, OkWritesTheFourFieldsAndCarriesEveryOtherByteThrough)
{
    CObjectPropertiesDlg dialog;
    dialog.m_systemList = QStringLiteral("FS20/FS10/RS200/");
    // Gives each byte its own value, from 0xA0 to 0xB1, so a byte that is cleared, overwritten or
    // moved shows up below.
    for (int i = 0; i < kFrameSize; ++i)
        dialog.m_frame[i] = uint8_t(0xA0 + i);
    // Set after the pattern, which would otherwise overwrite the fields. System 3 is the third
    // name in the list, RS200.
    dialog.SetFrameField(kFrameSystem, 3);
    dialog.SetFrameField(kFrameHouseCode, 11);
    dialog.SetFrameField(kFrameHouseCode2, 12);
    dialog.SetFrameField(kFrameAddress, 13);
    dialog.m_ip = QStringLiteral("127.0.0.1");
    dialog.m_name = QStringLiteral("Licht");
    dialog.m_kind = ActorKind::Dimmer;
    // Taken after the fields are set and before the dialog is shown, so it holds exactly what the
    // dialog was given.
    const auto before = dialog.m_frame;

    dialog.show();
    EXPECT_EQ(Systems(dialog)->currentText(), QStringLiteral("RS200"));
    EXPECT_EQ(Edit(dialog, IDC_OBJ_HOUSECODE)->text(), QStringLiteral("11"));
    EXPECT_EQ(Edit(dialog, IDC_OBJ_HOUSECODE2)->text(), QStringLiteral("12"));
    EXPECT_EQ(Edit(dialog, IDC_OBJ_ADDRESS)->text(), QStringLiteral("13"));
    EXPECT_EQ(Edit(dialog, IDC_OBJ_IP)->text(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(Edit(dialog, IDC_OBJ_NAME)->text(), QStringLiteral("Licht"));

    // Index 0 is FS20, the first name in this list, and is stored as 1.
    Systems(dialog)->setCurrentIndex(0);
    Edit(dialog, IDC_OBJ_HOUSECODE)->setText(QStringLiteral("1"));
    // An emptied field is not an error; it is read as 0.
    Edit(dialog, IDC_OBJ_HOUSECODE2)->clear();
    Edit(dialog, IDC_OBJ_ADDRESS)->setText(QStringLiteral("70000"));
    Edit(dialog, IDC_OBJ_IP)->setText(QStringLiteral("127.0.0.2"));
    Edit(dialog, IDC_OBJ_NAME)->setText(QStringLiteral("Lampe"));
    Press(dialog, IDOK);

    EXPECT_EQ(dialog.FrameField(kFrameSystem), 1);
    EXPECT_EQ(dialog.FrameField(kFrameHouseCode), 1);
    EXPECT_EQ(dialog.FrameField(kFrameHouseCode2), 0);
    EXPECT_EQ(dialog.FrameField(kFrameAddress), 4464);
    // The four fields take two bytes each, from byte 4 to byte 11. These ten are the rest of the
    // 18 and must come through unchanged.
    for (int i : {0, 1, 2, 3, 12, 13, 14, 15, 16, 17})
        EXPECT_EQ(dialog.m_frame[i], before[i]) << "byte " << i;
    EXPECT_EQ(dialog.m_ip, QStringLiteral("127.0.0.2"));
    EXPECT_EQ(dialog.m_name, QStringLiteral("Lampe"));
    EXPECT_EQ(dialog.m_kind, ActorKind::Dimmer);
}

TEST_F(ObjectPropertiesDialog, ASystemOutsideTheListSelectsNothingAndOkStoresZero)
{
    struct Case
    {
        const char* name;
        QString list;
        uint16_t system;
    };
    // Each number lies just outside its list: the built-in list ends at 11, the reported one at 2,
    // and 0 is below the first place.
    const Case cases[] = {
        {"system 0", QString(), 0},
        {"one past the built-in list", QString(), 12},
        {"one past a reported list", QStringLiteral("FS20/FS10/"), 3},
    };
    for (const Case& c : cases) {
        CObjectPropertiesDlg dialog;
        dialog.m_systemList = c.list;
        dialog.SetFrameField(kFrameSystem, c.system);
        dialog.show();
        // -1 is the box's index for no selection. Adding one gives the 0 expected after OK, so a
        // system of 12 does not survive even if nothing is edited.
        EXPECT_EQ(Systems(dialog)->currentIndex(), -1) << c.name;
        Press(dialog, IDOK);
        EXPECT_EQ(dialog.FrameField(kFrameSystem), 0) << c.name;
    }
}

TEST_F(ObjectPropertiesDialog, CancelLeavesEveryMemberAsItCame)
{
    CObjectPropertiesDlg dialog;
    // Another pattern of distinct bytes; the largest, 17 * 7 = 119, still fits into one.
    for (int i = 0; i < kFrameSize; ++i)
        dialog.m_frame[i] = uint8_t(i * 7);
    dialog.m_ip = QStringLiteral("127.0.0.1");
    dialog.m_name = QStringLiteral("Licht");
    const auto frame = dialog.m_frame;
    dialog.show();
    // Changes a number, a text and the selection, so that a control writing to its member before
    // OK would be noticed.
    Edit(dialog, IDC_OBJ_ADDRESS)->setText(QStringLiteral("99"));
    Edit(dialog, IDC_OBJ_NAME)->setText(QStringLiteral("anders"));
    Systems(dialog)->setCurrentIndex(5);
    Press(dialog, IDCANCEL);

    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(dialog.m_frame, frame);
    EXPECT_EQ(dialog.m_ip, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(dialog.m_name, QStringLiteral("Licht"));
}

TEST_F(ObjectPropertiesDialog, NumberFieldsTakeOnlyDigits)
{
    CObjectPropertiesDlg dialog;
    dialog.show();
    for (int id : {IDC_OBJ_HOUSECODE, IDC_OBJ_HOUSECODE2, IDC_OBJ_ADDRESS}) {
        QLineEdit* edit = Edit(dialog, id);
        edit->clear();
        // Typed key by key, because setText() is not held back by a validator. The letter, the
        // minus and the space are dropped, which leaves 123.
        QTest::keyClicks(edit, QStringLiteral("1a-2 3"));
        EXPECT_EQ(edit->text(), QStringLiteral("123")) << id;
    }
    // The counterpart: the name field is free text and must accept the same kinds of characters.
    QTest::keyClicks(Edit(dialog, IDC_OBJ_NAME), QStringLiteral("a-1"));
    EXPECT_EQ(Edit(dialog, IDC_OBJ_NAME)->text(), QStringLiteral("a-1"));
}

TEST_F(ObjectPropertiesDialog, ControlsStandInTheirTemplateCells)
{
    CObjectPropertiesDlg dialog;
    dialog.show();
    // Each row gives a control's id, then its x, y, width and height.
    ExpectTemplateLayout(dialog, 186, 158,
                         {
                             {IDC_OBJ_NAME, 58, 7, 63, 14},
                             {IDC_OBJ_HOUSECODE, 13, 50, 28, 14},
                             {IDC_OBJ_HOUSECODE2, 50, 50, 28, 14},
                             {IDC_OBJ_ADDRESS, 85, 50, 40, 14},
                             {IDC_OBJ_IP, 58, 83, 67, 14},
                             {IDOK, 7, 137, 50, 14},
                             {IDCANCEL, 78, 137, 50, 14},
                             {IDC_OBJ_SYSTEM, 58, 25, 48, 14},
                         });
    EXPECT_EQ(FindControl<QPushButton>(dialog, IDOK)->text(), QStringLiteral("OK"));
    EXPECT_EQ(FindControl<QPushButton>(dialog, IDCANCEL)->text(), QStringLiteral("Abbruch"));
}

TEST(ObjectPropertiesLayout, TheOneAndTwoSitOnTheTextLineOfTheirHouseCodeFields)
{
    CObjectPropertiesDlg dialog;
    dialog.show();
    const std::pair<const char*, int> labels[] = {{"1", IDC_OBJ_HOUSECODE}, {"2", IDC_OBJ_HOUSECODE2}};
    for (const auto& [text, field] : labels) {
        const QLabel* label = nullptr;
        for (const QLabel* candidate : dialog.findChildren<QLabel*>()) {
            // The captions are found by their text; if none matches, the pointer stays null and
            // the check below ends the test.
            if (candidate->text() == QLatin1String(text))
                label = candidate;
        }
        ASSERT_NE(label, nullptr) << text;
        const QRect edit = FindControl<QLineEdit>(dialog, field)->geometry();
        const QRect drawn = label->contentsRect();
        // Compares where the text is drawn, not where the label's frame lies: the text's size is
        // placed in the contents rectangle by the label's alignment, and adding y() turns the
        // centre into the dialog's coordinates, the ones geometry() uses for the field.
        const int textCentre =
            label->y() +
            QStyle::alignedRect(Qt::LeftToRight, label->alignment(), label->sizeHint(), drawn).center().y();
        // One pixel is allowed, because the centre of an even height is rounded to a whole pixel.
        EXPECT_LE(std::abs(textCentre - edit.center().y()), 1) << text;
    }
}
