#pragma once

#include "model/ActorTypes.h"

#include <QDialog>
#include <QRect>
#include <QString>

#include <array>

class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

// The six state pictures of an actor. Like the other property dialogs it works on a copy of the
// paths, which the caller fills in and takes back only after OK; Cancel leaves the actor as it
// was.
class CPictureDlg : public QDialog
{
    Q_OBJECT

public:
    explicit CPictureDlg(QWidget* parent = nullptr);

    // The paths of the six slots, edited while the user types.
    std::array<QString, kPictureSlots> m_picturePath;

    // Index 0 to 5 of the picture selected in the tree, -1 when none is.
    int CurrentPicture() const { return m_currentPicture; }

    // Where the preview is drawn: 64 x 64 pixels at (70, 130), clear of its caption, and lower
    // by as much as the tree had to grow.
    QRect PreviewRect() const { return m_previewRect; }

protected:
    void showEvent(QShowEvent* event) override;
    // Reads the selected picture from its file at every paint.
    void paintEvent(QPaintEvent* event) override;

private:
    void OnSelectionChanged();
    void OnPathChanged(const QString& text);
    void OnBrowse();
    // Makes the tree tall enough for all six names in this platform's font, moving what lies
    // below it down by as much.
    void FitTreeToItems();

    int m_currentPicture = -1;
    std::array<QTreeWidgetItem*, kPictureSlots> m_items{};
    QTreeWidget* m_tree = nullptr;
    QLineEdit* m_pathEdit = nullptr;
    QRect m_previewRect;
    bool m_filled = false;
};
