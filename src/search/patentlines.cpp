#include "search/patentlines.h"

#include "download/downloaditem.h"

#include <QStringList>

namespace {
QString field(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (const QChar c : {QLatin1Char('\r'), QLatin1Char('\n'), QLatin1Char('\t')})
        text.replace(c, QLatin1Char(' '));
    return text;
}

QString joined(const QStringList &fields)
{
    QStringList cleaned;
    for (const QString &f : fields)
        cleaned.append(field(f));
    return cleaned.join(QLatin1Char('\t'));
}
}

QString PatentRecordLine(const PatentRecord &r)
{
    QStringList fields{r.title,      r.numberAndDate, r.inventors,    r.applicants,
                       r.cpcClasses, r.ipcClasses,    r.priorityDate, r.detailUrl};
    if (!r.familyId.isEmpty())
        fields.append(r.familyId);
    return joined(fields);
}

std::optional<PatentRecord> ParsePatentRecordLine(const QString &line)
{
    QString text = line;
    if (text.endsWith(QLatin1Char('\r')))
        text.chop(1);
    const QStringList fields = text.split(QLatin1Char('\t'));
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
    r.familyId = fields.value(8).trimmed();
    return r;
}

QString DownloadRowLine(const DownloadItem &item)
{
    return joined({item.key, item.name, item.type, item.folder, item.referer});
}
