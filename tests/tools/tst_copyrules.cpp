/*
 * Checks the pure copy rules through tables: splitting a path into folder, base and extension,
 * dropping a bracketed counter, finding the first free counter name, choosing skip, overwrite or
 * rename under rules 1 to 5, and reading a stored rule from text. Each _data slot fills a table,
 * and the slot of the same name fetches each row by column name and compares the result. No file
 * is touched: FreeBracketedTarget gets its existence test as a lambda over a set of names.
 */
#include "support/testmain.h"
#include "tools/copyrules.h"

#include <QSet>

// Registers the optional facts type with the meta-type system so it can be a QTest column;
// addColumn and QFETCH need this for std::optional<FileFacts>.
Q_DECLARE_METATYPE(std::optional<FileFacts>)

// The copy dialog's naming and overwrite rules as tables.
class CopyRulesTest : public QObject
{
    Q_OBJECT
private slots:
    void splitPath_data();
    void splitPath();
    void stem_data();
    void stem();
    void freeTarget_data();
    void freeTarget();
    void decide_data();
    void decide();
    void ruleFromText_data();
    void ruleFromText();
};

void CopyRulesTest::splitPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("extension");
    QTest::newRow("plain") << "/in/a.pdf"
                           << "/in/"
                           << "a"
                           << "pdf";
    QTest::newRow("several dots") << "/in/a.b.tar"
                                  << "/in/"
                                  << "a.b"
                                  << "tar";
    // An extension counts only up to six characters. Here "abcdef" is split off, while in the next
    // row one more character keeps the whole name as base and leaves the extension empty.
    QTest::newRow("six-character extension") << "/in/x.abcdef"
                                             << "/in/"
                                             << "x"
                                             << "abcdef";
    QTest::newRow("seven characters belong to the base") << "/in/x.abcdefg"
                                                         << "/in/"
                                                         << "x.abcdefg"
                                                         << "";
    QTest::newRow("no dot") << "/in/README"
                            << "/in/"
                            << "README"
                            << "";
    QTest::newRow("dot in the folder only") << "/in.d/README"
                                            << "/in.d/"
                                            << "README"
                                            << "";
    // A dot with nothing after it stays in the base and gives an empty extension.
    QTest::newRow("trailing dot") << "/in/a."
                                  << "/in/"
                                  << "a."
                                  << "";
    // Splitting leaves the counter in the base; StemWithoutCounter, tested below, is what drops
    // it.
    QTest::newRow("counter kept in the base") << "/in/a[005].pdf"
                                              << "/in/"
                                              << "a[005]"
                                              << "pdf";
}

void CopyRulesTest::splitPath()
{
    QFETCH(QString, path);
    const SplitPath split = SplitCopyPath(path);
    QTEST(split.folder, "folder");
    QTEST(split.base, "base");
    QTEST(split.extension, "extension");
}

void CopyRulesTest::stem_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("stem");
    QTest::newRow("counter dropped") << "a[005]"
                                     << "a";
    QTest::newRow("long counter") << "report[1234]"
                                  << "report";
    QTest::newRow("not a number") << "a[x1]"
                                  << "a[x1]";
    // A counter needs at least one character inside the brackets, and that text must be a number;
    // otherwise the base is kept whole.
    QTest::newRow("empty brackets") << "a[]"
                                    << "a[]";
    // A name that is only a counter keeps it, so the stem is never empty.
    QTest::newRow("only a counter") << "[003]"
                                    << "[003]";
    // Only the trailing bracket is taken as a counter; an earlier one stays in the stem.
    QTest::newRow("last bracket counts") << "a[1]b[2]"
                                         << "a[1]b";
    QTest::newRow("no bracket") << "plain"
                                << "plain";
}

void CopyRulesTest::stem()
{
    QFETCH(QString, base);
    QTEST(StemWithoutCounter(base), "stem");
}

void CopyRulesTest::freeTarget_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("target");
    // With a.pdf taken, counters start at 001, zero-padded to three digits.
    QTest::newRow("first counter") << "/in/a.pdf" << QStringList{"a.pdf"} << "a[001].pdf";
    QTest::newRow("next free counter") << "/in/a.pdf" << QStringList{"a.pdf", "a[001].pdf"} << "a[002].pdf";
    // The source's own counter is dropped before searching, so a[005].pdf goes to plain a.pdf,
    // which is free in /out even though a[005].pdf is there.
    QTest::newRow("source counter dropped first") << "/in/a[005].pdf" << QStringList{"a[005].pdf"} << "a.pdf";
    // The search takes the lowest free counter, not one past the highest: 001 is free although 002
    // exists.
    QTest::newRow("gap is used") << "/in/x.pdf" << QStringList{"x.pdf", "x[002].pdf"} << "x[001].pdf";
    QTest::newRow("no extension") << "/in/x" << QStringList{"x"} << "x[001]";
    // With no clash the plain name is kept, without a counter.
    QTest::newRow("nothing there") << "/in/x.pdf" << QStringList{} << "x.pdf";
    // Takes x[001].pdf through x[999].pdf, so the counter grows to four digits and gives
    // x[1000].pdf.
    QTest::newRow("four digits after 999") << "/in/x.pdf" << [] {
        QStringList all{"x.pdf"};
        for (int n = 1; n <= 999; ++n)
            all.append(QStringLiteral("x[%1].pdf").arg(n, 3, 10, QLatin1Char('0')));
        return all;
    }() << "x[1000].pdf";
}

