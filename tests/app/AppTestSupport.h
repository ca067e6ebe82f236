#pragma once

#include "model/HouseModel.h"
#include "project/ActorStateFile.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestProject.h"

#include <QApplication>
#include <QDir>
#include <QSettings>

#include <gtest/gtest.h>

#include <memory>

// A fresh start for every test: an empty settings key, a model and document of its own,
// scripted prompts, and no quitting when a test closes the main window. Gateway waits are
// kept short.
class AppTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ClearSettings();
        // What an earlier test's run remembered of its actors or left to recover.
        QDir(StateFolder()).removeRecursively();
        FreshModel();
        QApplication::setQuitOnLastWindowClosed(false);
    }

    // A new model and document in place of the test's, as the next run of the program has
    // them. Whatever was built on the previous ones must be gone.
    void FreshModel()
    {
        m_project = std::make_unique<CTestProject>();
        Model().m_sendTimeout = 100;
        Model().m_sendAttempts = 1;
    }

    CHouseModel& Model() { return m_project->m_model; }
    CProjectDocument& Document() { return m_project->m_document; }

    static QSettings Settings()
    {
        return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("QuorvelMobile"),
                         QStringLiteral("QuorvelMobile"));
    }

    static void ClearSettings()
    {
        QSettings settings = Settings();
        settings.clear();
        settings.sync();
    }

    static QString StoredFileName() { return Settings().value(QStringLiteral("filename")).toString(); }

    static void StoreFileName(const QString& fileName)
    {
        QSettings settings = Settings();
        settings.setValue(QStringLiteral("filename"), fileName);
        settings.sync();
    }

    CScriptedPrompts m_prompts;
    std::unique_ptr<CTestProject> m_project;
};
