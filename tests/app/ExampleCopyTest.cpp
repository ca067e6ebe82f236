/*
 * Checks how a requested project path is turned into the file that is really opened, with a
 * read-only example on one side and the user's writable copy on the other. The fixture lays out
 * both places below a temporary folder. Each test calls ResolveProjectArgument and then looks at
 * the resulting path, the note for the user and the bytes on disk. The fixture is built anew for
 * each test, so none starts with a copy.
 */
#include "app/ExampleCopy.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// An installed example that nobody may write (as the package leaves it for users) and the
// place of the user's copy in a data folder that does not exist yet.
class ExampleCopyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        // Only the example's folder is made; home/ stays absent, so a first copy has to create its
        // whole folder chain.
        QDir().mkpath(m_root.filePath(QStringLiteral("share/examples")));
        m_places.m_installed = m_root.filePath(QStringLiteral("share/examples/Beispielhaus.qvx"));
        m_places.m_copy = m_root.filePath(QStringLiteral("home/.local/share/QuorvelMobile/Beispielhaus.qvx"));
        Write(m_places.m_installed, kInstalled);
        // Comes after Write, which needs the file writable.
        QFile::setPermissions(m_places.m_installed,
                              QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    }

    // The ASSERT leaves this helper only, not the calling test, though the failure is still
    // recorded.
    static void Write(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(bytes);
    }

    // A file that cannot be opened gives empty bytes, so a missing one fails a comparison with
    // real content.
    static QByteArray Read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The byte \xfc is not valid UTF-8 here, so a copy made through text decoding would differ.
    // The literal is split because the c of "che" is a hex digit and would join the escape.
    const QByteArray kInstalled = "<config>\n    <raum name=\"K\xfc"
                                  "che\" />\n</config>\n";
    QTemporaryDir m_root;
    CExamplePlaces m_places;
    QString m_project;
    QString m_note;
};

TEST_F(ExampleCopyTest, NamingTheInstalledExampleOpensAWritableCopyMadeOnFirstUse)
{
    ASSERT_TRUE(ResolveProjectArgument(m_places.m_installed, false, m_places, m_project, m_note));
    EXPECT_EQ(m_project, m_places.m_copy);
    EXPECT_EQ(Read(m_places.m_copy), kInstalled);
    // A copy that merely took over the example's permissions would be read-only and fail here.
    EXPECT_TRUE(QFile::permissions(m_places.m_copy) & QFileDevice::WriteOwner);
    EXPECT_TRUE(m_note.contains(m_places.m_copy)) << m_note.toStdString();
}

TEST_F(ExampleCopyTest, EverySpellingOfTheInstalledFileCounts)
{
    const QString link = m_root.filePath(QStringLiteral("link.qvx"));
    ASSERT_TRUE(QFile::link(m_places.m_installed, link));
    // Reduces to share/examples/Beispielhaus.qvx: "." drops out, "examples/.." cancels itself and
    // "//" counts as one slash.
    const QString dotted = m_root.filePath(QStringLiteral("share/./examples/../examples//Beispielhaus.qvx"));
    for (const QString& spelling : {link, dotted}) {
        ASSERT_TRUE(ResolveProjectArgument(spelling, false, m_places, m_project, m_note));
        EXPECT_EQ(m_project, m_places.m_copy) << spelling.toStdString();
    }
}

TEST_F(ExampleCopyTest, TheExampleOptionOpensTheSameCopy)
{
    ASSERT_TRUE(ResolveProjectArgument(QString(), true, m_places, m_project, m_note));
    EXPECT_EQ(m_project, m_places.m_copy);
    EXPECT_EQ(Read(m_places.m_copy), kInstalled);
}

TEST_F(ExampleCopyTest, AnExistingCopyIsOpenedAsTheUserLeftIt)
{
    ASSERT_TRUE(ResolveProjectArgument(m_places.m_installed, false, m_places, m_project, m_note));
    Write(m_places.m_copy, "<config />\n");
    // The copy exists by now and must not be overwritten with the example again.
    ASSERT_TRUE(ResolveProjectArgument(m_places.m_installed, false, m_places, m_project, m_note));
    EXPECT_EQ(m_project, m_places.m_copy);
    EXPECT_EQ(Read(m_places.m_copy), QByteArray("<config />\n"));
    EXPECT_EQ(Read(m_places.m_installed), kInstalled);
}

TEST_F(ExampleCopyTest, AnyOtherProjectIsOpenedItselfAndNothingIsCopied)
{
    const QString other = m_root.filePath(QStringLiteral("Haus.qvx"));
    Write(other, "<config />\n");
    // The empty and the missing path succeed too: whether the project exists is not decided here.
    // The empty one also shows that m_project is reset after the round before.
    for (const QString& requested : {other, QString(), m_root.filePath(QStringLiteral("missing.qvx"))}) {
        ASSERT_TRUE(ResolveProjectArgument(requested, false, m_places, m_project, m_note));
        EXPECT_EQ(m_project, requested);
        EXPECT_TRUE(m_note.isEmpty()) << m_note.toStdString();
    }
    EXPECT_FALSE(QFile::exists(m_places.m_copy));
}

TEST_F(ExampleCopyTest, WithoutAnInstalledExampleTheExampleOptionSaysSo)
{
    QFile::remove(m_places.m_installed);
    EXPECT_FALSE(ResolveProjectArgument(QString(), true, m_places, m_project, m_note));
    EXPECT_TRUE(m_project.isEmpty());
    EXPECT_TRUE(m_note.contains(QStringLiteral("nicht installiert"))) << m_note.toStdString();
}

// A file where the copy's folder should be: the folder cannot be made, by root neither.
TEST_F(ExampleCopyTest, ACopyThatCannotBeMadeIsReportedAndNothingIsOpened)
{
    Write(m_root.filePath(QStringLiteral("home")), "not a folder");
    EXPECT_FALSE(ResolveProjectArgument(m_places.m_installed, false, m_places, m_project, m_note));
    EXPECT_TRUE(m_project.isEmpty());
    EXPECT_TRUE(m_note.contains(QStringLiteral("Ordner"))) << m_note.toStdString();
    EXPECT_EQ(Read(m_places.m_installed), kInstalled);
}

} // namespace
