#pragma once

#include <QDialog>
#include <QImage>
#include <QString>

class QLineEdit;

// "Hintergrund Eigenschaften": the current room's name and background picture, with a small
// preview of the chosen picture. It works on copies that follow their fields on every change;
// the caller stores them into the room only after OK.
class CRoomPropertiesDlg : public QDialog
{
    Q_OBJECT

public:
    explicit CRoomPropertiesDlg(QWidget* parent = nullptr);

    void SetBackgroundPath(const QString& path) { m_backgroundPath = path; }
    QString GetBackgroundPath() const { return m_backgroundPath; }
    void SetRoomName(const QString& name) { m_roomName = name; }
    QString GetRoomName() const { return m_roomName; }

    // The picture the preview shows, null when the path names no readable BMP.
    const QImage& PreviewImage() const { return m_preview; }

protected:
    void showEvent(QShowEvent* event) override;
    // Draws the preview again whenever the dialog is repainted, so it survives being covered.
    void paintEvent(QPaintEvent* event) override;

private:
    void OnBackgroundChanged(const QString& text);
    void OnBrowse();

    QString m_backgroundPath;
    QString m_roomName;
    QLineEdit* m_nameEdit = nullptr;
    QLineEdit* m_backgroundEdit = nullptr;
    QImage m_preview;
    bool m_filled = false;
};
