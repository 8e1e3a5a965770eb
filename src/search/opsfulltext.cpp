/*
 * Parses the XML answers of the OPS full-text services: the inquiry answer into flags for the
 * parts on offer, and the claims and description answers into parts, each with its language and
 * its texts. readParts scans the whole answer and hands the reader, standing on each matching
 * start tag, to readClaims or readDescription. Each of these counts depth until the element's own
 * end tag, so the outer scan resumes right after it. Parts with no text are dropped. A parse error
 * anywhere, or no matching element at all, gives nullopt.
 */
#include "search/opsfulltext.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

namespace {
// The text of the element the reader stands on, its children's included,
// white space runs made one space; the reader ends on its end tag.
QString elementText(QXmlStreamReader &xml)
{
    // IncludeChildElements joins the text of nested elements, so "<claim-text>1. A
    // <b>bolt</b></claim-text>" gives "1. A bolt"; simplified() trims it and folds newlines and
    // runs of spaces into one space.
    return xml.readElementText(QXmlStreamReader::IncludeChildElements).simplified();
}

// The claim number a piece starts with ("12. The method ..."), else 0.
int claimNumber(const QString &piece)
{
    // Anchored at the start: an optional "(", one to four digits, optional spaces, then ".", ")"
    // or ":". "(3) A device" gives 3 and "12. The method" gives 12; "A method 1." and "12345. x"
    // give 0, because a digit, not the punctuation, follows any four digits.
    static const QRegularExpression number(QStringLiteral("^\\(?(\\d{1,4})\\s*[.):]"));
    const QRegularExpressionMatch match = number.match(piece);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

// Reads one <claims>. Each <claim> is one claim, its pieces one line each;
// a lone <claim> whose pieces are numbered 1., 2., ... holds every claim,
// unnumbered pieces belonging to the claim before them.
PatentFullText::Part readClaims(QXmlStreamReader &xml)
{
    PatentFullText::Part part;
    // The lang attribute must be read while the reader still stands on the <claims> start tag,
    // before readNext moves it.
    part.lang = xml.attributes().value(QLatin1String("lang")).toString().trimmed();
    QList<QStringList> claims;
    // Depth 1 stands for <claims> itself. Other start tags raise it and end tags lower it, so the
    // loop stops on </claims>. A <claim-text> does not raise it, because elementText has already
    // consumed its end tag.
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("claim-text")) {
                const QString piece = elementText(xml);
                if (!piece.isEmpty()) {
                    // A <claim-text> outside any <claim> opens a group of its own, so its piece is
                    // not lost.
                    if (claims.isEmpty())
                        claims.append(QStringList());
                    claims.last().append(piece);
                }
                continue;
            }
            // Each <claim> opens a group, even one that turns out empty.
            if (xml.name() == QLatin1String("claim"))
                claims.append(QStringList());
            ++depth;
        } else if (xml.isEndElement()) {
            --depth;
        }
    }
    // Empty groups go, so at least one piece exists wherever claims.first().first() is read below.
    claims.removeIf([](const QStringList &pieces) { return pieces.isEmpty(); });
    // One group whose first piece is numbered 1 is one <claim> holding all claims. It is split by
    // numbering: "1. A bolt", "with a head", "2. The bolt of claim 1" give two texts, the first
    // "1. A bolt\nwith a head". A number that is not the next one, such as "5." when one text
    // exists, is joined to the text before it.
    if (claims.size() == 1 && claimNumber(claims.first().first()) == 1) {
        for (const QString &piece : claims.first()) {
            if (part.texts.isEmpty() || claimNumber(piece) == part.texts.size() + 1)
                part.texts.append(piece);
            else
                part.texts.last() += QLatin1Char('\n') + piece;
        }
        return part;
    }
    // Otherwise each group is one claim, its pieces joined by newlines.
    for (const QStringList &pieces : std::as_const(claims))
        part.texts.append(pieces.join(QLatin1Char('\n')));
    return part;
}

// Reads one <description> in the same depth-counting way, one text per non-empty <p>.
PatentFullText::Part readDescription(QXmlStreamReader &xml)
{
    PatentFullText::Part part;
    part.lang = xml.attributes().value(QLatin1String("lang")).toString().trimmed();
    QString loose; // text outside any paragraph
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("p")) {
                const QString paragraph = elementText(xml);
                if (!paragraph.isEmpty())
                    part.texts.append(paragraph);
                continue;
            }
            ++depth;
        } else if (xml.isEndElement()) {
            --depth;
        } else if (xml.isCharacters() && !xml.isWhitespace()) {
            // The leading space keeps separate runs of character data apart; simplified() below
            // removes the surplus.
            loose += QLatin1Char(' ') + xml.text().toString();
        }
    }
    // Loose text is used only when no paragraph was found, and then as a single text.
    if (part.texts.isEmpty() && !loose.simplified().isEmpty())
        part.texts.append(loose.simplified());
    return part;
}

std::optional<QList<PatentFullText::Part>> readParts(const QByteArray &text, QLatin1String element,
                                                     PatentFullText::Part (*read)(QXmlStreamReader &))
{
    QXmlStreamReader xml(text);
    QList<PatentFullText::Part> parts;
    // found is set even when every element yields no text, so such an answer gives an empty list
    // rather than nullopt.
    bool found = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == element) {
            found = true;
            PatentFullText::Part part = read(xml);
            if (!part.texts.isEmpty())
                parts.append(part);
        }
    }
    // Parts already read are discarded if the XML breaks later in the answer.
    if (xml.hasError() || !found)
        return std::nullopt;
    return parts;
}
}

QString OpsFullTextAddress(const QString &base, const OpsDocId &id, const QString &what)
{
    return OpsRestAddress(base,
                          QStringLiteral("published-data/publication/docdb/") + id.dotted() + QLatin1Char('/') + what);
}

OpsFullTextInquiry ParseOpsFullTextInquiry(const QByteArray &text)
{
    OpsFullTextInquiry inquiry;
    QXmlStreamReader xml(text);
    while (!xml.atEnd()) {
        xml.readNext();
        // desc is compared case-insensitively, and the flags are OR-ed across instances, so their
        // order and any repeats do not matter.
        if (xml.isStartElement() && xml.name() == QLatin1String("fulltext-instance")) {
            const auto desc = xml.attributes().value(QLatin1String("desc"));
            inquiry.claims = inquiry.claims || desc.compare(QLatin1String("claims"), Qt::CaseInsensitive) == 0;
            inquiry.description = inquiry.description
                || desc.compare(QLatin1String("description"), Qt::CaseInsensitive) == 0;
        }
    }
    // On a parse error both flags are cleared, so a truncated answer that did name its claims
    // reports neither.
    inquiry.valid = !xml.hasError();
    if (!inquiry.valid)
        inquiry.claims = inquiry.description = false;
    return inquiry;
}

std::optional<QList<PatentFullText::Part>> ParseOpsClaims(const QByteArray &xml)
{
    return readParts(xml, QLatin1String("claims"), readClaims);
}

std::optional<QList<PatentFullText::Part>> ParseOpsDescription(const QByteArray &xml)
{
    return readParts(xml, QLatin1String("description"), readDescription);
}
