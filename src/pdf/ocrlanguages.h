#pragma once

#include <QString>

// Which of Tesseract's languages read a publication's pages, by the office
// that published it: EP and WO in English, German and French; DE, AT and CH
// in German; FR in French; CN in simplified Chinese; the rest in English.
// "EP1234567A1" -> "eng+deu+fra".
QString OcrLanguagesForNumber(const QString &number);

// The same for a joined PDF, by the publication number its name ends with
// ("Title-EP1234567A1.pdf"); English when the name holds none.
QString OcrLanguagesForFile(const QString &pdfPath);

// True for "eng" or "eng+deu": Tesseract's names, a-z, 0-9 and _, joined
// by '+'. Never a path.
bool IsOcrLanguageList(const QString &languages);

// patentdl-ocr beside the running program, or where an installation puts it.
QString OcrProgram();

// Empty when Tesseract's data for every language (and for the pages'
// orientation) is installed, else the message naming the Debian package.
QString MissingOcrLanguage(const QString &languages);
// Given translated in the context "OcrLanguages".
inline const QString MissingOcrLanguageText = QStringLiteral(
    QT_TRANSLATE_NOOP("OcrLanguages", "未安装OCR语言数据%1（请安装Debian软件包%2）"));
