/*
 * Keeps a per-page time limit on an OCR process with one single-shot timer. The timer is restarted
 * when the process starts and on each output it sends, and it is stopped when the process
 * finishes; a timeout marks the overrun and ends the program.
 */
#include "pdf/ocrwatch.h"

#include <QPointer>
#include <QProcess>

namespace {
constexpr int EndGraceMs = 500;
}

int OcrPageBudgetSeconds()
{
    bool ok = false;
    const int seconds = qEnvironmentVariableIntValue("PATENTDL_OCR_PAGE_SECONDS", &ok);
    // A value that is zero, negative or not a number falls back to OcrPageSeconds.
    return ok && seconds > 0 ? seconds : OcrPageSeconds;
}

OcrPageWatch::OcrPageWatch(QProcess &process)
    : QObject(&process)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(OcrPageBudgetSeconds() * 1000);
    connect(&process, &QProcess::started, &m_timer, qOverload<>(&QTimer::start));
    // Each line on its standard output is a page done.
    connect(&process, &QProcess::readyReadStandardOutput, &m_timer, qOverload<>(&QTimer::start));
    connect(&process, &QProcess::finished, &m_timer, &QTimer::stop);
    connect(&m_timer, &QTimer::timeout, this, [this, &process] {
        m_overrun = true;
        EndOcrProgram(process);
    });
}

QString OcrPageWatch::OverrunText()
{
    return QStringLiteral("a page took more than %1 s").arg(OcrPageBudgetSeconds());
}

void EndOcrProgram(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    // The QPointer covers a process deleted during the grace period. Because the timer's context
    // is the process, the check also dies with it.
    QTimer::singleShot(EndGraceMs, &process, [program = QPointer<QProcess>(&process)] {
        if (program && program->state() != QProcess::NotRunning)
            program->kill();
    });
}
