#include "dialogs/PictureDlg.h"
#include "dialogs/ControlId.h"
#include "model/Actor.h"
#include "res/ResourceIds.h"
#include "tests/dialogs/TemplateChecks.h"
#include "tests/support/BmpFixtures.h"
#include "tests/support/RecordingPrompts.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

class PictureDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each slot gets its own name, so an edit that lands in the wrong slot can be seen.
        for (int i = 0; i < kPictureSlots; ++i)
            m_actor.m_picturePath[i] = QStringLiteral("/nowhere/slot%1.bmp").arg(i);
        m_actor.m_picturePath[0] = m_red;
        // Handed over before show(), so that the dialog opens with the first path and its preview
        // in place.
        m_dialog.m_picturePath = m_actor.m_picturePath;
        m_dialog.show();
    }

    QLineEdit* Path() { return FindControl<QLineEdit>(m_dialog, IDC_PIC_PATH); }
    QTreeWidget* Tree() { return FindControl<QTreeWidget>(m_dialog, IDC_PIC_TREE); }
    // Takes a new snapshot at each call, so it shows the state after the latest edit.
    QColor PreviewCentre() { return Snapshot(m_dialog).pixelColor(m_dialog.PreviewRect().center()); }

    // Must stay above m_red: members are initialised in the order of their declaration, and the
    // bitmap is written into this folder.
    QTemporaryDir m_folder;
    QString m_red = WriteTwoColourBmp(m_folder.path(), "red.bmp", 3, 3, Qt::red, Qt::red);
    CActor m_actor{0, 0};
    CPictureDlg m_dialog;
};

} // namespace

TEST_F(PictureDialog, TheTreeShowsAllSixNamesWithoutScrolling)
{
    QTreeWidget* tree = Tree();
    const QRect last = tree->visualItemRect(tree->topLevelItem(kPictureSlots - 1));
    // The items stand below one another, so if the last one is completely visible with the list at
    // its top, all of them are.
    EXPECT_TRUE(tree->viewport()->rect().contains(last))
        << last.bottom() << " " << tree->viewport()->height();
    CPictureDlg bare;
    bare.show();
    // The second dialog is opened without the fixture's paths. Whatever height the first one's
    // tree has beyond it, possibly 0, the dialog and the controls below the tree must have gained
    // too.
    const int grown = tree->height() - FindControl<QWidget>(bare, IDC_PIC_TREE)->height();
    EXPECT_GE(grown, 0);
    EXPECT_EQ(m_dialog.height(), bare.height() + grown);
    for (int id : {IDC_PIC_PATH, IDC_PIC_BROWSE, IDOK, IDCANCEL})
        EXPECT_EQ(FindControl<QWidget>(m_dialog, id)->y(), FindControl<QWidget>(bare, id)->y() + grown) << id;
}

TEST_F(PictureDialog, OpensOnTheFirstPictureWithItsPathAndPreview)
{
    QStringList names;
    for (int i = 0; i < Tree()->topLevelItemCount(); ++i)
        names << Tree()->topLevelItem(i)->text(0);
    EXPECT_EQ(names, QStringList({"Bild On OK", "Bild On sende", "Bild Off OK", "Bild Off sende",
                                  "Bild Status OK", "Bild Status nicht OK"}));
    EXPECT_EQ(Tree()->currentItem(), Tree()->topLevelItem(0));
    EXPECT_EQ(m_dialog.CurrentPicture(), 0);
    EXPECT_EQ(Path()->text(), m_red);
    EXPECT_TRUE(Path()->isEnabled());

    const QRect preview = m_dialog.PreviewRect();
    EXPECT_EQ(preview.size(), QSize(64, 64));
    EXPECT_GE(preview.top(), 130) << "lower only by what the tree grew";
    // At (70, 130) unless the caption's text would run into it with this font.
    for (const QLabel* label : m_dialog.findChildren<QLabel*>()) {
        if (label->text() == QStringLiteral("Vorschau:")) {
            // A caption at x 10 with a width of 40 ends at 50, so the preview stays at 70; with a
            // width of 70 it ends at 80 and pushes the preview to 84.
            EXPECT_EQ(preview.left(), std::max(70, label->x() + label->sizeHint().width() + 4));
        }
    }
    const QImage shown = Snapshot(m_dialog);
    // Red in two opposite corners shows that the 3 by 3 bitmap is stretched over the whole 64 by
    // 64 area. right() and bottom() are still inside a QRect, so one more is the first pixel
    // outside.
    EXPECT_EQ(shown.pixelColor(preview.topLeft()), QColor(Qt::red));
    EXPECT_EQ(shown.pixelColor(preview.bottomRight()), QColor(Qt::red));
    EXPECT_NE(shown.pixelColor(preview.right() + 1, preview.center().y()), QColor(Qt::red));
    EXPECT_NE(shown.pixelColor(preview.center().x(), preview.bottom() + 1), QColor(Qt::red));
}

