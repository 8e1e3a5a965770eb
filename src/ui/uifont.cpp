#include "ui/uifont.h"

#include <QApplication>

QStringList UiFontFamilies()
{
    // Debian's CJK font packages: fonts-noto-cjk, fonts-wqy-microhei,
    // fonts-wqy-zenhei; then the Windows and macOS ones.
    return {QStringLiteral("Noto Sans CJK SC"),
            QStringLiteral("WenQuanYi Micro Hei"),
            QStringLiteral("WenQuanYi Zen Hei"),
            QStringLiteral("Microsoft YaHei"),
            QStringLiteral("SimSun"),
            QStringLiteral("PingFang SC")};
}

void ApplyUiFont()
{
    QFont font = QApplication::font();
    QStringList families = UiFontFamilies();
    families.append(font.family()); // the desktop's own font for anything else
    font.setFamilies(families);
    QApplication::setFont(font);
}

QFont UiFont(qreal pointSize, const QStringList &preferred)
{
    QFont font = QApplication::font();
    font.setFamilies(preferred + font.families());
    if (pointSize > 0)
        font.setPointSizeF(pointSize);
    return font;
}
