/*
 * Keeps two registries of shutdown steps tied to owner objects; runAll drops steps whose owner is
 * gone, runs a copy of the rest, and skips any step whose owner an earlier step destroyed.
 */
#include "base/exitpath.h"

#include <QCoreApplication>
#include <QList>
#include <QPointer>

namespace ExitPath {
namespace {
struct Step
{
    QPointer<QObject> owner;
    std::function<void()> run;
};

QList<Step> &keepers()
{
    static QList<Step> steps;
    return steps;
}

QList<Step> &stoppers()
{
    static QList<Step> steps;
    return steps;
}

void runAll(QList<Step> &steps)
{
    steps.removeIf([](const Step &step) { return step.owner.isNull(); });
    const QList<Step> now = steps; // a step may register or remove others
    for (const Step &step : now) {
        if (step.owner)
            step.run();
    }
}
}

void addKeeper(QObject *owner, std::function<void()> keep)
{
    keepers().append({owner, std::move(keep)});
}

void addStopper(QObject *owner, std::function<void()> stop)
{
    stoppers().append({owner, std::move(stop)});
}

void keep()
{
    runAll(keepers());
}

void terminate(int status)
{
    keep();
    runAll(stoppers());
    // Stoppers run after every keeper, and only then is the event loop asked to end.
    QCoreApplication::exit(status);
}

}
