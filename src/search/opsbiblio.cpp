/*
 * Parses the XML of an Open Patent Services bibliographic search into PatentRecords and builds the
 * service's addresses. ParseOpsSearchPage walks the stream once; at each exchange-document it
 * seeds a DocumentReader from the element's attributes and hands it to readExchangeDocument, whose
 * helpers each consume one child element and fill the reader's fields. record() then joins the
 * gathered lists with '|' and formats the dates and the detail address. The depth counters make
 * each helper return only at the end tag of the element it started in, so the outer loop resumes
 * in the right place. OpsDocIdFromDetailUrl reads back the id that OpsDetailUrl writes, and the
 * last functions normalise dates, names and IPC groups.
 */
#include "search/opsbiblio.h"

#include <QRegularExpression>
#include <QStringList>
#include <QUrl>
#include <QXmlStreamReader>

namespace {
// Looked for anywhere in the URL's path, so a base that itself has a path before it still matches.
const QString DocdbPath = QStringLiteral("/rest-services/published-data/publication/docdb/");

// The fields of one exchange-document while it is being read.
struct DocumentReader
{
    // The first invention-title in any language; englishTitle is the first one with lang "en", and
    // record() prefers it.
    QString firstTitle;
    QString englishTitle;
    OpsDocId id;
    QString publicationDate;
    // The epodoc names and the names as filed are kept apart, so record() uses one list or the
    // other and never mixes them.
    QStringList epodocInventors, originalInventors;
    QStringList epodocApplicants, originalApplicants;
    QStringList cpc;
    QStringList ipc;
    // Kept as raw eight-character text; for digits in yyyymmdd form, string order equals date
    // order.
    QString earliestPriority;
    QString familyId;

    PatentRecord record(const QString &base) const
    {
        PatentRecord r;
        r.title = englishTitle.isEmpty() ? firstTitle : englishTitle;
        // For example, country "EP", number "1234567", kind "A1" and date "20200115" give
        // "EP1234567(A1)2020-01-15".
        r.numberAndDate = id.country + id.number + QLatin1Char('(') + id.kind + QLatin1Char(')')
            + OpsDate(publicationDate);
        // Names in the epodoc form when the service gives them, else as filed.
        r.inventors = (epodocInventors.isEmpty() ? originalInventors : epodocInventors).join(QLatin1Char('|'));
        r.applicants = (epodocApplicants.isEmpty() ? originalApplicants : epodocApplicants).join(QLatin1Char('|'));
        // An empty list gives an empty text.
        r.cpcClasses = cpc.join(QLatin1Char('|'));
        r.ipcClasses = ipc.join(QLatin1Char('|'));
        r.priorityDate = OpsDate(earliestPriority);
        r.detailUrl = OpsDetailUrl(base, id);
        r.familyId = familyId;
        return r;
    }
};

void appendOnce(QStringList &list, const QString &value)
{
    // Drops empty values and repeats and keeps the order of first sight.
    if (!value.isEmpty() && !list.contains(value))
        list.append(value);
}

// <document-id document-id-type="docdb"><country/><doc-number/><kind/><date/></document-id>
void readDocdbId(QXmlStreamReader &xml, OpsDocId &id, QString &date)
{
    // readNextStartElement stops at the parent's end tag; unknown children are skipped whole, so a
    // date nested inside them cannot overwrite the publication date.
    while (xml.readNextStartElement()) {
        const auto name = xml.name();
        if (name == QLatin1String("country"))
            id.country = xml.readElementText().trimmed();
        else if (name == QLatin1String("doc-number"))
            id.number = xml.readElementText().trimmed();
        else if (name == QLatin1String("kind"))
            id.kind = xml.readElementText().trimmed();
        else if (name == QLatin1String("date"))
            date = xml.readElementText().trimmed();
        else
            xml.skipCurrentElement();
    }
}

void readPublicationReference(QXmlStreamReader &xml, DocumentReader &doc)
{
    while (xml.readNextStartElement()) {
        // Only the docdb form is read, so ids of other types cannot overwrite the country, number
        // and kind that the exchange-document's attributes already set.
        if (xml.name() == QLatin1String("document-id")
            && xml.attributes().value(QLatin1String("document-id-type")) == QLatin1String("docdb")) {
            readDocdbId(xml, doc.id, doc.publicationDate);
        } else {
            xml.skipCurrentElement();
        }
    }
}

void readPriorityClaims(QXmlStreamReader &xml, DocumentReader &doc)
{
    // Every date inside the claims counts; the earliest one is kept.
    int depth = 1;
    // depth starts at 1 for priority-claims itself; each start other than a date adds one and each
    // end tag takes one away, so the loop stops right after the end tag of priority-claims.
    // readElementText consumes a date's own end tag, so dates leave depth alone.
    while (depth > 0 && !xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("date")) {
                const QString date = xml.readElementText().trimmed();
                // Only eight-character dates count; "20190301" replaces "20190515" because it
                // sorts first.
                if (date.size() == 8 && (doc.earliestPriority.isEmpty() || date < doc.earliestPriority))
                    doc.earliestPriority = date;
            } else {
                ++depth;
            }
        } else if (xml.isEndElement()) {
            --depth;
        }
    }
}

