#pragma once

#include "model/HouseModel.h"
#include "project/ProjectFile.h"
#include "tests/support/TestEnvironment.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <tinyxml.h>

#include <gtest/gtest.h>

#include <memory>

// A house model and a project document, fresh for every test.
class ProjectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetHouseModel();
        m_document = DefaultDocument();
        Model().LoadRooms(ConfigElement(*m_document));
    }

    void TearDown() override { ResetHouseModel(); }

    static CHouseModel& Model() { return CHouseModel::Instance(); }

    // Parses text as a project and builds the model's rooms from it.
    void LoadText(const QByteArray& text)
    {
        ASSERT_TRUE(ParseProjectText(text, m_document)) << text.constData();
        Model().LoadRooms(ConfigElement(*m_document));
    }

    void LoadFile(const QString& path)
    {
        ASSERT_TRUE(LoadProjectFile(path, m_document)) << path.toStdString();
        Model().LoadRooms(ConfigElement(*m_document));
    }

    QByteArray Saved() const { return SerializeDocument(*m_document); }

    std::unique_ptr<TiXmlDocument> m_document;
};

inline QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

inline bool WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}