TEST_F(PictureDialog, TypingEditsThePathOfTheSelectedPictureInTheActor)
{
    Tree()->setCurrentItem(Tree()->topLevelItem(5));
    EXPECT_EQ(m_dialog.CurrentPicture(), 5);
    EXPECT_EQ(Path()->text(), QStringLiteral("/nowhere/slot5.bmp"));
    EXPECT_NE(PreviewCentre(), QColor(Qt::red));

    // The field still holds slot 5's old name; without clearing it, the typed path would be joined
    // to that.
    Path()->clear();
    QTest::keyClicks(Path(), m_red);
    EXPECT_EQ(m_dialog.m_picturePath[5], m_red);
    EXPECT_EQ(PreviewCentre(), QColor(Qt::red));
    // Without its last letter the path names no file, so the red must vanish, which shows that
    // each key press is stored and drawn.
    QTest::keyClick(Path(), Qt::Key_Backspace);
    EXPECT_EQ(m_dialog.m_picturePath[5], m_red.chopped(1));
    EXPECT_NE(PreviewCentre(), QColor(Qt::red));
    EXPECT_EQ(m_dialog.m_picturePath[0], m_red);
}

TEST_F(PictureDialog, ThePreviewIsReadFromTheFileAtEveryPaint)
{
    EXPECT_EQ(PreviewCentre(), QColor(Qt::red));
    // Writes the same file again in blue, with the path unchanged: a picture kept from the first
    // paint would still be red.
    WriteTwoColourBmp(m_folder.path(), "red.bmp", 3, 3, Qt::blue, Qt::blue);
    EXPECT_EQ(PreviewCentre(), QColor(Qt::blue));
}

TEST_F(PictureDialog, SearchingStoresTheChosenPathInTheActorAtOnce)
{
    CRecordingPrompts prompts;
    const QString blue = WriteTwoColourBmp(m_folder.path(), "blue.bmp", 3, 3, Qt::blue, Qt::blue);
    Tree()->setCurrentItem(Tree()->topLevelItem(2));
    // One answer for each click; the empty one stands for a cancelled search.
    prompts.openAnswers = {blue, QString()};
    QPushButton* browse = FindControl<QPushButton>(m_dialog, IDC_PIC_BROWSE);
    browse->click();
    EXPECT_EQ(Path()->text(), blue);
    EXPECT_EQ(m_dialog.m_picturePath[2], blue);
    EXPECT_EQ(PreviewCentre(), QColor(Qt::blue));

    browse->click(); // cancelled
    EXPECT_EQ(m_dialog.m_picturePath[2], blue);
    EXPECT_EQ(prompts.openFilters.at(0), QStringList({QStringLiteral("Quorvel Files:*.bmp (*.bmp)"),
                                                      QStringLiteral("All Files:*.* (*)")}));
}

TEST_F(PictureDialog, WithNothingSelectedThePathFieldIsDisabledAndSearchingDoesNothing)
{
    CRecordingPrompts prompts;
    // Takes away the current item, which the dialog reports as picture -1.
    Tree()->setCurrentItem(nullptr);
    EXPECT_EQ(m_dialog.CurrentPicture(), -1);
    EXPECT_FALSE(Path()->isEnabled());
    EXPECT_NE(PreviewCentre(), QColor(Qt::red));

    // An answer is ready, so a search that did open would have a path to store.
    prompts.openAnswers = {m_red};
    FindControl<QPushButton>(m_dialog, IDC_PIC_BROWSE)->click();
    EXPECT_TRUE(prompts.openFolders.empty());
    // Starts at 1 because slot 0 already holds the path offered here, so storing it there would
    // not show.
    for (int i = 1; i < kPictureSlots; ++i)
        EXPECT_EQ(m_dialog.m_picturePath[i], QStringLiteral("/nowhere/slot%1.bmp").arg(i));
}

// The template, except that the tree grows to show all six names in this platform's font and
// moves what lies below it down by as much.
TEST(PictureDialogTemplate, ControlsStandInTheirTemplateCellsBelowTheGrownTree)
{
    CPictureDlg dialog;
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Ansicht"));
    const CDialogUnits units(dialog);
    const int grown = FindControl<QWidget>(dialog, IDC_PIC_TREE)->height() - units.Y(44);
    EXPECT_GE(grown, 0);
    EXPECT_EQ(dialog.height(), units.Y(146) + grown);
    const CTemplateCell cells[] = {{IDC_PIC_PATH, 7, 56, 78, 14},
                                   {IDC_PIC_BROWSE, 90, 56, 39, 14},
                                   {IDOK, 7, 125, 50, 14},
                                   {IDCANCEL, 77, 125, 50, 14}};
    EXPECT_EQ(FindControl<QWidget>(dialog, IDC_PIC_TREE)->y(), units.Y(7));
    for (const CTemplateCell& cell : cells) {
        const QRect r = FindControl<QWidget>(dialog, cell.id)->geometry();
        EXPECT_EQ(r.y(), units.Y(cell.y) + grown) << cell.id;
        EXPECT_EQ(r.height(), units.Y(cell.height)) << cell.id;
        EXPECT_TRUE(dialog.rect().contains(r)) << cell.id;
    }
}
