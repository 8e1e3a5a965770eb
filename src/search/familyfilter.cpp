/*
 * Keeps one row per patent family. RowsBeyondOnePerFamily ranks each family's rows and returns
 * every row but the best, and KeepOnePerFamily removes those rows from a PatentList. The ranking
 * goes by authority preference, then earliest publication date, then list position. The preference
 * comes from a comma-separated setting, with the setting's default text as fallback when no code
 * is found.
 */
#include "search/familyfilter.h"

#include "base/settingskeys.h"
#include "search/patentlist.h"
#include "search/recordofpatent.h"

#include <QHash>
#include <QSet>

#include <tuple>

namespace {
// The earliest date among the row's publications; "" sorts after any date.
QString earliestPublication(const PatentRecord &row)
{
    // Dates are compared as text and empty ones are skipped, so a row with no dated publication
    // returns an empty string.
    QString earliest;
    for (const PatentRecordFile::Publication &publication : PublicationsOf(row.numberAndDate)) {
        if (!publication.date.isEmpty() && (earliest.isEmpty() || publication.date < earliest))
            earliest = publication.date;
    }
    return earliest;
}
}

QStringList FamilyAuthorities(const QString &setting)
{
    QStringList authorities;
    for (const QString &part : setting.split(QLatin1Char(','))) {
        // "EP, ,ep,WO" gives {"EP", "WO"}: blank parts vanish, and a repeated code keeps its first
        // place.
        const QString code = part.trimmed().toUpper();
        if (!code.isEmpty() && !authorities.contains(code))
            authorities.append(code);
    }
    return authorities;
}

QStringList FamilyAuthoritiesFromSettings()
{
    QStringList authorities = FamilyAuthorities(ReadSetting(Keys::OpsFamilyAuthorities));
    if (authorities.isEmpty())
        authorities = FamilyAuthorities(Keys::OpsFamilyAuthorities.defaultText());
    return authorities;
}

QString RowAuthority(const PatentRecord &row)
{
    const QString number = row.numberAndDate.trimmed();
    qsizetype letters = 0;
    // Only leading letters count, so a number that starts with a digit gives "": an authority that
    // is never named, which ranks last.
    while (letters < number.size() && number.at(letters).isLetter())
        ++letters;
    return number.left(letters).toUpper();
}

QList<int> RowsBeyondOnePerFamily(const QList<PatentRecord> &rows, const QStringList &authorities)
{
    auto rank = [&](int row) {
        const qsizetype preferred = authorities.indexOf(RowAuthority(rows.at(row)));
        const QString date = earliestPublication(rows.at(row));
        // Tuples compare left to right. An unnamed authority gets authorities.size() and ranks
        // after every named one. false sorts before true, so dated rows beat undated ones, and the
        // row index breaks ties. With {EP,WO,US,GB}, a US row dated 2015 ranks (2,…) and loses to
        // an EP row dated 2018, which ranks (0,…).
        return std::make_tuple(preferred < 0 ? authorities.size() : preferred, date.isEmpty(), date, row);
    };
    QHash<QString, int> kept; // family id -> the row that stays so far
    for (int row = 0; row < rows.size(); ++row) {
        const QString family = rows.at(row).familyId.trimmed();
        if (family.isEmpty())
            continue;
        auto it = kept.find(family);
        if (it == kept.end())
            kept.insert(family, row);
        else if (rank(row) < rank(*it))
            *it = row;
    }
    QList<int> beyond;
    for (int row = 0; row < rows.size(); ++row) {
        const QString family = rows.at(row).familyId.trimmed();
        // Both passes trim the family id, so " F" and "F" count as one family.
        if (!family.isEmpty() && kept.value(family) != row)
            beyond.append(row);
    }
    return beyond;
}

int KeepOnePerFamily(PatentList &list, const QStringList &authorities)
{
    QList<PatentRecord> rows;
    rows.reserve(list.count());
    for (int row = 0; row < list.count(); ++row)
        rows.append(list.at(row));
    QSet<QString> going;
    for (const int row : RowsBeyondOnePerFamily(rows, authorities))
        going.insert(rows.at(row).detailUrl);
    if (going.isEmpty())
        return 0;
    // Rows are matched by detail address rather than position, because each removal shifts the
    // positions.
    return list.removeRowsWhere([&going](const PatentRecord &r) { return going.contains(r.detailUrl); });
}
