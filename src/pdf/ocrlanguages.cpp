/*
 * Chooses Tesseract language lists from publication numbers and checks a list's form. It also
 * finds the OCR helper and checks that every language's data file is installed. The file-based
 * choice extracts a number and feeds it to the number-based one.
 */
#include "pdf/ocrlanguages.h"

#include "base/programfiles.h"
#include "base/showntext.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

QString OcrLanguagesForNumber(const QString &number)
{
    // Only the first two letters count, in any case, so "ep123" means EP. An empty number falls
    // through to English.
    const QString office = number.left(2).toUpper();
    if (office == QLatin1String("EP") || office == QLatin1String("WO"))
        return QStringLiteral("eng+deu+fra");
    if (office == QLatin1String("DE") || office == QLatin1String("AT") || office == QLatin1String("CH"))
        return QStringLiteral("deu");
    if (office == QLatin1String("FR"))
        return QStringLiteral("fra");
    if (office == QLatin1String("CN"))
        return QStringLiteral("chi_sim");
    return QStringLiteral("eng");
}

QString OcrLanguagesForFile(const QString &pdfPath)
{
    // The number must end the base name: two capitals, at least four digits, then at most one
    // letter and one digit. "Title-EP1234567A1" yields "EP1234567A1"; a lowercase "ep1234567" does
    // not match, so the result is English.
    static const QRegularExpression number(QStringLiteral("([A-Z]{2})\\d{4,}[A-Z]?\\d?$"));
    const QRegularExpressionMatch match = number.match(QFileInfo(pdfPath).completeBaseName());
    return OcrLanguagesForNumber(match.hasMatch() ? match.captured(0) : QString());
}

bool IsOcrLanguageList(const QString &languages)
{
    // Each name has 1 to 32 characters. "", "eng+", "+eng" and "../x" all fail.
    static const QRegularExpression list(QStringLiteral("^[a-z0-9_]{1,32}(\\+[a-z0-9_]{1,32})*$"));
    return list.match(languages).hasMatch();
}

QString OcrProgram()
{
    const QString name = QStringLiteral("patentdl-ocr");
    const QString found = FindHelperProgram(name);
    return found.isEmpty() ? QCoreApplication::applicationDirPath() + QLatin1Char('/') + name : found;
}

QString MissingOcrLanguage(const QString &languages)
{
    QString folder = qEnvironmentVariable("TESSDATA_PREFIX");
    // The default folder is used when the variable is unset and also when it is empty.
    if (folder.isEmpty())
        folder = QStringLiteral("/usr/share/tesseract-ocr/5/tessdata");
    QStringList wanted = languages.split(QLatin1Char('+'), Qt::SkipEmptyParts);
    wanted.append(QStringLiteral("osd")); // the pages' orientation
    for (const QString &language : std::as_const(wanted)) {
        // The first missing file is reported. The package name swaps '_' for '-', so chi_sim names
        // tesseract-ocr-chi-sim.
        if (!QFileInfo(QDir(folder).filePath(language + QStringLiteral(".traineddata"))).isFile())
            return ShownText("OcrLanguages", MissingOcrLanguageText)
                .arg(language,
                     QStringLiteral("tesseract-ocr-") + QString(language).replace(QLatin1Char('_'), QLatin1Char('-')));
    }
    return {};
}
