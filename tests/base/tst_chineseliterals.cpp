// Every Chinese string literal under src/ is either a source text Qt's
// translation tools read (tr, translate, QT_TRANSLATE_NOOP) or on the short
// list below of texts that stay Chinese on purpose. So a text a window shows
// (a message box, a text put together at run time) cannot stay untranslatable
// unnoticed.

#include "support/testmain.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// One string literal of a source: its line, its text between the quotes (as
// written, escapes untouched) and where it stands in the code without its
// comments, in which every literal reads "@<index>" between quotes.
struct Literal
{
    int line = 0;
    QString text;
    qsizetype codePosition = 0;
};

struct Lexed
{
    QString code;
    QList<Literal> literals;
};

bool IdentifierChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// A quote after a number is a digit separator (1'000), not a character literal.
bool DigitSeparatorAt(const QString &source, qsizetype at)
{
    qsizetype start = at;
    while (start > 0 && IdentifierChar(source.at(start - 1)))
        --start;
    return start < at && source.at(start).isDigit();
}

// The code of a source without comments, and its string literals.
Lexed Lex(const QString &source)
{
    static const QRegularExpression rawOpening(QStringLiteral("\\G(?:u8|u|U|L)?R\"([^()\\\\ ]{0,16})\\("));
    Lexed lexed;
    int line = 1;
    const qsizetype size = source.size();
    const auto addLiteral = [&](int at, const QString &text) {
        lexed.literals.append({at, text, lexed.code.size()});
        lexed.code += QStringLiteral("\"@%1\"").arg(lexed.literals.size() - 1);
    };
    qsizetype i = 0;
    while (i < size) {
        const QChar c = source.at(i);
        if (source.mid(i, 2) == QLatin1String("//")) {
            while (i < size && source.at(i) != QLatin1Char('\n'))
                ++i;
            lexed.code += QLatin1Char(' ');
            continue;
        }
        if (source.mid(i, 2) == QLatin1String("/*")) {
            const qsizetype end = source.indexOf(QLatin1String("*/"), i + 2);
            const qsizetype after = end < 0 ? size : end + 2;
            line += int(source.mid(i, after - i).count(QLatin1Char('\n')));
            lexed.code += QLatin1Char(' ');
            i = after;
            continue;
        }
        if ((c == QLatin1Char('R') || c == QLatin1Char('u') || c == QLatin1Char('U') || c == QLatin1Char('L'))
            && (i == 0 || !IdentifierChar(source.at(i - 1)))) {
            const auto raw = rawOpening.match(source, i);
            if (raw.hasMatch()) {
                const QString closing = QLatin1Char(')') + raw.captured(1) + QLatin1Char('"');
                const qsizetype from = raw.capturedEnd();
                qsizetype end = source.indexOf(closing, from);
                if (end < 0)
                    end = size;
                addLiteral(line, source.mid(from, end - from));
                line += int(source.mid(i, end - i).count(QLatin1Char('\n')));
                i = qMin(size, end + closing.size());
                continue;
            }
        }
        if (c == QLatin1Char('"') || (c == QLatin1Char('\'') && !DigitSeparatorAt(source, i))) {
            qsizetype j = i + 1;
            while (j < size && source.at(j) != c && source.at(j) != QLatin1Char('\n'))
                j += source.at(j) == QLatin1Char('\\') ? 2 : 1;
            if (c == QLatin1Char('"'))
                addLiteral(line, source.mid(i + 1, j - i - 1));
            else
                lexed.code += source.mid(i, j + 1 - i);
            i = j + 1;
            continue;
        }
        if (c == QLatin1Char('\n'))
            ++line;
        lexed.code += c;
        ++i;
    }
    return lexed;
}

bool HasChinese(const QString &text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0x3000 && u <= 0x303F) || (u >= 0x3400 && u <= 0x4DBF) || (u >= 0x4E00 && u <= 0x9FFF)
            || (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFF00 && u <= 0xFFEF) || c.isHighSurrogate())
            return true;
    }
    return false;
}

// Whether the code just before a literal makes it a source text lupdate reads:
// the first argument of tr(), the second of translate(), QT_TRANSLATE_NOOP()
// and QT_TRANSLATE_NOOP3(), or of QT_TR_NOOP(), each perhaps after literals it
// joins (a text split over lines).
bool Translatable(const QString &before)
{
    static const QRegularExpression sourcePlaces[] = {
        QRegularExpression(QStringLiteral("(?<![\\w])tr\\s*\\(\\s*(?:\"@\\d+\"\\s*)*$")),
        QRegularExpression(QStringLiteral("(?<![\\w])translate\\s*\\(\\s*\"@\\d+\"\\s*,\\s*(?:\"@\\d+\"\\s*)*$")),
        QRegularExpression(
            QStringLiteral("(?<![\\w])QT_TRANSLATE_NOOP3?\\s*\\(\\s*\"@\\d+\"\\s*,\\s*(?:\"@\\d+\"\\s*)*$")),
        QRegularExpression(QStringLiteral("(?<![\\w])QT_TR_NOOP\\s*\\(\\s*(?:\"@\\d+\"\\s*)*$")),
    };
    for (const QRegularExpression &place : sourcePlaces) {
        if (place.match(before).hasMatch())
            return true;
    }
    return false;
}

