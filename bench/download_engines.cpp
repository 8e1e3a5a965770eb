// bench_download_engines [--mode 1|2] [--threads N] FOLDER URL...
//
// Runs the download window's scheduler on the addresses, as the window would,
// and reports how responsive the event loop stayed: the longest time between
// two turns of the loop while the downloads ran, next to the time the
// downloads took and the peak resident memory. Used by download_engines.sh.
#include "base/runtimesettings.h"
#include "download/downloadlist.h"
#include "download/listfile.h"
#include "download/scheduler.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <cstdio>

namespace {
constexpr int ProbeMs = 5;

qint64 peakResidentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    int mode = 2;
    int threads = 6;
    while (args.size() >= 2 && args.first().startsWith(QLatin1String("--"))) {
        const QString option = args.takeFirst();
        const int value = args.takeFirst().toInt();
        if (option == QLatin1String("--mode"))
            mode = value;
        else if (option == QLatin1String("--threads"))
            threads = value;
    }
    if (args.size() < 2) {
        std::fputs("usage: bench_download_engines [--mode 1|2] [--threads N] FOLDER URL...\n", stderr);
        return 2;
    }
    const QString folder = args.takeFirst();

    Runtime().downloadMode = qint16(mode);
    Runtime().maxFileSizeMB = 1e9;
    DownloadList list;
    for (const QString &url : std::as_const(args)) {
        DownloadItem item;
        item.key = url;
        item.name = DefaultNameOf(url);
        item.type = DefaultTypeOf(url);
        item.folder = folder;
        list.append(item);
    }
    DownloadScheduler scheduler(list);
    scheduler.context().setPolicy(DuplicatePolicy::Overwrite);
    scheduler.context().markCompletion();
    scheduler.setThreadCount(threads);

    // A fine timer: any turn of the loop that comes late shows as a gap.
    QElapsedTimer sinceProbe;
    QElapsedTimer running;
    qint64 longestGapMs = 0;
    qint64 tookMs = 0;
    bool downloading = false;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    probe.setInterval(ProbeMs);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const bool active = scheduler.single().stillExecuting() || scheduler.parallel().CountDownloaderSlots() > 1;
        if (active && downloading)
            longestGapMs = qMax(longestGapMs, sinceProbe.elapsed() - ProbeMs);
        if (active && !downloading)
            running.start();
        if (!active && downloading)
            tookMs = running.elapsed();
        downloading = active;
        sinceProbe.restart();
    });
    QObject::connect(&scheduler, &DownloadScheduler::supervisorTicked, [&] {
        if (!scheduler.dispatcherOn() && !downloading)
            app.quit();
    });
    sinceProbe.start();
    probe.start();
    scheduler.startSupervisor();
    scheduler.start();
    app.exec();

    int done = 0;
    for (int row = 0; row < list.count(); ++row)
        done += list.at(row).state == DownloadState::Done ? 1 : 0;
    std::printf("rows done: %d of %d\n", done, list.count());
    std::printf("downloading took: %lld ms\n", static_cast<long long>(tookMs));
    std::printf("longest event-loop gap: %lld ms\n", static_cast<long long>(longestGapMs));
    std::printf("peak resident memory: %lld KiB\n", static_cast<long long>(peakResidentKiB()));
    return done == list.count() ? 0 : 1;
}
