/*
 * Exercises the rules that turn a page snapshot into patent records. These cover the per-cell
 * rules for names, classes, publication info and priority dates, the pairing of table rows into
 * records, the choice of the next-page anchor, line-break handling and reading a snapshot from
 * JSON. The helpers build snapshots by hand. resultTable alternates a title row holding one link
 * cell with a seven-cell bibliographic row, and HarvestRecords reads each such pair as one record.
 * Every expected value is a plain string, so each data row doubles as a worked example of its
 * rule.
 */
#include "search/harvestrules.h"
#include "support/testmain.h"

// The harvester's text rules over snapshots, without a browser.
class HarvestRulesTest : public QObject
{
    Q_OBJECT
private slots:
    void cellRules_data();
    void cellRules();
    void numberAndDate_data();
    void numberAndDate();
    void rowPairs_data();
    void rowPairs();
    void recordFields();
    void missingCellsAndLinks();
    void nextLink_data();
    void nextLink();
    void lineBreaksBecomeCrLf();
    void snapshotFromJson();
};

namespace {
using Cell = DocumentSnapshot::Cell;

Cell text(const QString &t)
{
    // The fields are, in order: the cell text, whether the cell has a link, the link text and the
    // link address. A plain cell leaves the last two empty.
    return Cell{t, false, {}, {}};
}

Cell link(const QString &title, const QString &href)
{
    // A link cell uses the title as both its cell text and its link text.
    return Cell{title, true, title, href};
}

QList<Cell> biblioRow(int n)
{
    // Cell 0 stays empty. Cells 1 to 6 hold, with their labels, the inventor, applicant, CPC, IPC,
    // publication info and priority date, which recordFields shows landing in the matching record
    // fields. The n % 10 keeps the day to one digit, so n = 1 gives 2016-01-01.
    return {text(QString()),
            text(QStringLiteral("Inventor:\r\nINVENTOR %1 A\r\nINVENTOR %1 B").arg(n)),
            text(QStringLiteral("Applicant:\r\nAPPLICANT %1").arg(n)),
            text(QStringLiteral("CPC:\r\nA01B1/%1").arg(n)),
            text(QStringLiteral("IPC:\r\nA01B1/%1").arg(n)),
            text(QStringLiteral("Publication info:\r\nEP%1 (A1)\r\n2017-02-01").arg(n)),
            text(QStringLiteral("Priority Date: 2016-01-0%1").arg(n % 10))};
}

DocumentSnapshot resultTable(int rows)
{
    DocumentSnapshot snapshot;
    // Without the page-body flag HarvestRecords returns nothing, as missingCellsAndLinks shows.
    snapshot.hasDocument = snapshot.hasPagebody = snapshot.hasTable = true;
    for (int i = 0; i < rows; ++i) {
        // Even indices are title rows and odd ones are bibliographic rows, so rows 0 and 1, then 2
        // and 3, and so on, each form one record.
        if (i % 2 == 0)
            snapshot.tableRows.append(
                {link(QStringLiteral("Title %1").arg(i), QStringLiteral("http://s/d?NR=%1").arg(i))});
        else
            snapshot.tableRows.append(biblioRow(i));
    }
    return snapshot;
}
}

