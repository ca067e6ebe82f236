#include "tests/remote/RemoteFixture.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr quint16 kHubPort = 18042;

// A program run as a child, its standard output and error read from a pipe. Started with
// posix_spawn, as the simulator is, which the thread sanitizer follows where a fork is not.
class CChild
{
public:
    CChild(const QString& program, const QStringList& arguments, const std::vector<std::string>& environment)
    {
        std::vector<std::string> args{program.toStdString()};
        for (const QString& argument : arguments)
            args.push_back(argument.toStdString());
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        std::vector<std::string> env = environment;
        std::vector<char*> envp;
        for (std::string& entry : env)
            envp.push_back(entry.data());
        envp.push_back(nullptr);
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
        if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        m_output = fds[0];
        fcntl(m_output, F_SETFL, O_NONBLOCK);
    }
    ~CChild()
    {
        if (m_pid > 0 && !m_ended) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        if (m_output >= 0)
            close(m_output);
    }
    CChild(const CChild&) = delete;
    CChild& operator=(const CChild&) = delete;

    pid_t Pid() const { return m_pid; }
    // Everything printed so far.
    const QByteArray& Output()
    {
        char chunk[4096];
        ssize_t got = 0;
        while (m_output >= 0 && (got = read(m_output, chunk, sizeof chunk)) > 0)
            m_log.append(chunk, int(got));
        return m_log;
    }
    // Waits for the end; the exit status, or -1 when it did not end normally in time.
    int Wait(int timeoutMs = 5000)
    {
        const bool ended = SpinUntil(
            [&] {
                Output();
                int status = 0;
                if (waitpid(m_pid, &status, WNOHANG) != m_pid)
                    return false;
                m_ended = true;
                m_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                return true;
            },
            timeoutMs);
        Output();
        return ended ? m_status : -1;
    }
    void Terminate() { kill(m_pid, SIGTERM); }

private:
    pid_t m_pid = -1;
    int m_output = -1;
    bool m_ended = false;
    int m_status = -1;
    QByteArray m_log;
};

// The headless hub as a user starts it: the program itself with --serve where the widgets
// program is built, else the hub program it runs.
class HubTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_runtime.isValid());
        QFile::setPermissions(m_runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_project = m_runtime.filePath(QStringLiteral("Haus.qvx"));
        WriteProject(QStringLiteral("Flur"));
    }

    void TearDown() override { m_hub.reset(); }

    // Written as the designer's save writes it: a temporary file renamed over the old one.
    void WriteProject(const QString& room)
    {
        QSaveFile file(m_project);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<config><raum name=\"" + room.toUtf8() +
                   "\"><schalter name=\"Licht\"><position x=\"10\" y=\"20\" /></schalter></raum></config>\n");
        ASSERT_TRUE(file.commit());
    }

    // This process's environment without any display, with a runtime folder of the test's own.
    std::vector<std::string> Environment() const
    {
        std::vector<std::string> environment;
        for (char** entry = environ; *entry; ++entry) {
            const std::string text = *entry;
            const std::string name = text.substr(0, text.find('='));
            if (name != "DISPLAY" && name != "WAYLAND_DISPLAY" && name != "QT_QPA_PLATFORM" &&
                name != "XDG_RUNTIME_DIR")
                environment.push_back(text);
        }
        environment.push_back("XDG_RUNTIME_DIR=" + m_runtime.path().toStdString());
        return environment;
    }

    static QString Program([[maybe_unused]] QStringList& arguments)
    {
#ifdef QUORVEL_MOBILE_PATH
        arguments.prepend(arguments.first() == QLatin1String("--pair") ? QString()
                                                                       : QStringLiteral("--serve"));
        arguments.removeAll(QString());
        return QStringLiteral(QUORVEL_MOBILE_PATH);
#else
        return QStringLiteral(QUORVEL_HUB_PATH);
#endif
    }

    void StartHub()
    {
        QStringList arguments{QStringLiteral("--port"), QString::number(kHubPort), m_project};
        const QString program = Program(arguments);
        m_hub = std::make_unique<CChild>(program, arguments, Environment());
        ASSERT_GT(m_hub->Pid(), 0);
        ASSERT_TRUE(SpinUntil([&] { return m_hub->Output().contains("serving on port"); }, 10000))
            << m_hub->Output().constData();
    }

    QString PairCode()
    {
        QStringList arguments{QStringLiteral("--pair")};
        const QString program = Program(arguments);
        CChild pair(program, arguments, Environment());
        const int status = pair.Wait();
        const QString out = QString::fromUtf8(pair.Output());
        EXPECT_EQ(status, 0) << qPrintable(out);
        return QRegularExpression(QStringLiteral("\\b(\\d{6})\\b")).match(out).captured(1);
    }

    QByteArray Cookie()
    {
        const QByteArray body = "{\"code\":\"" + PairCode().toLatin1() + "\",\"device\":\"Server-Test\"}";
        const QByteArray origin = "http://127.0.0.1:" + QByteArray::number(kHubPort);
        const CWireReply reply = SendRaw(
            kHubPort, "POST /api/pair HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(kHubPort) +
                          "\r\nOrigin: " + origin + "\r\nContent-Type: application/json\r\nContent-Length: " +
                          QByteArray::number(body.size()) + "\r\n\r\n" + body);
        EXPECT_EQ(reply.status, 200);
        return reply.Header("Set-Cookie").split(';').value(0);
    }

    QString FirstRoom(const QByteArray& cookie)
    {
        const CWireReply reply =
            SendRaw(kHubPort, "GET /api/house HTTP/1.1\r\nHost: x\r\nCookie: " + cookie + "\r\n\r\n");
        return QJsonDocument::fromJson(reply.body).object()["rooms"][0]["name"].toString();
    }

    QTemporaryDir m_runtime;
    QString m_project;
    std::unique_ptr<CChild> m_hub;
};

