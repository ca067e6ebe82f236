#include "tests/remote/RemoteFixture.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>

namespace {

constexpr quint16 kHubPort = 18042;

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

    void TearDown() override
    {
        if (m_hub.state() != QProcess::NotRunning) {
            m_hub.kill();
            m_hub.waitForFinished();
        }
    }

    // Written as the designer's save writes it: a temporary file renamed over the old one.
    void WriteProject(const QString& room)
    {
        QSaveFile file(m_project);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<config><raum name=\"" + room.toUtf8() +
                   "\"><schalter name=\"Licht\"><position x=\"10\" y=\"20\" /></schalter></raum></config>\n");
        ASSERT_TRUE(file.commit());
    }

    QProcessEnvironment Environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(QString::fromLatin1(name));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        return environment;
    }

    static QString Program(QStringList& arguments)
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
        m_hub.setProcessEnvironment(Environment());
        m_hub.start(Program(arguments), arguments);
        ASSERT_TRUE(m_hub.waitForStarted());
        ASSERT_TRUE(SpinUntil(
            [&] {
                m_log += m_hub.readAllStandardError();
                return m_log.contains("serving on port");
            },
            5000))
            << m_log.constData();
    }

    QString PairCode()
    {
        QProcess pair;
        pair.setProcessEnvironment(Environment());
        QStringList arguments{QStringLiteral("--pair")};
        pair.start(Program(arguments), arguments);
        EXPECT_TRUE(pair.waitForFinished(5000));
        EXPECT_EQ(pair.exitCode(), 0) << pair.readAllStandardError().constData();
        const QString out = QString::fromUtf8(pair.readAllStandardOutput());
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
    QProcess m_hub;
    QByteArray m_log;
};

TEST_F(HubTest, ServesWithoutAnyDisplayAndWithoutTheWidgetsLibrary)
{
    StartHub();
    QFile maps(QStringLiteral("/proc/%1/maps").arg(m_hub.processId()));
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
        QProcess pair;
        QProcessEnvironment environment = Environment();
        environment.insert(QStringLiteral("LANG"), QString::fromLatin1(lang));
        pair.setProcessEnvironment(environment);
        QStringList arguments{QStringLiteral("--pair")};
        pair.start(Program(arguments), arguments);
        ASSERT_TRUE(pair.waitForFinished(5000));
        EXPECT_EQ(pair.exitCode(), 1);
        const QByteArray error = pair.readAllStandardError();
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
    EXPECT_TRUE(
        SpinUntil([&] { return m_log.append(m_hub.readAllStandardError()).contains("cannot load"); }, 3000));
    EXPECT_EQ(FirstRoom(cookie), QStringLiteral("Wohnzimmer"));
}

TEST_F(HubTest, SigtermStopsItCleanlyAndNothingListensAfterwards)
{
    StartHub();
    m_hub.terminate();
    ASSERT_TRUE(m_hub.waitForFinished(5000));
    EXPECT_EQ(m_hub.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(m_hub.exitCode(), 0);
    EXPECT_TRUE((m_log + m_hub.readAllStandardError()).contains("stopped"));
    EXPECT_EQ(SendRaw(kHubPort, "GET / HTTP/1.1\r\n\r\n", 500).status, 0);
    EXPECT_FALSE(QFile::exists(m_runtime.filePath(QStringLiteral("quorvel-mobile-hub.socket"))));
}

} // namespace