void HarvestRulesTest::cellRules_data()
{
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("expected");

    // The line left empty once the label is removed is dropped, rather than producing a leading |.
    QTest::newRow("inventors: one a line, joined by |") << "inventor"
                                                        << "Inventor:\r\nMUELLER HANS\r\nROSSI LUCA"
                                                        << "MUELLER HANS|ROSSI LUCA";
    QTest::newRow("label in other letter case is removed") << "inventor"
                                                           << "INVENTOR: SMITH JOHN"
                                                           << "SMITH JOHN";
    // Removing a label in mid-line keeps the spaces on both sides of it, which leaves two spaces
    // between A and B without splitting the line.
    QTest::newRow("every occurrence of the label goes") << "inventor"
                                                        << "Inventor:\r\nA inventor: B"
                                                        << "A  B";
    QTest::newRow("an inventor line of spaces is left out") << "inventor"
                                                            << "Inventor:\r\nA\r\n   \r\nB"
                                                            << "A|B";
    // Inventors pass true as the last argument, which strips question marks; applicants pass false
    // and keep them.
    QTest::newRow("question marks leave inventor names") << "inventor"
                                                         << "Inventor:\r\nM?LLER J?RGEN"
                                                         << "MLLER JRGEN";
    QTest::newRow("question marks stay in applicant names") << "applicant"
                                                            << "Applicant:\r\nSOCI?T? G?N?RALE"
                                                            << "SOCI?T? G?N?RALE";
    // Each line loses only its spaces, so the tab before TAB LTD stays. The line holding only the
    // label's spaces is dropped.
    QTest::newRow("applicant lines trimmed of spaces only") << "applicant"
                                                            << "  Applicant: \r\n  ACME GMBH  \r\n\tTAB LTD"
                                                            << "ACME GMBH|\tTAB LTD";
    QTest::newRow("cpc: lines become pieces, leading | dropped") << "cpc"
                                                                 << "CPC:\r\nA01B1/00\r\nB65G47/10"
                                                                 << "A01B1/00|B65G47/10";
    // Unlike the name rule, the class rule keeps an empty line as an empty piece.
    QTest::newRow("cpc: an empty line gives two | in a row") << "cpc"
                                                             << "CPC:\r\nA01B1/00\r\n\r\nB65G47/10"
                                                             << "A01B1/00||B65G47/10";
    QTest::newRow("ipc: lower-case label") << "ipc"
                                           << "ipc: A01B1/00"
                                           << "A01B1/00";
    // A label with nothing after it gives an empty string, not a lone separator.
    QTest::newRow("cpc: label only") << "cpc"
                                     << "CPC:"
                                     << "";
    // Only spaces are trimmed, so the line break after the removed label survives in the result.
    QTest::newRow("priority date") << "priority"
                                   << " Priority Date: \r\n2016-01-02 "
                                   << "\r\n2016-01-02";
    QTest::newRow("priority date on the label's line") << "priority"
                                                       << "priority date: 2016-01-02"
                                                       << "2016-01-02";
}

void HarvestRulesTest::cellRules()
{
    QFETCH(QString, rule);
    QFETCH(QString, cell);
    QFETCH(QString, expected);
    QString actual;
    // The rule name selects the function and the label; any other name falls through to the
    // priority-date rule.
    if (rule == QLatin1String("inventor"))
        actual = NamesFromCell(cell, ResultLabels::Inventor, true);
    else if (rule == QLatin1String("applicant"))
        actual = NamesFromCell(cell, ResultLabels::Applicant, false);
    else if (rule == QLatin1String("cpc"))
        actual = ClassesFromCell(cell, ResultLabels::Cpc);
    else if (rule == QLatin1String("ipc"))
        actual = ClassesFromCell(cell, ResultLabels::Ipc);
    else
        actual = PriorityDateFromCell(cell);
    QCOMPARE(actual, expected);
}

void HarvestRulesTest::numberAndDate_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("expected");
    // Each number line is paired with the date line after it. Every pair is written together
    // without spaces, and the pairs are joined by |.
    QTest::newRow("two publications")
        << "Publication info: EP3123456 (A1)\r\n2017-02-01\r\nEP3123456 (B1)\r\n2019-05-05"
        << "EP3123456(A1)2017-02-01|EP3123456(B1)2019-05-05";
    QTest::newRow("label on its own line") << "Publication info:\r\nEP3123456 (A1)\r\n2017-02-01"
                                           << "EP3123456(A1)2017-02-01";
    // A number line with no date after it is dropped.
    QTest::newRow("three lines: the unpaired third is dropped")
        << "Publication info:\r\nEP1 (A1)\r\n2017-02-01\r\nEP1 (B1)"
        << "EP1(A1)2017-02-01";
    QTest::newRow("one line only: nothing") << "Publication info: EP1 (A1)"
                                            << "";
    QTest::newRow("empty cell") << ""
                                << "";
    QTest::newRow("spaces inside pieces all go") << "PUBLICATION INFO:\r\nWO 2016 123 (A1)\r\n2016 - 08 - 04"
                                                 << "WO2016123(A1)2016-08-04";
}

