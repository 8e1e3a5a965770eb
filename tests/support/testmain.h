#pragma once

#include <QTest>

// A test program runs on the lightest application its libraries allow: window
// tests on a QApplication with the window helpers installed, tests of a
// library that draws (icons, text) on a QGuiApplication, the rest on a
// QCoreApplication.
#if defined(QT_WIDGETS_LIB)
#include <QApplication>
// ui/windowhelpers.h, declared here so that a test of a library without
// windows does not take that library for one it uses.
void InstallWindowHelpers();
#define PATENTDL_TEST_APPLICATION QApplication
#define PATENTDL_TEST_HELPERS() InstallWindowHelpers()
#elif defined(QT_GUI_LIB)
#include <QGuiApplication>
#define PATENTDL_TEST_APPLICATION QGuiApplication
#define PATENTDL_TEST_HELPERS() ((void)0)
#else
#include <QCoreApplication>
#define PATENTDL_TEST_APPLICATION QCoreApplication
#define PATENTDL_TEST_HELPERS() ((void)0)
#endif

// Points HOME, the XDG folders and the settings store into a private
// temporary folder before anything reads them, so no test touches the user's
// real settings. Call first thing in main().
void PrepareTestEnvironment();

// The temporary home of this test run.
QString TestHome();

// A fresh, empty settings file and data folder for one test; restores
// nothing (each test takes its own).
void UseFreshSettings();

#define PATENTDL_TEST_MAIN(TestClass)                                                                                  \
    int main(int argc, char **argv)                                                                                    \
    {                                                                                                                  \
        PrepareTestEnvironment();                                                                                      \
        PATENTDL_TEST_APPLICATION app(argc, argv);                                                                     \
        PATENTDL_TEST_HELPERS();                                                                                       \
        TestClass test;                                                                                                \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
