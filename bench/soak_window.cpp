// bench_soak_window --list FILE --mode 1|2 [--threads N] [--ca-certificate FILE]
// bench_soak_window --restore --mode 1|2 [--threads N] [--ca-certificate FILE]
// bench_soak_window --check-session FILE
//
// The download window as a user leaves it running, driven for the soak
// benchmark (bench/soak.py): it opens with the list imported (or, after
// --restore, with the list the window kept in its session file), interval 0,
// and starts. Every second it prints
//   counters TOTAL DOWNLOADING WAITING DONE FAILED STALL_MS
// where STALL_MS is the longest lateness of a 20 ms timer so far (from two
// seconds after the start), that is the longest time the window's event
// loop did not turn. When no row is
// waiting or downloading, or on SIGTERM (stopped as "停止下载" does), it
// prints one line per row and ends:
//   row STATE KEY NAME TYPE SIZE RECEIVED PERCENT TARGET
// --check-session reads a kept list and says whether it is whole (exit 0).
#include "base/appidentity.h"
#include "base/exitpath.h"
#include "ui/formregistry.h"
#include "ui/mainwindows.h"
#include "base/settingskeys.h"
#include "base/terminationsignals.h"
#include "download/downloadlist.h"
#include "download/ui/downloadwindow.h"
#include "download/scheduler.h"
#include "download/keptlistfile.h"
#include "net/trustedcertificates.h"
#include "search/searchhost.h"
#include "shell/composition.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <cstdio>

namespace {
QString argument(const QStringList &args, const QString &name)
{
    const qsizetype at = args.indexOf(name);
    return at >= 0 && at + 1 < args.size() ? args.at(at + 1) : QString();
}

int checkSession(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::printf("unreadable\n");
        return 1;
    }
    const KeptListFile::ReadResult read = KeptListFile::decode(file.readAll());
    int done = 0;
    for (const DownloadItem &row : read.rows)
        done += row.state == DownloadState::Done;
    std::printf("%s %lld rows, %d done\n", read.status == KeptListFile::ReadStatus::Ok ? "ok" : "damaged",
                qlonglong(read.rows.size()), done);
    return read.status == KeptListFile::ReadStatus::Ok ? 0 : 1;
}

// An application that names every event taking 30 ms or more to handle, on
// standard error, to tell what made the event loop stall.
class TimedApplication : public QApplication
{
public:
    using QApplication::QApplication;

    bool notify(QObject *receiver, QEvent *event) override
    {
        if (depth_ > 0)
            return QApplication::notify(receiver, event);
        ++depth_;
        QElapsedTimer timer;
        timer.start();
        const int type = int(event->type());
        const bool handled = QApplication::notify(receiver, event);
        const qint64 took = timer.elapsed();
        --depth_;
        if (took >= 30) {
            const QObject *parent = receiver ? receiver->parent() : nullptr;
            std::fprintf(stderr, "slow event %lld ms: type %d to %s '%s' (parent %s)\n", qlonglong(took), type,
                         receiver ? receiver->metaObject()->className() : "-",
                         receiver ? qPrintable(receiver->objectName()) : "",
                         parent ? parent->metaObject()->className() : "-");
        }
        return handled;
    }

private:
    int depth_ = 0;
};

void printRows(const DownloadList &list)
{
    for (int i = 0; i < list.count(); ++i) {
        const DownloadItem &row = list.at(i);
        const QStringList fields{QStringLiteral("row"),
                                 QString::number(int(row.state)),
                                 row.key,
                                 row.name,
                                 row.type,
                                 row.size,
                                 row.received,
                                 row.percent,
                                 TargetPath(row)};
        std::printf("%s\n", fields.join(QLatin1Char('\t')).toUtf8().constData());
    }
    std::fflush(stdout);
}
}

int main(int argc, char **argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    if (args.size() == 2 && args.first() == QLatin1String("--check-session"))
        return checkSession(args.at(1));
    const QString list = argument(args, QStringLiteral("--list"));
    const bool restore = args.contains(QStringLiteral("--restore"));
    const int mode = argument(args, QStringLiteral("--mode")).toInt();
    const QString threads = argument(args, QStringLiteral("--threads"));
    if ((list.isEmpty() == !restore) || (mode != 1 && mode != 2)) {
        std::fprintf(stderr,
                     "usage: bench_soak_window (--list FILE | --restore) --mode 1|2 [--threads N] "
                     "[--ca-certificate FILE] [--ops-host URL] | --check-session FILE\n");
        return 2;
    }
    if (const QString ops = argument(args, QStringLiteral("--ops-host")); !ops.isEmpty())
        SetOpsServiceHostForRun(ops);

    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    TimedApplication app(argc, argv);
    ApplyApplicationIdentity();
    if (const QString ca = argument(args, QStringLiteral("--ca-certificate")); !ca.isEmpty()) {
        const QString error = TrustCertificatesFrom(ca);
        if (!error.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
    }
    ComposeProgram();
    WriteSetting(Keys::DownloadMode, QString::number(mode));
    WriteSetting(Keys::ThreadPosition, QString::number(qBound(1, threads.isEmpty() ? 6 : threads.toInt(), 6) - 1));
    WriteSetting(Keys::RestoreDownloadList, QStringLiteral("1"));

    auto *window = qobject_cast<fFileDownload *>(MainWindows::instance().show(FormNames::Download));
    if (!window)
        return 1;
    if (!restore && window->importListFile(list) < 0)
        return 1;
    DownloadList &rows = window->downloadList();
    window->scheduler().start();

    bool ended = false;
    auto end = [&] {
        if (ended)
            return;
        ended = true;
        printRows(rows);
        QCoreApplication::exit(0);
    };
    TerminationSignals::instance().install();
    QObject::connect(
        &TerminationSignals::instance(), &TerminationSignals::received, &app,
        [&] {
            window->scheduler().stop();
            ExitPath::keep();
            end();
        },
        Qt::QueuedConnection);

    // The event loop's longest pause, as a short timer's lateness.
    QElapsedTimer clock;
    clock.start();
    qint64 last = clock.elapsed();
    qint64 longestStall = 0;
    QTimer beat;
    beat.setTimerType(Qt::PreciseTimer);
    QObject::connect(&beat, &QTimer::timeout, &app, [&] {
        const qint64 now = clock.elapsed();
        // From two seconds on: the window's first layout is not a stall.
        const qint64 late = now - last - beat.interval();
        if (now > 2000)
            longestStall = qMax(longestStall, late);
        if (late >= 50)
            std::fprintf(stderr, "stall %lld ms at %.1f s\n", qlonglong(late), double(now) / 1000);
        last = now;
    });
    beat.start(20);

    QTimer report;
    QObject::connect(&report, &QTimer::timeout, &app, [&] {
        const DownloadList::Counters c = rows.countStates();
        std::printf("counters %d %d %d %d %d %lld\n", c.total, c.downloading, c.waiting, c.done, c.failed,
                    qlonglong(longestStall));
        std::fflush(stdout);
        if (rows.检测是否下载列表完毕())
            end();
    });
    report.start(1000);
    return QApplication::exec();
}
