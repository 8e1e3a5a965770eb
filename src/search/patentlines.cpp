/*
 * Writes patent rows and download rows as tab-separated lines and reads patent rows back,
 * accepting the optional ninth family field.
 */
#include "search/patentlines.h"

#include "base/tablines.h"
#include "download/downloaditem.h"

#include <QStringList>

QString PatentRecordLine(const PatentRecord &r)
{
    QStringList fields{r.title,      r.numberAndDate, r.inventors,    r.applicants,
                       r.cpcClasses, r.ipcClasses,    r.priorityDate, r.detailUrl};
    if (!r.familyId.isEmpty())
        fields.append(r.familyId);
    return TabSeparatedLine(fields);
}

std::optional<PatentRecord> ParsePatentRecordLine(const QString &line)
{
    QString text = line;
    // A trailing CR from CRLF input is stripped so the last field reads clean.
    if (text.endsWith(QLatin1Char('\r')))
        text.chop(1);
    const QStringList fields = text.split(QLatin1Char('\t'));
    // The detail address is required because PatentList keys its rows by it.
    if ((fields.size() != 8 && fields.size() != 9) || fields.at(7).trimmed().isEmpty())
        return std::nullopt;
    PatentRecord r;
    r.title = fields.at(0);
    r.numberAndDate = fields.at(1);
    r.inventors = fields.at(2);
    r.applicants = fields.at(3);
    r.cpcClasses = fields.at(4);
    r.ipcClasses = fields.at(5);
    r.priorityDate = fields.at(6);
    r.detailUrl = fields.at(7).trimmed();
    // value(8) gives an empty family for eight-field lines.
    r.familyId = fields.value(8).trimmed();
    return r;
}

QString DownloadRowLine(const DownloadItem &item)
{
    return TabSeparatedLine({item.key, item.name, item.type, item.folder, item.referer});
}
