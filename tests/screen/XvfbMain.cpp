// The screen tests run on a real X server without a window manager: an Xvfb of their own with
// two screens, a wall panel's 800 × 480 and the handheld's 240 × 320, which the program reaches
// as X11 screens 0 and 1.
#include "tests/screen/VirtualDisplay.h"
#include "tests/support/NetworkRig.h"
#include "tests/support/TestEnvironment.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    IsolateTestNetwork();
    IsolateTestEnvironment();
    // Listing the tests (as the build does to register them) needs no display.
    bool listing = false;
    for (int i = 1; i < argc; ++i)
        listing = listing || std::strcmp(argv[i], "--gtest_list_tests") == 0;
    CVirtualDisplay display;
    if (listing) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    } else {
        if (!display.Start({QSize(800, 480), QSize(240, 320)})) {
            std::fprintf(stderr, "Xvfb did not start: %s\n", qPrintable(display.Error()));
            return 1;
        }
        setenv("DISPLAY", qPrintable(display.Name()), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
    }
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