TEST_F(HubTest, ServesWithoutAnyDisplayAndWithoutTheWidgetsLibrary)
{
    StartHub();
    QFile maps(QStringLiteral("/proc/%1/maps").arg(m_hub->Pid()));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    EXPECT_FALSE(mapped.contains("libQt6Widgets"));
    EXPECT_TRUE(mapped.contains("libQt6HttpServer"));
    EXPECT_EQ(SendRaw(kHubPort, "GET /api/house HTTP/1.1\r\nHost: x\r\n\r\n").status, 401);
}

TEST_F(HubTest, PairPrintsACodeThatPairsOneBrowser)
{
    StartHub();
    const QByteArray cookie = Cookie();
    ASSERT_FALSE(cookie.isEmpty());
    EXPECT_EQ(FirstRoom(cookie), QStringLiteral("Flur"));
}

// In the program's language: the test's own (German), and English where the locale asks for it.
TEST_F(HubTest, PairWithoutARunningHubSaysSoAndFails)
{
    for (const auto& [lang, message] : {std::pair{"C.UTF-8", "Kein laufender Server gefunden"},
                                        std::pair{"en_US.UTF-8", "No running server found"}}) {
        std::vector<std::string> environment = Environment();
        std::erase_if(environment, [](const std::string& entry) {
            return entry.rfind("LANG=", 0) == 0 || entry.rfind("LC_", 0) == 0 ||
                   entry.rfind("LANGUAGE=", 0) == 0;
        });
        environment.push_back(std::string("LANG=") + lang);
        QStringList arguments{QStringLiteral("--pair")};
        const QString program = Program(arguments);
        CChild pair(program, arguments, environment);
        EXPECT_EQ(pair.Wait(), 1);
        const QByteArray error = pair.Output();
        EXPECT_TRUE(error.contains(message)) << lang << ": " << error.constData();
    }
}

TEST_F(HubTest, AProjectSavedOnAnotherScreenIsServedAtOnce)
{
    StartHub();
    const QByteArray cookie = Cookie();
    WriteProject(QStringLiteral("Wohnzimmer"));
    EXPECT_TRUE(SpinUntil([&] { return FirstRoom(cookie) == QLatin1String("Wohnzimmer"); }, 5000));
    // A broken file, here written in place, leaves the house that was served.
    QFile broken(m_project);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.write("<config><raum");
    broken.close();
    EXPECT_TRUE(SpinUntil([&] { return m_hub->Output().contains("cannot load"); }, 3000));
    EXPECT_EQ(FirstRoom(cookie), QStringLiteral("Wohnzimmer"));
}

TEST_F(HubTest, SigtermStopsItCleanlyAndNothingListensAfterwards)
{
    StartHub();
    m_hub->Terminate();
    // Generous: a sanitizer build on a loaded machine takes seconds to wind the worker down.
    EXPECT_EQ(m_hub->Wait(30000), 0);
    EXPECT_TRUE(m_hub->Output().contains("stopped"));
    EXPECT_EQ(SendRaw(kHubPort, "GET / HTTP/1.1\r\n\r\n", 500).status, 0);
    EXPECT_FALSE(QFile::exists(m_runtime.filePath(QStringLiteral("quorvel-mobile-hub.socket"))));
}

} // namespace
