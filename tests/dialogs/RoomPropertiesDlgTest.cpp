/*
 * Works the room dialog through its real widgets and checks what a user would see: the field
 * texts, the values the getters hand back and the colours in a rendered snapshot. The fixture
 * gives each test a temporary folder with a plain red bitmap, so a red pixel inside the preview
 * area shows that the picture was really drawn. Paths reach the dialog in three ways: set before
 * it opens, entered in the field, or chosen through the search button, whose file prompt a
 * recorder answers.
 */
#include "dialogs/RoomPropertiesDlg.h"
#include "dialogs/ControlId.h"
#include "res/ResourceIds.h"
#include "tests/dialogs/TemplateChecks.h"
#include "tests/support/BmpFixtures.h"
#include "tests/support/RecordingPrompts.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QLineEdit* Edit(const QDialog& dialog, int id)
{
    return FindControl<QLineEdit>(dialog, id);
}

class RoomPropertiesDialog : public ::testing::Test
{
protected:
    // Must stay ahead of m_red: members are initialised in declaration order, and the bitmap is
    // written into this folder.
    QTemporaryDir m_folder;
    QString m_red = WriteTwoColourBmp(m_folder.path(), "red.bmp", 4, 4, Qt::red, Qt::red);
};

} // namespace

TEST_F(RoomPropertiesDialog, OpensWithTheRoomsValuesAndDrawsTheirPreviewAtOnce)
{
    CRoomPropertiesDlg dialog;
    dialog.SetBackgroundPath(m_red);
    dialog.SetRoomName(QStringLiteral("Küche"));
    dialog.show();

    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Hintergrund Eigenschaften"));
    EXPECT_EQ(Edit(dialog, IDC_ROOM_NAME)->text(), QStringLiteral("Küche"));
    EXPECT_EQ(Edit(dialog, IDC_ROOM_BACKGROUND)->text(), m_red);
    // The preview covers x 10 to 59 and y 150 to 199, so (35, 175) lies 25 pixels in from its left
    // and top edges.
    EXPECT_EQ(Snapshot(dialog).pixelColor(35, 175), QColor(Qt::red));
    EXPECT_EQ(dialog.GetBackgroundPath(), m_red);
    EXPECT_EQ(dialog.GetRoomName(), QStringLiteral("Küche"));
}

TEST_F(RoomPropertiesDialog, APictureOfAnySizeIsSqueezedToFiftyByFifty)
{
    // The left half is green, the right half blue. Squeezing 200 columns to 50 divides by four, so
    // the colour change at column 100 lands on 25, and 10 + 25 = 35 is the first blue column.
    const QString wide = WriteTwoColourBmp(m_folder.path(), "wide.bmp", 200, 10, Qt::green, Qt::blue);
    CRoomPropertiesDlg dialog;
    dialog.SetBackgroundPath(wide);
    dialog.show();
    const QImage shown = Snapshot(dialog);
    EXPECT_EQ(shown.pixelColor(10, 150), QColor(Qt::green));
    EXPECT_EQ(shown.pixelColor(34, 199), QColor(Qt::green));
    EXPECT_EQ(shown.pixelColor(35, 150), QColor(Qt::blue));
    EXPECT_EQ(shown.pixelColor(59, 199), QColor(Qt::blue));
    EXPECT_NE(shown.pixelColor(60, 175), QColor(Qt::blue));
    EXPECT_NE(shown.pixelColor(35, 200), QColor(Qt::blue));
}

TEST_F(RoomPropertiesDialog, TypingAPathPreviewsOnlyWhenItNamesAReadableBmp)
{
    CRoomPropertiesDlg dialog;
    dialog.show();
    QLineEdit* path = Edit(dialog, IDC_ROOM_BACKGROUND);
    path->setFocus();
    // Without its last character the path ends in "red.bm" and names no file, yet the getter must
    // still return the text as typed.
    QTest::keyClicks(path, m_red.chopped(1));
    EXPECT_TRUE(dialog.PreviewImage().isNull());
    EXPECT_EQ(dialog.GetBackgroundPath(), m_red.chopped(1));

    QTest::keyClicks(path, m_red.right(1));
    EXPECT_FALSE(dialog.PreviewImage().isNull());
    EXPECT_EQ(Snapshot(dialog).pixelColor(35, 175), QColor(Qt::red));

    // Taking a character back leaves a path that names nothing: the preview goes with it.
    QTest::keyClick(path, Qt::Key_Backspace);
    EXPECT_TRUE(dialog.PreviewImage().isNull());
    EXPECT_NE(Snapshot(dialog).pixelColor(35, 175), QColor(Qt::red));

    // This file exists and has the right ending, so only its content can rule it out as a picture.
    const QString notBmp = QDir(m_folder.path()).filePath("note.bmp");
    QFile file(notBmp);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    // Closing flushes the text to disk before setText makes the dialog look at the file.
    file.close();
    path->setText(notBmp);
    EXPECT_TRUE(dialog.PreviewImage().isNull());
}

TEST_F(RoomPropertiesDialog, SearchingPutsTheChosenFileIntoThePathField)
{
    CRecordingPrompts prompts;
    CRoomPropertiesDlg dialog;
    dialog.show();
    prompts.openAnswers = {m_red, QString()};
    FindControl<QPushButton>(dialog, IDC_ROOM_BROWSE)->click();
    EXPECT_EQ(Edit(dialog, IDC_ROOM_BACKGROUND)->text(), m_red);
    EXPECT_EQ(dialog.GetBackgroundPath(), m_red);
    EXPECT_EQ(Snapshot(dialog).pixelColor(35, 175), QColor(Qt::red));
    ASSERT_EQ(prompts.openFilters.size(), 1u);
    EXPECT_EQ(prompts.openFilters[0], QStringList({QStringLiteral("Quorvel Files:*.bmp (*.bmp)"),
                                                   QStringLiteral("All Files:*.* (*)")}));
    // The second search starts in the folder of the file chosen first.
    FindControl<QPushButton>(dialog, IDC_ROOM_BROWSE)->click();
    EXPECT_EQ(Edit(dialog, IDC_ROOM_BACKGROUND)->text(), m_red);
    ASSERT_EQ(prompts.openFolders.size(), 2u);
    // Compared as QDir, not as text, so two spellings of the same folder count as equal.
    EXPECT_EQ(QDir(prompts.openFolders[1]), QDir(m_folder.path()));
}

TEST_F(RoomPropertiesDialog, ControlsStandInTheirTemplateCells)
{
    CRoomPropertiesDlg dialog;
    dialog.show();
    ExpectTemplateLayout(dialog, 186, 149,
                         {
                             {IDC_ROOM_NAME, 7, 16, 78, 14},
                             {IDC_ROOM_BACKGROUND, 7, 45, 78, 14},
                             {IDC_ROOM_BROWSE, 90, 45, 39, 14},
                             {IDOK, 7, 128, 50, 14},
                             {IDCANCEL, 79, 128, 50, 14},
                         });
    EXPECT_EQ(FindControl<QPushButton>(dialog, IDC_ROOM_BROWSE)->text(), QStringLiteral("Suchen..."));
}
