#include "tests/support/TestEnvironment.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

// The main of the model's own tests, which link the model and nothing else of the program:
// no project file, no gateway, no network of their own.
int main(int argc, char** argv)
{
    IsolateTestEnvironment();
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
