// bench_download_window [ROWS] [STEPS]
//
// The download list with ROWS rows (10000) and six running downloads whose
// progress is written STEPS times (2000), the event loop turning after every
// write as it does between network reads. Measures the window's list view
// against a plain tree view on the same list, both shown at the same size:
// the time the writes take and how often each view paints (the final
// repaint included).
#include "ui/listhelpers.h"
#include "download/downloadlist.h"
#include "download/ui/downloadview.h"
#include "download/ui/percentdelegate.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QTreeView>

#include <cstdio>
#include <functional>

namespace {
class PaintCounter final : public QObject
{
public:
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

struct Result
{
    double ms = 0;
    int paints = 0;
};

Result run(DownloadList &list, QTreeView &view, int steps)
{
    view.resize(1200, 700);
    view.show();
    QApplication::processEvents();
    PaintCounter counter(view.viewport());
    const int running[] = {0, 1, 2, 3, 4, 5};
    QElapsedTimer timer;
    timer.start();
    for (int step = 1; step <= steps; ++step) {
        for (int row : running) {
            list.modify(row, [step, steps](DownloadItem &item) {
                item.size = QStringLiteral("10000000");
                item.received = QString::number(qint64(step) * 10000000 / steps);
                item.percent = QString::number(step * 100 / steps) + QLatin1Char('%');
            });
            QApplication::processEvents();
        }
    }
    Result result;
    result.ms = double(timer.nsecsElapsed()) / 1e6;
    // Let a pending repaint happen, so the last state is drawn by both.
    QEventLoop settle;
    QTimer::singleShot(3 * DownloadView::RepaintIntervalMs, &settle, &QEventLoop::quit);
    settle.exec();
    result.paints = counter.paints;
    view.hide();
    return result;
}

void fill(DownloadList &list, int rows)
{
    list.clear();
    for (int i = 0; i < rows; ++i) {
        DownloadItem item;
        item.name = QStringLiteral("Patent title number %1-EP%2A1-001").arg(i).arg(1000000 + i);
        item.type = QStringLiteral("pdf");
        item.folder = QStringLiteral("/tmp/patents/");
        item.key = QStringLiteral("http://127.0.0.1/%1.pdf").arg(i);
        item.state = i < 6 ? DownloadState::Downloading : DownloadState::Waiting;
        list.append(item);
    }
}
}

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && !qEnvironmentVariableIsSet("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rows = argc > 1 ? atoi(argv[1]) : 10000;
    const int steps = argc > 2 ? atoi(argv[2]) : 2000;

    DownloadList list;
    fill(list, rows);
    QTreeView plain;
    plain.setModel(&list);
    plain.setUniformRowHeights(true);
    plain.setItemDelegateForColumn(DownloadList::PercentColumn, new PercentDelegate(&plain));
    PaintListStripes(&plain, false, 17);
    const Result peer = run(list, plain, steps);

    fill(list, rows);
    DownloadView view;
    view.setList(&list);
    PaintListStripes(&view, false, 17);
    const Result ours = run(list, view, steps);

    std::printf("%d rows, 6 downloads, %d progress writes each\n", rows, steps);
    std::printf("plain tree view:    %8.1f ms, %5d paints\n", peer.ms, peer.paints);
    std::printf("download list view: %8.1f ms, %5d paints\n", ours.ms, ours.paints);
    std::printf("time ratio (plain / ours): %.1f, paint ratio: %.1f\n", peer.ms / std::max(ours.ms, 0.001),
                double(peer.paints) / std::max(ours.paints, 1));
    return 0;
}