void CopyRulesTest::freeTarget()
{
    QFETCH(QString, source);
    QFETCH(QStringList, existing);
    QFETCH(QString, target);
    // A set lookup for the existence test: a path exists only when it starts with /out/ and the
    // rest of it is a name in the row's list.
    const QSet<QString> present(existing.cbegin(), existing.cend());
    const QString folder = QStringLiteral("/out/");
    // The destination is passed without a trailing slash while the expected path has one, so the
    // function supplies the separator itself.
    const QString chosen = FreeBracketedTarget(source, QStringLiteral("/out"), [&](const QString &path) {
        return path.startsWith(folder) && present.contains(path.mid(folder.size()));
    });
    QCOMPARE(chosen, folder + target);
}

void CopyRulesTest::decide_data()
{
    // One fixed time that rows shift by milliseconds, seconds or days to probe the time
    // comparison.
    const QDateTime noon(QDate(2024, 5, 1), QTime(12, 0, 0));
    const FileFacts facts{100, noon};
    const std::optional<FileFacts> none;
    QTest::addColumn<int>("rule");
    QTest::addColumn<std::optional<FileFacts>>("source");
    QTest::addColumn<std::optional<FileFacts>>("target");
    QTest::addColumn<int>("action");
    // Actions and rules travel as ints, so the table needs no registered enum type.
    const int skip = int(CopyAction::Skip), overwrite = int(CopyAction::Overwrite), rename = int(CopyAction::Rename);
    QTest::newRow("1 skips") << 1 << std::optional(facts) << std::optional(facts) << skip;
    QTest::newRow("2 overwrites") << 2 << std::optional(facts) << std::optional(FileFacts{5, noon}) << overwrite;
    QTest::newRow("3 renames even when equal") << 3 << std::optional(facts) << std::optional(facts) << rename;
    QTest::newRow("4 same size and time: overwrite") << 4 << std::optional(facts) << std::optional(facts) << overwrite;
    // Under rule 4, times less than a second apart count as the same: 400 ms later still
    // overwrites.
    QTest::newRow("4 same time, under a second apart")
        << 4 << std::optional(facts) << std::optional(FileFacts{100, noon.addMSecs(400)}) << overwrite;
    QTest::newRow("4 same size, other time: rename")
        << 4 << std::optional(facts) << std::optional(FileFacts{100, noon.addSecs(60)}) << rename;
    QTest::newRow("4 other size, same time: rename")
        << 4 << std::optional(facts) << std::optional(FileFacts{99, noon}) << rename;
    // A target with no facts leads rule 4 to overwrite.
    QTest::newRow("4 unreadable target: overwrite") << 4 << std::optional(facts) << none << overwrite;
    // Rule 5 looks at size only: a day's difference in time still overwrites, while one byte more
    // renames.
    QTest::newRow("5 same size, other time: overwrite")
        << 5 << std::optional(facts) << std::optional(FileFacts{100, noon.addDays(1)}) << overwrite;
    QTest::newRow("5 other size: rename") << 5 << std::optional(facts) << std::optional(FileFacts{101, noon}) << rename;
    // A source with no facts leads rule 5 to overwrite.
    QTest::newRow("5 unreadable source: overwrite") << 5 << none << std::optional(facts) << overwrite;
}

void CopyRulesTest::decide()
{
    QFETCH(int, rule);
    QFETCH(std::optional<FileFacts>, source);
    QFETCH(std::optional<FileFacts>, target);
    QFETCH(int, action);
    QCOMPARE(int(DecideCopyAction(CopyRule(rule), source, target)), action);
}

void CopyRulesTest::ruleFromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("rule");
    QTest::newRow("stored 2") << "2" << 2;
    QTest::newRow("stored 5") << "5" << 5;
    // Empty, out-of-range and non-numeric text all fall back to rule 4.
    QTest::newRow("empty: default 4") << "" << 4;
    QTest::newRow("out of range") << "9" << 4;
    QTest::newRow("not a number") << "x" << 4;
}

void CopyRulesTest::ruleFromText()
{
    QFETCH(QString, text);
    QFETCH(int, rule);
    QCOMPARE(int(CopyRuleFromText(text)), rule);
    // Each rule this table yields must have a non-empty caption for its radio button.
    QVERIFY(!CopyRuleCaption(CopyRule(rule)).isEmpty());
}

PATENTDL_TEST_MAIN(CopyRulesTest)
#include "tst_copyrules.moc"
