/*
 * Builds made-up patent data from nothing but the query text and a result index, so the same query
 * always gives the same patents. DemoPatentAt makes search results, with awkward titles and names
 * at fixed slots of each page. DemoOpsPatentAt regroups those into families of repeating sizes.
 * DemoOpsPublicationsOf answers a pn=EP number query with an application and its grant. The
 * page-count and seed functions give stable figures for a number.
 */
#include "demo/democatalogue.h"

#include <QRegularExpression>

namespace {
// Function-local statics, built on first use.
const QStringList &titles()
{
    static const QStringList list{
        QStringLiteral("Method for producing a widget"),
        QStringLiteral("Widget holder with adjustable clamp"),
        QStringLiteral("Device for sorting small parts"),
        QStringLiteral("Cable guide for rotating machinery"),
        QStringLiteral("Process for coating a metal strip"),
        QStringLiteral("Valve assembly and method of operating the same"),
        QStringLiteral("Battery housing with cooling channels"),
        QStringLiteral("Sensor arrangement for detecting wear"),
        QStringLiteral("Composite panel and method of manufacture"),
        QStringLiteral("Fastening element for facade elements"),
        QStringLiteral("Apparatus for drying bulk material"),
        QStringLiteral("Container closure with tamper evidence"),
    };
    return list;
}

const QStringList &people()
{
    static const QStringList list{
        QStringLiteral("MUELLER HANS [DE]"), QStringLiteral("DUPONT MARIE [FR]"), QStringLiteral("ROSSI LUCA [IT]"),
        QStringLiteral("SMITH JOHN [GB]"),   QStringLiteral("NOVAK PETRA [CZ]"),  QStringLiteral("JANSEN PIETER [NL]"),
        QStringLiteral("LARSSON ERIK [SE]"), QStringLiteral("GARCIA ANA [ES]"),
    };
    return list;
}

const QStringList &companies()
{
    static const QStringList list{
        QStringLiteral("ACME GMBH [DE]"),           QStringLiteral("WIDGETWORKS SA [FR]"),
        QStringLiteral("NORDTECH AB [SE]"),         QStringLiteral("BRIGHT PARTS LTD [GB]"),
        QStringLiteral("INDUSTRIA ROSSI SPA [IT]"),
    };
    return list;
}

// The text is lowered first, so case never changes the seed. Unsigned arithmetic wraps, and the
// result always lies in 0 to 7999.
int seedOf(const QString &query)
{
    uint seed = 17;
    for (const QChar c : query.toLower())
        seed = seed * 31 + c.unicode();
    return int(seed % 8000);
}

QString dateText(int year, int month, int day)
{
    // Month and day are zero-padded: (2015, 3, 7) gives "2015-03-07".
    return QStringLiteral("%1-%2-%3").arg(year).arg(month, 2, 10, QLatin1Char('0')).arg(day, 2, 10, QLatin1Char('0'));
}
}

QString DemoPatent::compactDate() const
{
    // The first publication's date without dashes, "2015-03-07" becoming "20150307"; empty when
    // there is no publication.
    return publications.isEmpty() ? QString() : QString(publications.first().date).remove(QLatin1Char('-'));
}

QString DemoPatent::query() const
{
    return QStringLiteral("CC=%1&NR=%2&KC=%3&FT=D&ND=3&date=%4&DB=EPODOC&locale=en_EP")
        .arg(country, nr(), kind, compactDate());
}

DemoPatent DemoPatentAt(const QString &query, int index)
{
    const int seed = seedOf(query);
    DemoPatent patent;
    // With seed 5 and index 2, the number is 1000000 + 500 + 14 = 1000514.
    const int number = 1000000 + seed * 100 + index * 7;
    patent.digits = QString::number(number);
    patent.kind = QStringLiteral("A1");
    // The slot repeats on every page, so slots 3, 5 and 11 carry their odd data on each page.
    const int slot = index % DemoResultsPerPage;
    if (slot == 3) {
        // Every character a file name may not hold.
        patent.title = QStringLiteral("Widget/holder: \"clamp\" <fast>? | *star* \\ edition.");
    } else if (slot == 11) {
        patent.title = QStringLiteral("Very long title ");
        // Whole phrases are appended until at least 300 characters, then the title is cut to
        // exactly 300.
        while (patent.title.size() < 300)
            patent.title += QStringLiteral("of a widget holder ");
        patent.title = patent.title.left(300);
    } else {
        patent.title = titles().at((seed + index) % titles().size());
    }
    const int person = (seed + index) % people().size();
    // Two inventors, three apart in the list, so they always differ.
    patent.inventors = {people().at(person), people().at((person + 3) % people().size())};
    if (slot == 5)
        patent.inventors.first() = QStringLiteral("M?LLER J?RGEN [DE]"); // names the service could not render
    patent.applicants = {companies().at((seed + index) % companies().size())};
    if (slot == 5)
        patent.applicants.append(QStringLiteral("SOCI?T? G?N?RALE [FR]"));
    patent.cpcClasses = {QStringLiteral("B65G47/%1").arg(10 + index % 80), QStringLiteral("B07C5/%1").arg(index % 40)};
    patent.ipcClasses = {QStringLiteral("B65G47/%1").arg(10 + index % 80)};
    // Day stops at 28 so every month has it. Index 13 gives 2011-02-14.
    const int year = 2010 + index % 12;
    const int month = 1 + index % 12;
    const int day = 1 + index % 28;
    patent.publications.append(
        {QStringLiteral("EP") + patent.digits, QStringLiteral("A1"), dateText(year, month, day)});
    // Every third index also gets a B1 publication two years later.
    if (index % 3 == 0)
        patent.publications.append(
            {QStringLiteral("EP") + patent.digits, QStringLiteral("B1"), dateText(year + 2, month, day)});
    patent.priorityDate = dateText(year - 1, month, day);
    return patent;
}

