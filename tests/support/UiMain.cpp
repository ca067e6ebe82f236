/*
 * Runs the tests under one QApplication, created after both isolation steps so that threads it
 * starts inherit the network namespace.
 */
#include "tests/support/NetworkRig.h"
#include "tests/support/TestEnvironment.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    IsolateTestNetwork();
    IsolateTestEnvironment();
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
