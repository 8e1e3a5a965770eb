/*
 * Reads the OPS images answer. It takes the first document instance described as FullDocument and
 * gathers its page count, link, sections and whether it is offered as PDF, then builds the address
 * of one page of it.
 */
#include "search/opsimages.h"

#include "search/analysisrules.h"
#include "search/opsbiblio.h"

#include <QXmlStreamReader>

namespace {
OpsFullDocument readInstance(QXmlStreamReader &xml)
{
    OpsFullDocument doc;
    // toInt gives 0 for a missing or non-numeric attribute, which keeps found false.
    doc.pages = xml.attributes().value(QLatin1String("number-of-pages")).toInt();
    doc.link = xml.attributes().value(QLatin1String("link")).toString().trimmed();
    bool pdf = false;
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("document-format")) {
                // Any document-format of application/pdf sets pdf; other formats listed beside it
                // do not clear it.
                if (xml.readElementText().trimmed() == QLatin1String("application/pdf"))
                    pdf = true;
                continue;
            }
            if (xml.name() == QLatin1String("document-section")) {
                const QXmlStreamAttributes attributes = xml.attributes();
                doc.sections.append({attributes.value(QLatin1String("name")).toString().trimmed(),
                                     attributes.value(QLatin1String("start-page")).toString().trimmed()});
            }
            // Sections and other elements are not consumed, so each raises depth until its end
            // tag.
            ++depth;
        } else if (xml.isEndElement()) {
            --depth;
        }
    }
    // All three are needed: PDF offered, at least one page, and a link.
    doc.found = pdf && doc.pages > 0 && !doc.link.isEmpty();
    return doc;
}
}

OpsFullDocument ParseOpsFullDocument(const QByteArray &xmlText)
{
    QXmlStreamReader xml(xmlText);
    while (!xml.atEnd()) {
        xml.readNext();
        // The match on "FullDocument" is exact and case-sensitive; only the first such instance is
        // read.
        if (xml.isStartElement() && xml.name() == QLatin1String("document-instance")
            && xml.attributes().value(QLatin1String("desc")) == QLatin1String("FullDocument")) {
            OpsFullDocument doc = readInstance(xml);
            // A parse error inside the instance gives a default result, with found false.
            if (xml.hasError())
                return {};
            return doc;
        }
    }
    return {};
}

QString OpsPageAddress(const QString &base, const QString &link, int page)
{
    // For example, link ".../fullimage" and page 3 give ".../fullimage.pdf?Range=3".
    return OpsRestAddress(base, link + QStringLiteral(".pdf?Range=") + QString::number(page));
}
