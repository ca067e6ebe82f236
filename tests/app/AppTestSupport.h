#pragma once

#include "model/HouseModel.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestEnvironment.h"

#include <QApplication>
#include <QSettings>

#include <gtest/gtest.h>

// A fresh start for every test: an empty settings key, a reset model, scripted prompts, and
// no quitting when a test closes the main window. Gateway waits are kept short.
class AppTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ClearSettings();
        ResetHouseModel();
        CHouseModel::Instance().m_sendTimeout = 100;
        CHouseModel::Instance().m_sendAttempts = 1;
        QApplication::setQuitOnLastWindowClosed(false);
    }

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
};
