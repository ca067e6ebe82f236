#pragma once

#include "model/ActorTypes.h"

#include <QDialog>
#include <QRect>

#include <array>

class CActor;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

// The six state pictures of an actor. Unlike the other property dialogs it edits the actor's
// picture paths in place while the user types; the caller rewrites the actor's element and
// reloads its pictures only after OK, so after Cancel the new paths wait in the actor for the
// next rewrite.
class CPictureDlg : public QDialog
{
    Q_OBJECT

public:
    explicit CPictureDlg(QWidget* parent = nullptr);

    // The actor whose paths are edited; it must outlive the dialog.
    void SetActor(CActor& actor) { m_actor = &actor; }

    // Index 0 to 5 of the picture selected in the tree, -1 when none is.
    int CurrentPicture() const { return m_currentPicture; }

    // Where the preview is drawn: 64 x 64 pixels at (70, 130), clear of its caption.
    QRect PreviewRect() const { return m_previewRect; }

protected:
    void showEvent(QShowEvent* event) override;
    // Reads the selected picture from its file at every paint.
    void paintEvent(QPaintEvent* event) override;

private:
    void OnSelectionChanged();
    void OnPathChanged(const QString& text);
    void OnBrowse();

    CActor* m_actor = nullptr;
    int m_currentPicture = -1;
    std::array<QTreeWidgetItem*, kPictureSlots> m_items{};
    QTreeWidget* m_tree = nullptr;
    QLineEdit* m_pathEdit = nullptr;
    QRect m_previewRect;
    bool m_filled = false;
};