// The Chinese literals of one source that are not source texts, as
// "line: text".
QStringList UntranslatableChinese(const QString &source)
{
    const Lexed lexed = Lex(source);
    QStringList found;
    for (const Literal &literal : lexed.literals) {
        if (!HasChinese(literal.text))
            continue;
        const qsizetype from = qMax<qsizetype>(0, literal.codePosition - 400);
        if (!Translatable(lexed.code.mid(from, literal.codePosition - from)))
            found << QStringLiteral("%1: \"%2\"").arg(literal.line).arg(literal.text);
    }
    return found;
}

// What stays Chinese on purpose: a file (or a folder, ending in "/") under
// src/ whose Chinese is all data, or one literal of a file. Short on purpose:
// a text a window shows belongs in tr() or translate(), and data that a view
// shows is marked with QT_TRANSLATE_NOOP and translated there.
struct Kept
{
    const char *file;
    const char *literal; // nullptr: every Chinese literal of the file or folder
};

const Kept KeptChinese[] = {
    // Settings keys and stored settings values: the settings file keeps them.
    {"base/settingskeys.h", nullptr},
    // AppTitle() names the settings file, the data folder and the keyring service.
    {"base/apptitle.h", nullptr},
    // The language menu's fixed texts, bilingual or in their own language, readable whatever is in force.
    {"ui/languagemenu.cpp", nullptr},
    // Said in the language just chosen, not the one in force: a fixed text.
    {"base/interfacelanguage.cpp", "界面语言将在下次启动程序时更改。"},
    // The duplicate policy as stored in the settings; the toolbar shows its own tr() captions.
    {"base/runtimesettings.cpp", "跳过"},
    {"base/runtimesettings.cpp", "覆盖"},
    {"base/runtimesettings.cpp", "重命名"},
    // Compared with a stored status, in lower case.
    {"search/analysisrules.cpp", "无pdf"},
    // A font family name.
    {"search/ui/searchwindowpanes.cpp", "宋体"},
    // Which listing the cache viewer shows: compared, never shown.
    {"tools/cacheviewer.h", "我的缓存"},
    {"tools/cacheviewer.h", "所有缓存"},
    // Object names of menu entries.
    {"download/ui/downloadwindowmenus.cpp", "menu检查并纠正磁盘文件类型"},
    {"download/ui/downloadwindowmenus.cpp", "menu打开文件判断类型"},
    // Corner brackets written into saved file names in place of "[" and "]".
    {"download/naming.cpp", "『"},
    {"download/naming.cpp", "』"},
    // The start of the merge tool's printed result; the window shows CompletedStatus(), one translatable text.
    {"pdf/mergeoutput.h", "合并完成."},
    // The section bookmarks written into joined PDF files.
    {"pdf/recordinfo.cpp", nullptr},
    // The command line prints its texts as they are and never translates.
    {"cli/", nullptr},
};

// The entry of KeptChinese that keeps a literal of a file, or -1.
int KeptEntry(const QString &file, const QString &literal)
{
    for (int entry = 0; entry < int(std::size(KeptChinese)); ++entry) {
        const Kept &kept = KeptChinese[entry];
        const QString keptFile = QString::fromUtf8(kept.file);
        const bool fileMatches = keptFile.endsWith(QLatin1Char('/')) ? file.startsWith(keptFile) : file == keptFile;
        if (fileMatches && (!kept.literal || literal == QString::fromUtf8(kept.literal)))
            return entry;
    }
    return -1;
}

QString SourceRoot()
{
#ifdef PATENTDL_SOURCE_DIR
    return QStringLiteral(PATENTDL_SOURCE_DIR "/src");
#else
    return QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/../../src");
#endif
}
}