void HarvestRulesTest::numberAndDate()
{
    QFETCH(QString, cell);
    QFETCH(QString, expected);
    // ClassesFromCell first splits the cell into pieces, and NumberAndDateFromPublicationInfo then
    // pairs those pieces.
    QCOMPARE(NumberAndDateFromPublicationInfo(ClassesFromCell(cell, ResultLabels::PublicationInfo)), expected);
}

void HarvestRulesTest::rowPairs_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("records");
    QTest::newRow("0 rows: none") << 0 << 0;
    QTest::newRow("1 row: none") << 1 << 0;
    QTest::newRow("2 rows: one") << 2 << 1;
    QTest::newRow("50 rows: 25") << 50 << 25;
    // An odd row count drops every record, not just the unpaired last row, so 51 rows give none
    // instead of 25.
    QTest::newRow("51 rows: none at all") << 51 << 0;
}

void HarvestRulesTest::rowPairs()
{
    QFETCH(int, rows);
    QFETCH(int, records);
    QCOMPARE(HarvestRecords(resultTable(rows)).size(), records);
}

void HarvestRulesTest::recordFields()
{
    DocumentSnapshot snapshot = resultTable(2);
    // The spaces around the title and the link address are trimmed in the record.
    snapshot.tableRows[0][0] = link(QStringLiteral("  Method for producing a widget  "),
                                    QStringLiteral(" https://host/publicationDetails/biblio?CC=EP&NR=1 "));
    const QList<PatentRecord> records = HarvestRecords(snapshot);
    QCOMPARE(records.size(), 1);
    const PatentRecord &r = records.first();
    QCOMPARE(r.title, QStringLiteral("Method for producing a widget"));
    QCOMPARE(r.detailUrl, QStringLiteral("https://host/publicationDetails/biblio?CC=EP&NR=1"));
    QCOMPARE(r.inventors, QStringLiteral("INVENTOR 1 A|INVENTOR 1 B"));
    QCOMPARE(r.applicants, QStringLiteral("APPLICANT 1"));
    QCOMPARE(r.cpcClasses, QStringLiteral("A01B1/1"));
    QCOMPARE(r.ipcClasses, QStringLiteral("A01B1/1"));
    QCOMPARE(r.numberAndDate, QStringLiteral("EP1(A1)2017-02-01"));
    QCOMPARE(r.priorityDate, QStringLiteral("2016-01-01"));
    // Harvesting sets no status.
    QVERIFY(r.status.isEmpty());
}

void HarvestRulesTest::missingCellsAndLinks()
{
    DocumentSnapshot snapshot = resultTable(4);
    // A title row without a link still yields a record, with an empty title and address; its
    // bibliographic row is read as usual.
    snapshot.tableRows[0][0] = text(QStringLiteral("no link here"));
    snapshot.tableRows[3] = snapshot.tableRows[3].mid(0, 3); // cells 3 to 6 missing
    const QList<PatentRecord> records = HarvestRecords(snapshot);
    QCOMPARE(records.size(), 2);
    QVERIFY(records[0].detailUrl.isEmpty());
    QVERIFY(records[0].title.isEmpty());
    QCOMPARE(records[0].inventors, QStringLiteral("INVENTOR 1 A|INVENTOR 1 B"));
    // The applicant in cell 2 is still read. The missing later cells only leave their fields
    // empty, and the record is kept.
    QCOMPARE(records[1].applicants, QStringLiteral("APPLICANT 3"));
    QVERIFY(records[1].cpcClasses.isEmpty());
    QVERIFY(records[1].numberAndDate.isEmpty());
    QVERIFY(records[1].priorityDate.isEmpty());

    DocumentSnapshot notAList;
    notAList.hasDocument = true;
    // A snapshot with a document but no page body and no table gives no records.
    QVERIFY(HarvestRecords(notAList).isEmpty());
    snapshot.hasPagebody = false;
    // Clearing only the page-body flag discards an otherwise complete table.
    QVERIFY(HarvestRecords(snapshot).isEmpty());
}

