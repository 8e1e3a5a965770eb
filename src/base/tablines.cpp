/*
 * Joins the fields with TAB after each field's CRLF pairs and other control characters become
 * spaces.
 */
#include "base/tablines.h"

QString TabSeparatedLine(const QStringList &fields)
{
    QStringList cleaned;
    cleaned.reserve(fields.size());
    for (QString field : fields) {
        // CRLF goes first, so that a Windows line break becomes one space, not two.
        field.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        for (QChar &c : field) {
            if (c.category() == QChar::Other_Control)
                c = QLatin1Char(' ');
        }
        cleaned.append(field);
    }
    return cleaned.join(QLatin1Char('\t'));
}