// <applicant data-format="epodoc"><applicant-name><name>..</name></applicant-name></applicant>
void readParty(QXmlStreamReader &xml, QStringList &epodoc, QStringList &original)
{
    // The format is read from the party element itself, before the loop moves into its children.
    const bool isEpodoc = xml.attributes().value(QLatin1String("data-format")) == QLatin1String("epodoc");
    QString name;
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            // Each name element overwrites the one before, so only the last name inside a party is
            // kept.
            if (xml.name() == QLatin1String("name"))
                name = OpsName(xml.readElementText());
            else
                ++depth;
        } else if (xml.isEndElement()) {
            --depth;
        }
    }
    // A party without a name leaves name empty, and appendOnce drops it.
    appendOnce(isEpodoc ? epodoc : original, name);
}

// <patent-classification><classification-scheme scheme="CPCI"/><section>F</section>...
void readPatentClassification(QXmlStreamReader &xml, DocumentReader &doc)
{
    QString scheme, section, klass, subclass, mainGroup, subgroup;
    while (xml.readNextStartElement()) {
        const auto name = xml.name();
        if (name == QLatin1String("classification-scheme")) {
            scheme = xml.attributes().value(QLatin1String("scheme")).toString();
            // The scheme is an attribute, so the element's content is skipped.
            xml.skipCurrentElement();
        } else if (name == QLatin1String("section")) {
            section = xml.readElementText().trimmed();
        } else if (name == QLatin1String("class")) {
            klass = xml.readElementText().trimmed();
        } else if (name == QLatin1String("subclass")) {
            subclass = xml.readElementText().trimmed();
        } else if (name == QLatin1String("main-group")) {
            mainGroup = xml.readElementText().trimmed();
        } else if (name == QLatin1String("subgroup")) {
            subgroup = xml.readElementText().trimmed();
        } else {
            xml.skipCurrentElement();
        }
    }
    // Only CPCI entries with a section and a main group are kept; section F, class 16, subclass H,
    // main group 57 and subgroup 08 give "F16H57/08".
    if (scheme == QLatin1String("CPCI") && !section.isEmpty() && !mainGroup.isEmpty())
        appendOnce(doc.cpc, section + klass + subclass + mainGroup + QLatin1Char('/') + subgroup);
}

void readExchangeDocument(QXmlStreamReader &xml, DocumentReader &doc)
{
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        xml.readNext();
        // depth 1 is the exchange-document itself, so its end tag ends the loop.
        if (xml.isEndElement()) {
            --depth;
            continue;
        }
        if (!xml.isStartElement())
            continue;
        const auto name = xml.name();
        if (name == QLatin1String("publication-reference")) {
            // The helpers called from here consume their element through its end tag, so depth is
            // not raised for them.
            readPublicationReference(xml, doc);
        } else if (name == QLatin1String("invention-title")) {
            const bool english = xml.attributes().value(QLatin1String("lang")) == QLatin1String("en");
            const QString title = OpsName(xml.readElementText());
            if (doc.firstTitle.isEmpty())
                doc.firstTitle = title;
            if (english && doc.englishTitle.isEmpty())
                doc.englishTitle = title;
        } else if (name == QLatin1String("applicant")) {
            readParty(xml, doc.epodocApplicants, doc.originalApplicants);
        } else if (name == QLatin1String("inventor")) {
            readParty(xml, doc.epodocInventors, doc.originalInventors);
        } else if (name == QLatin1String("patent-classification")) {
            readPatentClassification(xml, doc);
        } else if (name == QLatin1String("classification-ipcr")) {
            // Each text child becomes one IPC group; a text OpsIpcGroup cannot parse gives an
            // empty value, which appendOnce drops.
            while (xml.readNextStartElement()) {
                if (xml.name() == QLatin1String("text"))
                    appendOnce(doc.ipc, OpsIpcGroup(xml.readElementText()));
                else
                    xml.skipCurrentElement();
            }
        } else if (name == QLatin1String("priority-claims")) {
            readPriorityClaims(xml, doc);
        } else if (name == QLatin1String("application-reference")) {
            xml.skipCurrentElement();
        } else {
            // Any other element is walked into, so known elements inside a wrapper, such as the
            // one around the bibliographic fields, are still found.
            ++depth;
        }
    }
}
}

