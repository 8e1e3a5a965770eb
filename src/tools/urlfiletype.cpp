#include "tools/urlfiletype.h"

QString UrlFileType(const QString &text)
{
    static const QLatin1String schemeMark("://");
    QString rest = text;
    const qsizetype first = rest.indexOf(schemeMark, 0, Qt::CaseInsensitive);
    if (first >= 0) {
        // An address wrapped in another ("a://b://c") keeps the part between
        // the two marks.
        const qsizetype afterFirst = first + schemeMark.size();
        const qsizetype second = rest.indexOf(schemeMark, afterFirst + 1, Qt::CaseInsensitive);
        rest = second >= 0 ? rest.mid(afterFirst, second - afterFirst) : rest.mid(afterFirst);
    }

    rest.replace(QLatin1Char('/'), QLatin1Char('\\'));
    rest = rest.mid(rest.lastIndexOf(QLatin1Char('\\')) + 1);

    // Cut in this order: fragment, control characters, characters no file
    // name may hold, then the query.
    static const QChar cuts[] = {u'#', u'\b', u'\t', u'\n', u'\r', u':', u'*',
                                 u'<', u'>',  u'|',  u'"',  u'\'', u'=', u'?'};
    for (const QChar cut : cuts) {
        const qsizetype at = rest.indexOf(cut);
        if (at >= 0)
            rest.truncate(at);
    }

    const qsizetype dot = rest.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return {};
    const QString extension = rest.mid(dot + 1).trimmed();
    return extension.size() < 7 ? extension : QString();
}
