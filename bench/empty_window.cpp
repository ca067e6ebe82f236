// The floor of the launch benchmark: an empty Qt window of the plan's client size, started the
// way the program is, on the same platform plugin. Given a project file, it first parses it once
// with TinyXML and keeps the document until it ends, the one piece of work the program cannot
// leave out before its first paint. Like the program under QUORVEL_STOP_AFTER_FIRST_PAINT, it
// stops itself once its first paint has reached the window and ends when it is continued.
#include <QApplication>
#include <QPainter>
#include <QWidget>

#include <tinyxml.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// The plan's client size on a fresh start.
constexpr int kClientWidth = 240;
constexpr int kClientHeight = 320;

class CEmptyWindow : public QWidget
{
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), Qt::white);
        if (m_painted)
            return;
        m_painted = true;
        QMetaObject::invokeMethod(
            this,
            [] {
                std::raise(SIGSTOP);
                ::_exit(0);
            },
            Qt::QueuedConnection);
    }

private:
    bool m_painted = false;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication qt(argc, argv);
    std::unique_ptr<TiXmlDocument> document;
    if (argc > 1) {
        std::ifstream file(argv[1], std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        document = std::make_unique<TiXmlDocument>();
        document->Parse(text.c_str(), nullptr, TIXML_ENCODING_LEGACY);
        if (!file || document->Error()) {
            std::fprintf(stderr, "empty_window: cannot parse %s\n", argv[1]);
            return 1;
        }
    }
    CEmptyWindow window;
    window.resize(kClientWidth, kClientHeight);
    window.show();
    return qt.exec();
}