class TestChineseLiterals final : public QObject
{
    Q_OBJECT
private slots:
    void scan_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("tr: accepted?") << "label->setText(tr(\"停止\"));" << QStringList();
        QTest::newRow("tr with a count: accepted?") << "tr(\"共%n个文件\", nullptr, n)" << QStringList();
        QTest::newRow("translate, source on the next line: accepted?")
            << "QCoreApplication::translate(\"Ctx\",\n        \"下载完成\")" << QStringList();
        QTest::newRow("QT_TRANSLATE_NOOP in QStringLiteral: accepted?")
            << "inline const QString A = QStringLiteral(QT_TRANSLATE_NOOP(\"RowText\", \"成功\"));" << QStringList();
        QTest::newRow("QT_TRANSLATE_NOOP3: accepted?")
            << "QT_TRANSLATE_NOOP3(\"Ctx\", \"文件\", \"menu\")" << QStringList();
        QTest::newRow("a text split over lines in tr: accepted?") << "tr(\"第一行\"\n   \"第二行\")" << QStringList();
        QTest::newRow("QStringLiteral: refused?") << "x = QStringLiteral(\"停止\");" << QStringList{"1: \"停止\""};
        QTest::newRow("a message box text: refused?")
            << "\nQMessageBox::warning(this, title, QString(\"出错了\"));" << QStringList{"2: \"出错了\""};
        QTest::newRow("built at run time: refused?")
            << "s = \"已下载\" + QString::number(n);" << QStringList{"1: \"已下载\""};
        QTest::newRow("str() is not tr(): refused?") << "str(\"中文\")" << QStringList{"1: \"中文\""};
        QTest::newRow("context of translate is no source: refused?")
            << "QCoreApplication::translate(\"上下文\", \"x\")" << QStringList{"1: \"上下文\""};
        QTest::newRow("comments: skipped?") << "// \"中文\"\n/* \"中文\"\n \"中文\" */ int a;" << QStringList();
        QTest::newRow("a quote in a character literal: skipped?")
            << "c == u'\"' ? tr(\"引号\") : QString();" << QStringList();
        QTest::newRow("an escaped quote: skipped?") << "tr(\"说\\\"是\\\"\")" << QStringList();
        QTest::newRow("raw literal: refused, with its line?")
            << "int a = 1'000;\nR\"(多\n行)\"; QStringLiteral(\"中\")" << QStringList{"2: \"多\n行\"", "3: \"中\""};
        QTest::newRow("no Chinese: ignored?") << "QStringLiteral(\"plain\")" << QStringList();
    }
    void scan()
    {
        QFETCH(QString, source);
        QFETCH(QStringList, found);
        QCOMPARE(UntranslatableChinese(source), found);
    }

    void keptList()
    {
        QVERIFY(KeptEntry(QStringLiteral("cli/download.cpp"), QStringLiteral("停止下载")) >= 0);
        QVERIFY(KeptEntry(QStringLiteral("base/settingskeys.h"), QStringLiteral("重命名")) >= 0);
        QVERIFY(KeptEntry(QStringLiteral("base/runtimesettings.cpp"), QStringLiteral("重命名")) >= 0);
        QCOMPARE(KeptEntry(QStringLiteral("base/runtimesettings.cpp"), QStringLiteral("停止")), -1);
        QCOMPARE(KeptEntry(QStringLiteral("app/clipage.cpp"), QStringLiteral("停止")), -1);
    }

    // Every Chinese literal under src/ is a source text or kept on purpose,
    // and every entry of the kept list still keeps something.
    void sourcesTranslatable()
    {
        const QString root = QDir::cleanPath(SourceRoot());
        QVERIFY2(QFileInfo(root).isDir(), qPrintable(root));
        QStringList faults;
        QList<bool> used(int(std::size(KeptChinese)), false);
        int files = 0;
        int chinese = 0;
        QDirIterator it(root, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString relative = path.mid(root.size() + 1);
            QFile file(path);
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
            const QString source = QString::fromUtf8(file.readAll());
            ++files;
            const Lexed lexed = Lex(source);
            for (const Literal &literal : lexed.literals)
                chinese += HasChinese(literal.text) ? 1 : 0;
            for (const QString &found : UntranslatableChinese(source)) {
                const qsizetype colon = found.indexOf(QLatin1String(": \""));
                const QString text = found.mid(colon + 3, found.size() - colon - 4);
                const int entry = KeptEntry(relative, text);
                if (entry >= 0)
                    used[entry] = true;
                else
                    faults << QStringLiteral("src/%1:%2").arg(relative, found);
            }
        }
        QVERIFY(files > 100);
        QVERIFY(chinese > 100);
        for (int entry = 0; entry < used.size(); ++entry) {
            if (!used.at(entry))
                faults << QStringLiteral("kept list: src/%1 %2 keeps nothing any more")
                              .arg(QString::fromUtf8(KeptChinese[entry].file),
                                   KeptChinese[entry].literal ? QString::fromUtf8(KeptChinese[entry].literal)
                                                              : QStringLiteral("(every literal)"));
        }
        QVERIFY2(faults.isEmpty(),
                 qPrintable(QStringLiteral("Chinese literals neither translatable nor kept on purpose "
                                           "(wrap them in tr() or QCoreApplication::translate()):\n")
                            + faults.join(QLatin1Char('\n'))));
    }
};

PATENTDL_TEST_MAIN(TestChineseLiterals)
#include "tst_chineseliterals.moc"
