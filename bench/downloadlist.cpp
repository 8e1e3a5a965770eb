// Counting a 100,000-row download list: each counting operation and the
// status line, against the same counts taken through the generic model
// interface (one QVariant per cell, as a view or proxy would read them), and
// Key lookups against a linear scan. Target: every count well under a frame
// (5 ms).
#include "download/downloadlist.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {
// Every count, scan and lookup below runs over this many rows.
constexpr int Rows = 100000;
// Each measurement runs its work this many times; an odd count gives a single middle value, index
// 15 of 31.
constexpr int Repeats = 31;
constexpr double FrameBudgetMs = 5.0;

// Times each call of work separately and returns the median in milliseconds, so one or a few slow
// calls do not move the result.
double medianMs(const std::function<void()> &work)
{
    std::vector<double> times;
    for (int i = 0; i < Repeats; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    // nth_element only puts the middle value at index Repeats / 2, with no larger value before it;
    // a full sort is not needed for a median.
    std::nth_element(times.begin(), times.begin() + Repeats / 2, times.end());
    return times[Repeats / 2];
}

void fill(DownloadList &list)
{
    // A fixed seed builds the same list on every run, so times from different runs can be
    // compared.
    QRandomGenerator random(7);
    // pdf is listed three times, so it is the likeliest type; HTML in capitals exercises the
    // peer's toLower, and the empty entry gives rows with no type.
    const QStringList types{"pdf", "pdf", "pdf", "htm", "HTML", "xml", "caj", ""};
    for (int i = 0; i < Rows; ++i) {
        DownloadItem item;
        // Twenty rows share one publication number: row 45 gives EP1000002/page-5, so every key
        // stays unique across the 100,000 rows.
        item.key = QStringLiteral("https://example.test/doc/EP%1/page-%2.pdf").arg(1000000 + i / 20).arg(i % 20);
        item.name = QStringLiteral("Widget holder-EP%1-%2").arg(1000000 + i / 20).arg(i % 20, 3, 10, QLatin1Char('0'));
        item.type = types[random.bounded(int(types.size()))];
        item.folder = QStringLiteral("/home/user/12345/");
        // Mostly finished rows, so the walk that stops at the first unfinished
        // one still covers the whole list.
        item.state = DownloadState(3 + random.bounded(2));
        // About two rows in three get a size, received count and percent; the rest keep all three
        // empty, which is what the first peer counts.
        if (random.bounded(3) != 0) {
            item.size = QString::number(random.bounded(900000));
            item.received = item.size;
            item.percent = QStringLiteral("100%");
        }
        list.append(item);
    }
}

// Counts the rows for which counts says yes, reading cells only through QAbstractItemModel, so
// each cell costs an index and a QVariant.
int viaModel(const DownloadList &list, const std::function<bool(const QAbstractItemModel &, int)> &counts)
{
    int n = 0;
    for (int row = 0; row < list.rowCount(); ++row)
        n += counts(list, row) ? 1 : 0;
    return n;
}

QString text(const QAbstractItemModel &model, int row, int column)
{
    return model.data(model.index(row, column)).toString();
}

// The ratio is ours over peer, so a value below 1 means the list's own method was faster; only
// ours is held to the 5 ms budget.
void report(const char *what, double ours, double peer)
{
    std::printf("%-36s %8.3f ms   peer %8.3f ms   ratio %6.3f   %s\n", what, ours, peer, ours / peer,
                ours < FrameBudgetMs ? "under 5 ms" : "OVER 5 ms");
}
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    DownloadList list;
    QElapsedTimer fillTimer;
    fillTimer.start();
    fill(list);
    std::printf("%d rows added in %.1f ms\n\n", list.count(), double(fillTimer.nsecsElapsed()) / 1e6);

    // volatile keeps the compiler from dropping timed calls whose results are otherwise unused.
    volatile int sink = 0;
    const auto stateOf = [](const QAbstractItemModel &model, int row) {
        return model.data(model.index(row, 0), DownloadList::StateRole).toInt();
    };

    report("统计未下载项数目", medianMs([&] { sink = list.统计未下载项数目(); }), medianMs([&] {
               sink = viaModel(list, [](const QAbstractItemModel &m, int r) {
                   return text(m, r, DownloadList::SizeColumn).isEmpty()
                       && text(m, r, DownloadList::ReceivedColumn).isEmpty()
                       && text(m, r, DownloadList::PercentColumn).isEmpty();
               });
           }));
    report("检测是否下载列表完毕", medianMs([&] { sink = list.检测是否下载列表完毕(); }), medianMs([&] {
               // fill writes only states 3 and 4, so this peer matches no row and reads the state
               // of every row.
               sink = viaModel(list, [&](const QAbstractItemModel &m, int r) { return stateOf(m, r) <= 2; });
           }));
    report("CountFailedOrWebPages", medianMs([&] { sink = list.CountFailedOrWebPages(); }), medianMs([&] {
               sink = viaModel(list, [&](const QAbstractItemModel &m, int r) {
                   const QString type = text(m, r, DownloadList::TypeColumn).toLower();
                   return stateOf(m, r) == 4 || type == QLatin1String("htm") || type == QLatin1String("html");
               });
           }));
    report("UpdateListCounters", medianMs([&] { sink = int(list.UpdateListCounters().size()); }), medianMs([&] {
               // Indexed by the state value itself, so the array covers states 0 to 4; fill writes
               // only 3 and 4.
               int counts[5] = {};
               for (int row = 0; row < list.rowCount(); ++row)
                   ++counts[stateOf(list, row)];
               sink = int(
                   DownloadList::CountersText({list.rowCount(), counts[2], counts[1], counts[3], counts[4]}).size());
           }));

    // Key lookups: the hash against a walk over the rows.
    QRandomGenerator random(11);
    // Keys are drawn from existing rows, so every lookup hits; the scan below stops at the match,
    // on average about halfway down.
    std::vector<QString> keys;
    for (int i = 0; i < 100; ++i)
        keys.push_back(list.at(random.bounded(list.count())).key);
    const double hashed = medianMs([&] {
        for (const QString &key : keys)
            sink = list.rowOfKey(key);
    });
    const double scanned = medianMs([&] {
        for (const QString &key : keys) {
            for (int row = 0; row < list.count(); ++row) {
                if (list.at(row).key == key) {
                    sink = row;
                    break;
                }
            }
        }
    });
    report("100 Key lookups", hashed, scanned);

    // After a row near the top goes, the first lookup renumbers once.
    list.removeRow(10);
    // Each of these lookups is timed once rather than through medianMs, because repeats would only
    // time lookups made after the renumbering.
    QElapsedTimer timer;
    timer.start();
    sink = list.rowOfKey(list.at(list.count() - 1).key);
    const double firstAfterRemoval = double(timer.nsecsElapsed()) / 1e6;
    timer.restart();
    sink = list.rowOfKey(list.at(list.count() - 2).key);
    // The removed index 10 is the eleventh row, hence row 11 in the label.
    std::printf("%-36s %8.3f ms   then %8.3f ms\n", "lookup after removing row 11", firstAfterRemoval,
                double(timer.nsecsElapsed()) / 1e6);
    (void)sink;
    return 0;
}
