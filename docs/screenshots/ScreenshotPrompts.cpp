/*
 * Answers the program's prompts from a prepared script and saves pictures of the menus and dialogs
 * on the way. ExpectMenu and ExpectDialog fill two separate queues, which TrackMenu and RunDialog
 * consume from the front, so steps must be queued in the order the prompts will open. A prompt
 * that does not fit the script, or a failed write, is reported on stderr and clears m_allWell, but
 * the run goes on.
 */
#include "docs/screenshots/ScreenshotPrompts.h"

#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QTest>

#include <cstdio>

void Settle()
{
    // Several rounds, as handling one event can post others such as layouts and repaints; the
    // waits add up to about 100 ms.
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(20);
    }
}

void CScreenshotPrompts::ExpectMenu(const QString& name, int command)
{
    m_menus.push_back({name, command});
}

void CScreenshotPrompts::ExpectDialog(const QString& name, const char* className, int result,
                                      std::function<void(QDialog&)> prepare)
{
    m_dialogs.push_back({name, className, result, std::move(prepare)});
}

int CScreenshotPrompts::TrackMenu(QMenu& menu, const QPoint& globalPos)
{
    if (m_menus.empty()) {
        std::fprintf(stderr, "quorvel-screenshots: an unexpected menu was opened\n");
        m_allWell = false;
        return 0;
    }
    const CMenuStep step = m_menus.front();
    m_menus.pop_front();
    // A step without a name returns its command without showing the menu.
    if (!step.name.isEmpty()) {
        // A popup is a window of its own: paint it over the window it opened on.
        QWidget* window = QApplication::activeWindow();
        // popup() returns at once, where exec() would block before the picture is taken.
        menu.popup(globalPos);
        Settle();
        const QRect menuRect = menu.geometry();
        const QRect windowRect = window ? QRect(window->mapToGlobal(QPoint()), window->size()) : QRect();
        // A window at (100, 100) of 240 x 320 and a menu at (300, 200) of 120 x 90 give a 320 x
        // 320 image with the menu at (200, 100). With no active window the null rectangle adds
        // nothing.
        const QRect all = windowRect.united(menuRect);
        QImage image(all.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        if (window)
            painter.drawPixmap(windowRect.topLeft() - all.topLeft(), window->grab());
        painter.drawPixmap(menuRect.topLeft() - all.topLeft(), menu.grab());
        painter.end();
        menu.close();
        SaveImage(image, step.name);
    }
    return step.command;
}

QString CScreenshotPrompts::GetOpenFileName(QWidget*, const QString&, const QStringList&)
{
    return QString();
}

QString CScreenshotPrompts::GetSaveFileName(QWidget*, const QString&, const QStringList&)
{
    return QString();
}

QMessageBox::StandardButton CScreenshotPrompts::Message(QWidget*, const QString& text,
                                                        QMessageBox::StandardButtons buttons,
                                                        QMessageBox::StandardButton)
{
    std::fprintf(stderr, "quorvel-screenshots: message \"%s\" answered\n", qUtf8Printable(text));
    // Declines wherever No is offered; m_allWell is not touched.
    return buttons.testFlag(QMessageBox::No) ? QMessageBox::No : QMessageBox::Ok;
}

int CScreenshotPrompts::RunDialog(QDialog& dialog)
{
    if (m_dialogs.empty()) {
        std::fprintf(stderr, "quorvel-screenshots: an unexpected dialog \"%s\" was opened\n",
                     qUtf8Printable(dialog.windowTitle()));
        m_allWell = false;
        return QDialog::Rejected;
    }
    const CDialogStep step = m_dialogs.front();
    // On a mismatch the step stays queued, so it still blocks those behind it until its dialog
    // opens.
    if (step.className != dialog.metaObject()->className()) {
        std::fprintf(stderr, "quorvel-screenshots: %s opened where %s was expected\n",
                     dialog.metaObject()->className(), step.className.constData());
        m_allWell = false;
        return QDialog::Rejected;
    }
    // Removed before prepare runs, so a dialog opened from there meets the next step.
    m_dialogs.pop_front();
    dialog.show();
    Settle();
    if (step.prepare) {
        step.prepare(dialog);
        Settle();
    }
    Save(dialog, step.name);
    dialog.hide();
    // The scripted result is returned without calling accept(), so values a dialog stores there
    // change only if prepare sees to it.
    return step.result;
}

bool CScreenshotPrompts::Save(QWidget& widget, const QString& name)
{
    return SaveImage(widget.grab().toImage(), name);
}

bool CScreenshotPrompts::SaveImage(const QImage& image, const QString& name)
{
    const QString path = m_output.filePath(name + QStringLiteral(".png"));
    if (!image.save(path)) {
        std::fprintf(stderr, "quorvel-screenshots: cannot write %s\n", qUtf8Printable(path));
        m_allWell = false;
        return false;
    }
    std::printf("%s\n", qUtf8Printable(path));
    return true;
}
