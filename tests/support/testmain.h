#pragma once

#include <QApplication>
#include <QTest>

// Points HOME, the XDG folders and the settings store into a private
// temporary folder before anything reads them, so no test touches the user's
// real settings. Call first thing in main().
void PrepareTestEnvironment();

// The temporary home of this test run.
QString TestHome();

// A fresh, empty settings file and data folder for one test; restores
// nothing (each test takes its own).
void UseFreshSettings();

#define PATENTDL_TEST_MAIN(TestClass)                                                                   \
    int main(int argc, char **argv)                                                                     \
    {                                                                                                   \
        PrepareTestEnvironment();                                                                       \
        QApplication app(argc, argv);                                                                   \
        TestClass test;                                                                                 \
        return QTest::qExec(&test, argc, argv);                                                         \
    }
