#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// The built patentdl run as a child process without a display, while the
// test's own event loop goes on (so servers in the test keep answering).
struct CliRun
{
    int exitCode = -1; // -1: crashed or did not end in time
    QString out;
    QString err;
};

QString PatentdlProgram();
CliRun RunPatentdl(const QStringList &args, const QByteArray &input = {}, const QProcessEnvironment &extra = {},
                   int timeoutMs = 90000, const QString &workingDirectory = {});
