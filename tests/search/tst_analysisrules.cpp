/*
 * Table-driven checks of the functions that turn a result's detail address into the document-page
 * and page-PDF addresses, read the page count from document markup, spot the rejection page, build
 * the file-name prefix and decide which rows an analysis run takes. Each *_data method lists rows,
 * and its twin fetches one row's columns by name and compares the function's result with the
 * expected column. No state is kept between rows, so they can run in any order.
 */
#include "search/analysisrules.h"
#include "support/testmain.h"

// The rules from detail address and document markup to page PDF addresses.
class AnalysisRulesTest : public QObject
{
    Q_OBJECT
private slots:
    void queries_data();
    void queries();
    void addresses();
    void rejection_data();
    void rejection();
    void pageCount_data();
    void pageCount();
    void namePrefix_data();
    void namePrefix();
    void selections_data();
    void selections();
};

// DetailKey takes the query part of the detail address, then FilteredQuery keeps only the pieces
// whose key is in the given list. In the worked example a=1 is in neither list and is dropped. The
// document query keeps ND and DB, while the PDF query drops both, leaving CC, NR, KC, FT, date and
// locale in their first order.
void AnalysisRulesTest::queries_data()
{
    QTest::addColumn<QString>("detail");
    QTest::addColumn<QString>("documentQuery");
    QTest::addColumn<QString>("pdfQuery");
    QTest::newRow("the worked example")
        << "https://h/publicationDetails/biblio?a=1&CC=EP&NR=1&KC=A1&FT=D&ND=3&date=D&DB=X&locale=en_EP"
        << "CC=EP&NR=1&KC=A1&FT=D&ND=3&date=D&DB=X&locale=en_EP"
        << "CC=EP&NR=1&KC=A1&FT=D&date=D&locale=en_EP";
    // The escaped separators come out as plain &, whichever letter case AMP is written in.
    QTest::newRow("&amp; in the address, any letter case") << "https://h/d?CC=EP&amp;NR=2&AMP;KC=B1"
                                                           << "CC=EP&NR=2&KC=B1"
                                                           << "CC=EP&NR=2&KC=B1";
    QTest::newRow("no question mark") << "https://h/publicationDetails/biblio"
                                      << ""
                                      << "";
    QTest::newRow("none of the keys") << "https://h/d?x=1&y=2"
                                      << ""
                                      << "";
    QTest::newRow("only nd and db: the PDF query is empty") << "https://h/d?ND=3&db=EPODOC"
                                                            << "ND=3&db=EPODOC"
                                                            << "";
    // Keys match whole and without regard to case: cc and db pass, CCX, nrx and dates do not, and
    // the empty pieces between && vanish.
    QTest::newRow("empty pieces and look-alike keys") << "https://h/d?&&CCX=1&cc=EP&&nrx=2&dates=1"
                                                      << "cc=EP"
                                                      << "cc=EP";
    // CC with no = is dropped even though CC is a listed key, so NR=5 is all that remains.
    QTest::newRow("a key must carry its =") << "https://h/d?CC&NR=5"
                                            << "NR=5"
                                            << "NR=5";
}

void AnalysisRulesTest::queries()
{
    QFETCH(QString, detail);
    QFETCH(QString, documentQuery);
    QFETCH(QString, pdfQuery);
    // Both filters start from the same key, so each row checks the two key lists against one
    // input.
    const QString key = DetailKey(detail);
    QCOMPARE(FilteredQuery(key, DocumentQueryKeys()), documentQuery);
    QCOMPARE(FilteredQuery(key, PdfQueryKeys()), pdfQuery);
}

// The document page is the originalDocument address on the given root. The page PDF address adds
// flavour=plainPage and the page number, then the viewer switches after &#, expected verbatim.
void AnalysisRulesTest::addresses()
{
    QCOMPARE(DocumentPageUrl(QStringLiteral("https://h"), QStringLiteral("CC=EP&NR=1")),
             QStringLiteral("https://h/publicationDetails/originalDocument?CC=EP&NR=1"));
    QCOMPARE(PagePdfUrl(QStringLiteral("https://h"), QStringLiteral("CC=EP&NR=1"), 12),
             QStringLiteral("https://h/espacenetDocument.pdf?CC=EP&NR=1&flavour=plainPage&pageNumber=12"
                            "&#view=Fit&toolbar=0&statusbar=0&messages=0&navpanes=0&scrollbar=0"));
}

void AnalysisRulesTest::rejection_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<bool>("rejected");
    // The heading matches regardless of tag case, but a page that also carries a bare Espacenet
    // heading is expected not to count as a rejection.
    QTest::newRow("rejection page") << "<body><H1>Espacenet has rejected your request</H1></body>" << true;
    QTest::newRow("with <h1>Espacenet</h1> too: not a rejection")
        << "<h1>Espacenet</h1><h1>Espacenet has rejected your request</h1>" << false;
    QTest::newRow("ordinary page") << "<h1>Original document</h1>" << false;
    QTest::newRow("empty") << "" << false;
}

void AnalysisRulesTest::rejection()
{
    QFETCH(QString, html);
    QFETCH(bool, rejected);
    QCOMPARE(IsRejectionPage(html), rejected);
}

