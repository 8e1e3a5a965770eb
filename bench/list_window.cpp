// bench_list_window --rows N --waiting K --base URL
//
// The download window on a kept list of N rows (bench/list_scale.sh): the
// list is written to the window's session file, N - K rows done and the last
// K waiting for URL/f.pdf?w=I. It prints how long the window took to open
// with the list restored and to paint it first, next to the time to read the
// same file into a bare list (the window's own share is the difference), and
// then, with six threads and interval 0, the longest time its event loop did
// not turn while the K rows downloaded (a 20 ms timer's lateness; aim below
// 100 ms). Run it with HOME and XDG_* pointing at a scratch folder: it writes
// the program's settings and kept list there.
#include "base/appidentity.h"
#include "ui/formregistry.h"
#include "ui/mainwindows.h"
#include "base/settingskeys.h"
#include "download/downloadlist.h"
#include "download/ui/downloadwindow.h"
#include "download/keptdownloadlist.h"
#include "download/scheduler.h"
#include "shell/composition.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTimer>

#include <cstdio>

namespace {
QString argument(const QStringList &args, const QString &name)
{
    const qsizetype at = args.indexOf(name);
    return at >= 0 && at + 1 < args.size() ? args.at(at + 1) : QString();
}

// The first paint of the list's rows.
class FirstPaint final : public QObject
{
public:
    explicit FirstPaint(const QElapsedTimer &clock)
        : m_clock(clock)
    {
    }
    qint64 at = -1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (at < 0 && event->type() == QEvent::Paint && watched->parent()
            && qobject_cast<QAbstractItemView *>(watched->parent()))
            at = m_clock.elapsed();
        return false;
    }

private:
    const QElapsedTimer &m_clock;
};
}

int main(int argc, char **argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    const int rows = argument(args, QStringLiteral("--rows")).toInt();
    const int waiting = argument(args, QStringLiteral("--waiting")).toInt();
    const QString base = argument(args, QStringLiteral("--base"));
    if (rows <= 0 || waiting < 0 || waiting > rows || base.isEmpty()) {
        std::fprintf(stderr, "usage: bench_list_window --rows N --waiting K --base URL\n");
        return 2;
    }
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    ApplyApplicationIdentity();
    ComposeProgram();
    WriteSetting(Keys::DownloadMode, QStringLiteral("2"));
    WriteSetting(Keys::ThreadPosition, QStringLiteral("5"));
    WriteSetting(Keys::RestoreDownloadList, QStringLiteral("1"));

    const QString folder = QDir::home().filePath(QStringLiteral("out"));
    QDir().mkpath(folder);
    {
        DownloadList list;
        for (int i = 0; i < rows; ++i) {
            DownloadItem item;
            const bool done = i < rows - waiting;
            item.key = done ? QStringLiteral("%1/done.pdf?n=%2").arg(base).arg(i)
                            : QStringLiteral("%1/f.pdf?w=%2").arg(base).arg(i);
            item.name = QStringLiteral("小部件支架及其制造方法-EP%1A1-%2")
                            .arg(1000000 + i / 20)
                            .arg(i % 20 + 1, 3, 10, QLatin1Char('0'));
            item.type = QStringLiteral("pdf");
            item.folder = folder + QLatin1Char('/');
            item.state = done ? DownloadState::Done : DownloadState::Waiting;
            if (done) {
                item.size = QStringLiteral("123456");
                item.received = QStringLiteral("123456");
                item.percent = QStringLiteral("100%");
            }
            list.append(item);
        }
        KeptDownloadList session(list, KeptDownloadList::defaultPath());
        if (!session.saveNow()) {
            std::fprintf(stderr, "could not write %s\n", qPrintable(KeptDownloadList::defaultPath()));
            return 1;
        }
    }
    QElapsedTimer bare;
    bare.start();
    {
        DownloadList list;
        KeptDownloadList reader(list, KeptDownloadList::defaultPath());
        if (reader.restore() != rows)
            return 1;
    }
    const qint64 bareMs = bare.elapsed();

    QElapsedTimer clock;
    clock.start();
    FirstPaint paint(clock);
    app.installEventFilter(&paint);
    auto *window = qobject_cast<fFileDownload *>(MainWindows::instance().show(FormNames::Download));
    if (!window || window->downloadList().count() != rows)
        return 1;
    const qint64 shownMs = clock.elapsed();
    while (paint.at < 0 && clock.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    std::printf(
        "window with %d kept rows: open and restore %lld ms, first paint %lld ms; the same file read into a bare list %lld ms\n",
        rows, qlonglong(shownMs), qlonglong(paint.at), qlonglong(bareMs));
    std::fflush(stdout);

    DownloadList &list = window->downloadList();
    window->scheduler().setInterval(0);
    window->scheduler().start();
    QElapsedTimer run;
    run.start();
    qint64 last = clock.elapsed();
    qint64 longestStall = 0;
    qint64 finishedAt = -1;
    QTimer beat;
    beat.setTimerType(Qt::PreciseTimer);
    QObject::connect(&beat, &QTimer::timeout, &app, [&] {
        const qint64 now = clock.elapsed();
        longestStall = qMax(longestStall, now - last - beat.interval());
        last = now;
        if (finishedAt < 0 && list.检测是否下载列表完毕())
            finishedAt = run.elapsed();
        // The kept list is written at most every two seconds: the pause its
        // snapshot makes counts too, so the watch goes on for three more.
        if (finishedAt >= 0 && run.elapsed() - finishedAt > 3000) {
            const DownloadList::Counters c = list.countStates();
            std::printf("%d rows downloaded in %.1f s (%d done, %d failed of %d); longest event-loop stall %lld ms, "
                        "the kept list's saves included (aim < 100 ms)\n",
                        waiting, finishedAt / 1000.0, c.done - (rows - waiting), c.failed, c.total,
                        qlonglong(longestStall));
            window->scheduler().stop();
            QCoreApplication::exit(0);
        }
    });
    beat.start(20);
    return QApplication::exec();
}