// 1 to 12 pages for a positive number, 0 otherwise. "1000514" leaves 2 after dividing by 12, so it
// gets 3 pages.
int DemoPageCount(const QString &digits)
{
    bool ok = false;
    const qlonglong number = digits.toLongLong(&ok);
    if (!ok || number <= 0)
        return 0;
    return int(1 + number % 12);
}

DemoPatent DemoOpsPatentAt(const QString &query, int index)
{
    // Families of 3, 2, 4 and 2 members repeat every 11 indexes, four families per cycle. Index
    // 14: head starts at 11; 14 is past the first family of 3, so head becomes 14, family 5 and
    // member 0.
    static const int sizes[] = {3, 2, 4, 2};
    constexpr int cycle = 3 + 2 + 4 + 2;
    int family = (index / cycle) * 4;
    int head = index - index % cycle;
    for (const int size : sizes) {
        if (index < head + size)
            break;
        head += size;
        ++family;
    }
    const int member = index - head;
    static const QStringList countries{QStringLiteral("WO"), QStringLiteral("EP"), QStringLiteral("US"),
                                       QStringLiteral("CN")};
    static const QStringList kinds{QStringLiteral("A1"), QStringLiteral("A1"), QStringLiteral("B2"),
                                   QStringLiteral("A")};
    // Country and kind come from the same index, so WO pairs with A1, EP with A1, US with B2 and
    // CN with A.
    const int which = (member + family) % countries.size();

    // Title, names and classes come from the family's first index; the number comes from the index
    // itself.
    DemoPatent patent = DemoPatentAt(query, head);
    const DemoPatent own = DemoPatentAt(query, index);
    patent.country = countries.at(which);
    patent.digits = own.digits;
    patent.kind = kinds.at(which);
    QString date = patent.publications.first().date;
    // The year moves forward by the member's position; member 0 keeps the first member's date.
    date.replace(0, 4, QString::number(date.left(4).toInt() + member));
    patent.publications = {{patent.country + patent.digits, patent.kind, date}};
    patent.familyId = QString::number(40000000 + seedOf(query) * 1000 + family);
    return patent;
}

QList<DemoPatent> DemoOpsPublicationsOf(const QString &query)
{
    // Accepts pn=EP with optional spaces and quotes, in any case, followed by 1 to 9 digits.
    static const QRegularExpression number(QStringLiteral("^\\s*pn\\s*=\\s*\"?EP([0-9]{1,9})\"?\\s*$"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = number.match(query);
    if (!match.hasMatch() || DemoPageCount(match.captured(1)) == 0)
        return {};
    // Converting to a number and back drops leading zeros, so "EP00123" and "EP123" give the same
    // canonical query and the same publications.
    const QString digits = QString::number(match.captured(1).toLongLong());
    // The same publications however the query is spelt.
    const QString canonical = QStringLiteral("pn=EP") + digits;
    DemoPatent application = DemoPatentAt(canonical, 0);
    application.digits = digits;
    application.kind = QStringLiteral("A1");
    const QString date = application.publications.first().date;
    application.publications = {{QStringLiteral("EP") + digits, application.kind, date}};
    // Built as for family 0 of the canonical query.
    application.familyId = QString::number(40000000 + seedOf(canonical) * 1000);
    DemoPatent grant = application;
    grant.kind = QStringLiteral("B1");
    // The grant keeps the application's month and day, two years later.
    grant.publications = {{QStringLiteral("EP") + digits, grant.kind,
                           QString(date).replace(0, 4, QString::number(date.left(4).toInt() + 2))}};
    return {application, grant};
}

int DemoOpsPageCount(const QString &country, const QString &digits, const QString &kind)
{
    const int pages = DemoPageCount(digits);
    const bool grantedEp = country == QLatin1String("EP") && kind.startsWith(QLatin1Char('B'));
    // Only a granted EP publication with pages gets one page more.
    return pages > 0 && grantedEp ? pages + 1 : pages;
}

quint32 DemoPageSeed(const QString &digits, int page)
{
    // The same digits and page always give the same seed, and consecutive pages give consecutive
    // seeds.
    return quint32(digits.toULongLong() % 1000003u) * 131u + quint32(page);
}