void AnalysisRulesTest::pageCount_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<int>("pages");
    // The outcomes go into int columns because the row data are typed by column; pageCount() casts
    // the returned outcome the same way before comparing.
    const int failure = PageCount::Failure, noPdf = PageCount::NoPdf, pages = PageCount::Pages;
    // Only the last option's value counts: with options 1 and 12 the result is 12 pages.
    QTest::newRow("last option \"12\"")
        << "<select><option value=\"1\">1</option><option value=\"12\">12</option></select>" << pages << 12;
    QTest::newRow("upper-case markup") << "<SELECT><OPTION VALUE=7>7</OPTION></SELECT>" << pages << 7;
    QTest::newRow("spaces around the number") << "<option value=\" 3 \">" << pages << 3;
    // A missing option and an unusable last value both give NoPdf. Markup that is empty, or that
    // is cut off before the last option's >, gives Failure instead. The pages column is 0 in every
    // case but Pages.
    QTest::newRow("no option element: no PDF") << "<html><body>nothing</body></html>" << noPdf << 0;
    QTest::newRow("last value 0") << "<option value=\"0\">0</option>" << noPdf << 0;
    QTest::newRow("negative") << "<option value=\"-2\">" << noPdf << 0;
    // An attribute after the quoted value makes the option unusable rather than being skipped.
    QTest::newRow("another attribute after the value") << "<option value=\"12\" selected>12</option>" << noPdf << 0;
    QTest::newRow("not a number") << "<option value=\"all\">" << noPdf << 0;
    // The value is read as a number and rounded half to even, so 2.5 becomes 2. 1e12 parses but is
    // refused as a page count and falls to NoPdf.
    QTest::newRow("a half goes to the even neighbour") << "<option value=\"2.5\">" << pages << 2;
    QTest::newRow("1000 pages") << "<option value=\"1000\">" << pages << 1000;
    QTest::newRow("a count no document has") << "<option value=\"1e12\">" << noPdf << 0;
    QTest::newRow("no > after the last option: failure") << "<option value=\"3\"" << failure << 0;
    QTest::newRow("empty markup: failure") << "" << failure << 0;
}

void AnalysisRulesTest::pageCount()
{
    QFETCH(QString, html);
    QFETCH(int, outcome);
    QFETCH(int, pages);
    const PageCount count = PageCountFromMarkup(html);
    QCOMPARE(int(count.outcome), outcome);
    QCOMPARE(count.pages, pages);
}

void AnalysisRulesTest::namePrefix_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("numberAndDate");
    QTest::addColumn<QString>("prefix");
    // CompactNumber keeps the text before the first ( and strips its spaces, and NamePrefix joins
    // the title and that number with a hyphen. For EP 123 (A1) 2020 the number is EP123, which
    // gives T-EP123.
    QTest::newRow("first number before its (") << "Widget holder"
                                               << "EP1234567(A1)2020-01-01|EP1234567(B1)2022-01-01"
                                               << "Widget holder-EP1234567";
    QTest::newRow("spaces removed from the number") << "T"
                                                    << "EP 123 (A1) 2020"
                                                    << "T-EP123";
    QTest::newRow("no ( : the whole number text") << "T"
                                                  << "EP1234567"
                                                  << "T-EP1234567";
    // An empty number still leaves the hyphen, so the prefix is the title followed by -.
    QTest::newRow("empty number") << "T"
                                  << ""
                                  << "T-";
}

void AnalysisRulesTest::namePrefix()
{
    QFETCH(QString, title);
    QFETCH(QString, numberAndDate);
    QFETCH(QString, prefix);
    QCOMPARE(NamePrefix(title, CompactNumber(numberAndDate)), prefix);
}

void AnalysisRulesTest::selections_data()
{
    QTest::addColumn<int>("selection");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("taken");
    // The selections go in as ints and are cast back, as with the page-count outcomes.
    const int unanalysed = int(AnalysisSelection::Unanalysed), chosen = int(AnalysisSelection::Selected),
              failed = int(AnalysisSelection::Failed), noPdf = int(AnalysisSelection::NoPdf),
              all = int(AnalysisSelection::All);
    // Unanalysed takes only rows with an empty status, and the selected flag does not change that,
    // as the 成功 row shows.
    QTest::newRow("未分析: empty status") << unanalysed << "" << false << true;
    QTest::newRow("未分析: leaves 成功") << unanalysed << "成功" << true << false;
    QTest::newRow("未分析: leaves 分析失败") << unanalysed << "分析失败" << false << false;
    QTest::newRow("选中: selected") << chosen << "成功" << true << true;
    QTest::newRow("选中: not selected") << chosen << "" << false << false;
    // Failed needs exactly 分析失败. NoPdf accepts 无PDF in either letter case, and All takes a row
    // whatever its status.
    QTest::newRow("失败: exactly 分析失败") << failed << "分析失败" << false << true;
    QTest::newRow("失败: not 无PDF") << failed << "无PDF" << false << false;
    QTest::newRow("无PDF: 无PDF") << noPdf << "无PDF" << false << true;
    QTest::newRow("无PDF: 无pdf too") << noPdf << "无pdf" << false << true;
    QTest::newRow("无PDF: not empty") << noPdf << "" << false << false;
    QTest::newRow("全部: anything") << all << "分析失败" << false << true;
}

void AnalysisRulesTest::selections()
{
    QFETCH(int, selection);
    QFETCH(QString, status);
    QFETCH(bool, selected);
    QFETCH(bool, taken);
    PatentRecord record;
    record.status = status;
    record.selected = selected;
    QCOMPARE(RowIsTaken(record, AnalysisSelection(selection)), taken);
    // Every selection except Unanalysed is expected to report that it resets the status.
    QCOMPARE(SelectionResetsStatus(AnalysisSelection(selection)),
             AnalysisSelection(selection) != AnalysisSelection::Unanalysed);
}

PATENTDL_TEST_MAIN(AnalysisRulesTest)
#include "tst_analysisrules.moc"
