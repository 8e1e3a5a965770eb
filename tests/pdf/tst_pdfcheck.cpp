/*
 * Checks ExtensionOf's rules for taking an extension from a name, path or address, and
 * CheckAllPdf, which marks rows of a MergeListModel failed and reports its progress to a view.
 * RecordingView logs the calls CheckAllPdf makes, so their order and the progress values can be
 * compared exactly.
 */
#include "pdf/mergelist.h"
#include "pdf/pdfcheck.h"
#include "support/recordingview.h"
#include "support/testmain.h"

#include <QFile>
#include <QTemporaryDir>

class PdfCheckTest : public QObject
{
    Q_OBJECT
private slots:
    void extensionOf_data();
    void extensionOf();
    void checkPaintsBadFilesRed();
    void secondCheckClearsOldMarks();
    void emptyListIsFalseAndShowsNothing();
};

void PdfCheckTest::extensionOf_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("extension");
    // These rows set the rules: the extension follows the last dot of the final name part, keeps
    // its letter case and is trimmed. It is empty when longer than six characters, and a "#" ends
    // the name while a "?" does not.
    QTest::newRow("plain") << "a.pdf"
                           << "pdf";
    QTest::newRow("letter case kept") << "/x/a.PDF"
                                      << "PDF";
    QTest::newRow("address with fragment") << "http://h/d/file.tar.gz#top"
                                           << "gz";
    QTest::newRow("dot only in a folder") << "C:\\old.dir\\name"
                                          << "";
    QTest::newRow("dot only in a folder, slashes") << "/old.dir/name"
                                                   << "";
    QTest::newRow("seven letters: empty") << "a.abcdefg"
                                          << "";
    QTest::newRow("six letters") << "a.abcdef"
                                 << "abcdef";
    QTest::newRow("trailing space trimmed") << "a.pdf "
                                            << "pdf";
    QTest::newRow("# cuts the name: no dot left") << "x#1.pdf"
                                                  << "";
    QTest::newRow("no dot") << "README"
                            << "";
    QTest::newRow("ends in a dot") << "name."
                                   << "";
    // Here "pdf?x=1" has seven characters, over the limit, so the result is empty; the
    // five-character "pdf?x" in the next row is kept.
    QTest::newRow("query stays part of it") << "http://h/f.pdf?x=1"
                                            << "";
    QTest::newRow("short query stays part of it") << "http://h/f.pdf?x"
                                                  << "pdf?x";
}

void PdfCheckTest::extensionOf()
{
    QFETCH(QString, text);
    QFETCH(QString, extension);
    QCOMPARE(ExtensionOf(text), extension);
}

void PdfCheckTest::checkPaintsBadFilesRed()
{
    QTemporaryDir dir;
    // a.PDF passes despite its upper-case extension, and e.pdf passes with a 5 MB body. f.txt and
    // x#1.pdf, which has an empty extension under the "#" rule, are skipped rather than failed.
    const QList<std::pair<QString, QByteArray>> files{
        {"a.PDF", "%PDF-1.4\n"},
        {"b.pdf", "<html>error</html>"},
        {"c.pdf", ""},
        {"d.pdf", "%PD"},
        {"e.pdf", "%PDF" + QByteArray(5 * 1024 * 1024, 'x')},
        {"f.txt", "not checked"},
        {"x#1.pdf", "not checked either"},
        {"gone.pdf", "%PDF-1.4"},
    };
    QStringList names;
    for (const auto &[name, bytes] : files) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        names << name;
    }
    MergeListModel list;
    list.addFiles(dir.path(), names);
    // gone.pdf is deleted after it was listed, so its row fails as missing.
    QVERIFY(QFile::remove(dir.filePath(QStringLiteral("gone.pdf"))));

    RecordingView view;
    QVERIFY(!CheckAllPdf(list, view));
    QStringList red;
    for (const MergeItem &row : list.items()) {
        if (row.failed)
            red << row.text;
    }
    QCOMPARE(red, (QStringList{"b.pdf", "c.pdf", "d.pdf", "gone.pdf"}));
    // check:0 and check:1 bracket the work, with the checking panel shown and then hidden between
    // them.
    QCOMPARE(view.log, (QStringList{"check:0", "panel:" + CheckingText, "hide", "check:1"}));
    // The maximum is the full row count, 8, skipped rows included; the value steps once per row
    // and goes back to 0 at the end.
    QCOMPARE(view.progressMaximum, 8);
    QCOMPARE(view.progressValues, (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 0}));
}

void PdfCheckTest::secondCheckClearsOldMarks()
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("p.pdf")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<html>");
    file.close();
    MergeListModel list;
    list.addFiles(dir.path(), {"p.pdf"});
    RecordingView view;
    QVERIFY(!CheckAllPdf(list, view));
    QVERIFY(list.item(0).failed);
    // Downloaded again, properly this time.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("%PDF-1.7");
    file.close();
    // The second run clears the earlier failed mark once the rewritten file passes.
    QVERIFY(CheckAllPdf(list, view));
    QVERIFY(!list.item(0).failed);
}

void PdfCheckTest::emptyListIsFalseAndShowsNothing()
{
    MergeListModel list;
    RecordingView view;
    // An empty list returns false without a single call on the view.
    QVERIFY(!CheckAllPdf(list, view));
    QVERIFY(view.log.isEmpty());
}

PATENTDL_TEST_MAIN(PdfCheckTest)
#include "tst_pdfcheck.moc"
