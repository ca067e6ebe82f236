#pragma once

#include "model/HouseModel.h"
#include "project/ProjectDocument.h"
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
    void SetUp() override { m_document.LoadDefault(); }

    CHouseModel& Model() { return m_model; }

    // Parses text as a project and builds the model's rooms from it.
    void LoadText(const QByteArray& text) { ASSERT_TRUE(m_document.LoadText(text)) << text.constData(); }

    void LoadFile(const QString& path) { ASSERT_TRUE(m_document.Load(path)) << path.toStdString(); }

    QByteArray Saved() const { return m_document.Serialize(); }

    CHouseModel m_model;
    CProjectDocument m_document{m_model};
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
