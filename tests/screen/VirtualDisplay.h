#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <vector>

#include <sys/types.h>

// An Xvfb of the test's own, without a window manager, that only this user may open (a cookie
// in an authority file of its own) and that listens on no network. Ends with the object.
class CVirtualDisplay
{
public:
    CVirtualDisplay() = default;
    ~CVirtualDisplay();
    CVirtualDisplay(const CVirtualDisplay&) = delete;
    CVirtualDisplay& operator=(const CVirtualDisplay&) = delete;

    // One X11 screen per size, numbered in order; false, with Error() saying why, when the
    // server did not come up.
    bool Start(const std::vector<QSize>& screens);
    // ":N", the display as DISPLAY names it.
    QString Name() const { return m_name; }
    QString Error() const { return m_error; }

private:
    // Starts one server; its display number, or empty when it ended without one.
    QString Launch(QStringList arguments);

    pid_t m_server = -1;
    QString m_name;
    QString m_error;
    QString m_folder;
};

// Where the X server has window `id` on its screen, as the server itself says (not what the
// toolkit asked for); an invalid rectangle when it cannot tell.
QRect ServerGeometry(unsigned long id);