QString OpsDocId::dotted() const
{
    // For example "EP.1234567.A1", the form the docdb paths use.
    return country + QLatin1Char('.') + number + QLatin1Char('.') + kind;
}

OpsSearchPage ParseOpsSearchPage(const QByteArray &xmlText, const QString &base)
{
    OpsSearchPage page;
    QXmlStreamReader xml(xmlText);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("biblio-search")) {
            // valid becomes true only once a biblio-search element is seen; totalCount is 0 when
            // the attribute is missing or not a number.
            page.valid = true;
            page.totalCount = xml.attributes().value(QLatin1String("total-result-count")).toLongLong();
        } else if (xml.name() == QLatin1String("exchange-document")) {
            DocumentReader doc;
            // The attributes seed the id; a docdb publication-reference read later replaces each
            // field it carries.
            doc.id.country = xml.attributes().value(QLatin1String("country")).toString();
            doc.id.number = xml.attributes().value(QLatin1String("doc-number")).toString();
            doc.id.kind = xml.attributes().value(QLatin1String("kind")).toString();
            doc.familyId = xml.attributes().value(QLatin1String("family-id")).toString().trimmed();
            readExchangeDocument(xml, doc);
            // Documents without a valid id are dropped without notice.
            if (doc.id.isValid())
                page.records.append(doc.record(base));
        }
    }
    // An XML error makes the page invalid, but the records read before the error stay in it.
    if (xml.hasError())
        page.valid = false;
    return page;
}

QString OpsRestAddress(const QString &base, const QString &path)
{
    QString root = base;
    // Slashes are trimmed on both sides, so base "B//" and path "/p" give "B/rest-services/p".
    while (root.endsWith(QLatin1Char('/')))
        root.chop(1);
    QString rest = path;
    while (rest.startsWith(QLatin1Char('/')))
        rest.remove(0, 1);
    return root + QStringLiteral("/rest-services/") + rest;
}

QString OpsDetailUrl(const QString &base, const OpsDocId &id)
{
    return OpsRestAddress(
        base, QStringLiteral("published-data/publication/docdb/") + id.dotted() + QStringLiteral("/biblio"));
}

OpsDocId OpsDocIdFromDetailUrl(const QString &detailUrl)
{
    const QString path = QUrl(detailUrl).path();
    const qsizetype at = path.indexOf(DocdbPath);
    if (at < 0)
        return {};
    // From ".../docdb/EP.1234567.A1/biblio" this takes "EP.1234567.A1"; anything other than
    // exactly three dot-separated parts gives an empty id.
    const QString rest = path.mid(at + DocdbPath.size()).section(QLatin1Char('/'), 0, 0);
    const QStringList parts = rest.split(QLatin1Char('.'));
    if (parts.size() != 3)
        return {};
    return OpsDocId{parts.at(0), parts.at(1), parts.at(2)};
}

bool IsOpsDetailUrl(const QString &detailUrl)
{
    return OpsDocIdFromDetailUrl(detailUrl).isValid();
}

QString OpsPublicPage(const OpsDocId &id)
{
    // "%3D" is the percent-encoded "=", so the query reads pn= followed by the compact number.
    return QStringLiteral("https://worldwide.espacenet.com/patent/search?q=pn%3D") + id.compact();
}

QString OpsDate(const QString &yyyymmdd)
{
    static const QRegularExpression eightDigits(QStringLiteral("^\\d{8}$"));
    const QString text = yyyymmdd.trimmed();
    // Text that is not eight digits comes back trimmed and otherwise unchanged, so "2020" stays
    // "2020", while "20200115" becomes "2020-01-15".
    if (!eightDigits.match(text).hasMatch())
        return text;
    return text.left(4) + QLatin1Char('-') + text.mid(4, 2) + QLatin1Char('-') + text.mid(6, 2);
}

QString OpsName(const QString &name)
{
    // simplified() trims the ends and turns each inner run of whitespace into one space.
    return name.simplified();
}

QString OpsIpcGroup(const QString &text)
{
    static const QRegularExpression group(QStringLiteral("^([A-H]\\d{2}[A-Z]\\d{1,4}/\\d{1,6})"));
    QString compact = text;
    // All whitespace goes first, so "F16H  57/08" becomes "F16H57/08" before matching; text that
    // does not start with a group gives an empty result.
    compact.remove(QRegularExpression(QStringLiteral("\\s+")));
    const auto match = group.match(compact);
    return match.hasMatch() ? match.captured(1) : QString();
}