void HarvestRulesTest::nextLink_data()
{
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("expected");
    // An anchor matches when its id contains next and its trimmed text equals next, both
    // regardless of case. The result is the index of the matching anchor, or -1.
    QTest::newRow("id nextPageLink, text next") << QStringList{"a", "nextPageLink"} << QStringList{"x", "next"} << 1;
    // Matching text alone is not enough when the id lacks next.
    QTest::newRow("text Next but id lacks next") << QStringList{"pageLink"} << QStringList{"Next"} << -1;
    QTest::newRow("id NEXT, text ' NEXT '") << QStringList{"NEXT"} << QStringList{" NEXT "} << 0;
    // Next page does not equal next, so this anchor fails although its id matches.
    QTest::newRow("text Next page is not next") << QStringList{"next"} << QStringList{"Next page"} << -1;
    // When several anchors match, the first one wins.
    QTest::newRow("the first of two") << QStringList{"next1", "next2"} << QStringList{"Next", "Next"} << 0;
    QTest::newRow("no anchors") << QStringList{} << QStringList{} << -1;
}

void HarvestRulesTest::nextLink()
{
    QFETCH(QStringList, ids);
    QFETCH(QStringList, texts);
    QFETCH(int, expected);
    DocumentSnapshot snapshot;
    for (int i = 0; i < ids.size(); ++i)
        snapshot.anchors.append({ids.at(i), texts.at(i)});
    QCOMPARE(FindNextLink(snapshot), expected);
}

void HarvestRulesTest::lineBreaksBecomeCrLf()
{
    // A lone LF and a lone CR both become CRLF, while an existing CRLF stays a single pair.
    QCOMPARE(WithCrLfLineBreaks(QStringLiteral("a\nb\r\nc\rd")), QStringLiteral("a\r\nb\r\nc\r\nd"));
}

void HarvestRulesTest::snapshotFromJson()
{
    // doc, pagebody and table set the three flags. rows holds rows of cells, each with text t and
    // an optional link object a carrying t and h. anchors carry id and t.
    const QByteArray json = R"({"doc":true,"pagebody":true,"table":true,
        "rows":[[{"t":"T","a":{"t":"Title\n","h":"http://h/d?x=1"}}],[{"t":"a"},{"t":"Inventor:\nA","a":null}]],
        "anchors":[{"id":"nextPageLink","t":"Next"}],"markup":"<html></html>"})";
    const DocumentSnapshot snapshot = ParseDocumentSnapshot(json);
    QVERIFY(snapshot.hasDocument && snapshot.hasPagebody && snapshot.hasTable);
    QCOMPARE(snapshot.tableRows.size(), 2);
    QVERIFY(snapshot.tableRows[0][0].hasLink);
    // Text read from JSON gets CRLF line breaks, so Title followed by \n comes back ending in
    // \r\n.
    QCOMPARE(snapshot.tableRows[0][0].linkText, QStringLiteral("Title\r\n"));
    QCOMPARE(snapshot.tableRows[0][0].linkHref, QStringLiteral("http://h/d?x=1"));
    // A null a is read as a cell without a link.
    QVERIFY(!snapshot.tableRows[1][1].hasLink);
    QCOMPARE(snapshot.tableRows[1][1].text, QStringLiteral("Inventor:\r\nA"));
    QCOMPARE(snapshot.anchors.size(), 1);
    QCOMPARE(snapshot.markup, QStringLiteral("<html></html>"));

    const DocumentSnapshot broken = ParseDocumentSnapshot("not json");
    // Input that is not JSON gives a snapshot without the document flag and with no rows.
    QVERIFY(!broken.hasDocument);
    QVERIFY(broken.tableRows.isEmpty());
}

PATENTDL_TEST_MAIN(HarvestRulesTest)
#include "tst_harvestrules.moc"
