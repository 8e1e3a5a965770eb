#pragma once

#include "browser/webengine/browserprofile.h"
#include "support/testmain.h"

// A test main for programs that open browser panes: the engine wants its
// GL context sharing and offscreen flags settled before the application
// object exists.
#define PATENTDL_WEBENGINE_TEST_MAIN(TestClass)                                                                        \
    int main(int argc, char **argv)                                                                                    \
    {                                                                                                                  \
        PrepareTestEnvironment();                                                                                      \
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);                                                    \
        PrepareBrowserEnvironment();                                                                                   \
        QApplication app(argc, argv);                                                                                  \
        InstallWindowHelpers();                                                                                        \
        int result = 0;                                                                                                \
        {                                                                                                              \
            TestClass test;                                                                                            \
            result = QTest::qExec(&test, argc, argv);                                                                  \
        }                                                                                                              \
        return result;                                                                                                 \
    }
