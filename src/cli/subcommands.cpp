/*
 * Keeps the subcommand registry, a name-sorted list that each Registrar fills during static
 * initialisation. It answers exact lookups, suggests the nearest name for a misspelt one by edit
 * distance, and prints usage errors with status 2.
 */
#include "cli/subcommands.h"

#include <algorithm>

namespace {
QList<Subcommand> &registry()
{
    // Function-local, so the list exists before the first registrar in any file uses it, whatever
    // order the files initialise in.
    static QList<Subcommand> list;
    return list;
}

// Levenshtein distance: the edits that turn one name into the other.
qsizetype editDistance(const QString &a, const QString &b)
{
    // Only two rows are kept; after each swap, previous holds the latest row. "downlaod" to
    // "download" comes out as 2.
    QList<qsizetype> previous(b.size() + 1);
    QList<qsizetype> current(b.size() + 1);
    for (qsizetype j = 0; j <= b.size(); ++j)
        previous[j] = j;
    for (qsizetype i = 1; i <= a.size(); ++i) {
        current[0] = i;
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const qsizetype replace = previous[j - 1] + (a.at(i - 1) == b.at(j - 1) ? 0 : 1);
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, replace});
        }
        std::swap(previous, current);
    }
    return previous[b.size()];
}
}

Subcommand::Registrar::Registrar(Subcommand command)
{
    QList<Subcommand> &list = registry();
    // lower_bound keeps the list sorted; a duplicate name goes before the one already there.
    const auto at = std::lower_bound(list.begin(), list.end(), command.name,
                                     [](const Subcommand &entry, const QString &name) { return entry.name < name; });
    list.insert(at, std::move(command));
}

const QList<Subcommand> &Subcommands()
{
    return registry();
}

const Subcommand *FindSubcommand(const QString &name)
{
    for (const Subcommand &command : registry()) {
        if (command.name == name)
            return &command;
    }
    return nullptr;
}

// A name within a third of its letters (at least two edits) of one
// subcommand: "downlaod" is "download"; "x" is nothing.
QString NearestSubcommand(const QString &name)
{
    QString nearest;
    // best starts one above the allowed distance. For the 8-letter "downlaod": max(2, 2) + 1 = 3,
    // and distance 2 is accepted. The strict < keeps the alphabetically first of equally close
    // names. Only the input is lowered.
    qsizetype best = std::max<qsizetype>(2, name.size() / 3) + 1;
    for (const Subcommand &command : registry()) {
        const qsizetype distance = editDistance(name.toLower(), command.name);
        if (distance < best) {
            best = distance;
            nearest = command.name;
        }
    }
    return nearest;
}

int UsageError(const Subcommand &command, const QString &reason)
{
    PrintErr(QStringLiteral("patentdl %1: %2").arg(command.name, reason));
    PrintErr(QStringLiteral("usage: patentdl ") + command.usage);
    PrintErr(QStringLiteral("Try 'patentdl %1 --help' for more information.").arg(command.name));
    return 2;
}
