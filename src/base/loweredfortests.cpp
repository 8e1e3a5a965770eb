/*
 * Lowers a figure for tests from the environment: only a whole number from 1 up to just below
 * figure replaces it.
 */
#include "base/loweredfortests.h"

#include <QByteArray>
#include <QString>

qint64 LoweredForTests(const char *name, qint64 figure)
{
    bool ok = false;
    const qint64 value = qEnvironmentVariable((QByteArray("PATENTDL_TEST_") + name).constData()).toLongLong(&ok);
    return ok && value >= 1 && value < figure ? value : figure;
}
