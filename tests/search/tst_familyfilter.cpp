/*
 * Checks the one-per-family filter over patent rows. RowsBeyondOnePerFamily takes rows that share
 * a family id and a ranking of authorities, and returns the indices of the rows to drop.
 * KeepOnePerFamily removes those rows from a PatentList and returns how many it removed. The
 * ranking comes from a literal string through FamilyAuthorities, or from the settings store
 * through FamilyAuthoritiesFromSettings. Two further tests check that the family id survives
 * parsing of the search answer and a round trip through the tab-separated line format.
 */
#include "base/settingskeys.h"
#include "search/familyfilter.h"
#include "search/opsbiblio.h"
#include "search/patentlines.h"
#include "search/patentlist.h"
#include "support/testmain.h"

// One row per family: which member stays, which rows are never touched, and
// the family id's way from the service's answer through the line format.
class FamilyFilterTest : public QObject
{
    Q_OBJECT
private slots:
    // Starting every test row with fresh settings keeps a value written by one authoritiesSetting
    // row from reaching the next row.
    void init() { UseFreshSettings(); }
    void whichMemberStays_data();
    void whichMemberStays();
    void authoritiesSetting_data();
    void authoritiesSetting();
    void listKeepsTheChosenRows();
    void familyIdFromTheSearchAnswer();
    void lineFormatCarriesTheFamily();
};

namespace {
// "NUMBER(KIND)DATE/FAMILY" -> a row; the number is also its key.
QList<PatentRecord> rowsOf(const QStringList &texts)
{
    // Splits each text at its first slash only. Everything after the slash becomes the family id,
    // so a trailing slash leaves the id empty. The number part may hold several publications
    // joined by |.
    QList<PatentRecord> rows;
    for (const QString &text : texts) {
        PatentRecord r;
        r.numberAndDate = text.section(QLatin1Char('/'), 0, 0);
        r.familyId = text.section(QLatin1Char('/'), 1);
        r.detailUrl = QStringLiteral("https://x/") + r.numberAndDate;
        rows.append(r);
    }
    return rows;
}
}

void FamilyFilterTest::whichMemberStays_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("authorities");
    // going lists, in ascending order, the indices of the rows the filter drops; every other row
    // stays.
    QTest::addColumn<QList<int>>("going");
    const QString standard = QStringLiteral("EP,WO,US,GB");
    // EP ranks first in the standard list, so it beats the WO and US rows even though it is the
    // last row and the latest by date.
    QTest::newRow("EP before WO and US, wherever it stands")
        << QStringList{"WO1(A1)2010-01-01/5", "US1(B2)2009-01-01/5", "EP1(A1)2011-01-01/5"} << standard
        << QList<int>{0, 1};
    // None of CN, JP or KR is ranked, so the 2011 JP row at index 1 stays and rows 0 and 2 go.
    QTest::newRow("no preferred authority: the earliest publication")
        << QStringList{"CN1(A)2012-03-01/6", "JP1(A)2011-05-01/6", "KR1(A)2013-01-01/6"} << standard
        << QList<int>{0, 2};
    // The second row's 2012 publication beats the first row's 2014 one, so a row is judged by its
    // earliest date.
    QTest::newRow("one authority twice: its earliest publication")
        << QStringList{"EP2(B1)2014-01-01/7", "EP1(A1)2012-01-01|EP1(B1)2015-01-01/7"} << standard << QList<int>{0};
    QTest::newRow("same authority and date: the first in the list")
        << QStringList{"EP1(A1)2012-01-01/8", "EP2(A1)2012-01-01/8"} << standard << QList<int>{1};
    QTest::newRow("rows without a family always stay")
        << QStringList{"EP1(A1)2012-01-01/", "EP2(A1)2012-01-01/", "WO3(A1)2012-01-01/9", "EP3(A1)2013-01-01/9"}
        << standard << QList<int>{2};
    QTest::newRow("families apart are apart")
        << QStringList{"US1(B2)2012-01-01/1", "US2(B2)2012-01-01/2"} << standard << QList<int>{};
    // The string is read regardless of case and spacing. CN ranks first, so it stays over the
    // ranked US row and the unranked EP row, although both carry earlier dates.
    QTest::newRow("a preference of the user's own")
        << QStringList{"EP1(A1)2011-01-01/4", "CN1(A)2012-01-01/4", "US1(B2)2010-01-01/4"} << QStringLiteral("cn, us")
        << QList<int>{0, 2};
    // CN1 has no kind and no date, so the dated 2015 row is the one kept.
    QTest::newRow("a row without a date loses to one with")
        << QStringList{"CN1/3", "CN2(A)2015-01-01/3"} << standard << QList<int>{0};
}

void FamilyFilterTest::whichMemberStays()
{
    QFETCH(QStringList, rows);
    QFETCH(QString, authorities);
    QFETCH(QList<int>, going);
    // QList comparison is order-sensitive, so the indices must come back in the listed order.
    QCOMPARE(RowsBeyondOnePerFamily(rowsOf(rows), FamilyAuthorities(authorities)), going);
}

void FamilyFilterTest::authoritiesSetting_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QStringList>("authorities");
    QTest::newRow("not set: the default") << QString() << QStringList{"EP", "WO", "US", "GB"};
    // Entries are trimmed and upper-cased. Empty entries are dropped, and a repeat keeps only its
    // first position.
    QTest::newRow("spaces, case and repeats") << QStringLiteral(" jp ,EP, jp,,") << QStringList{"JP", "EP"};
    // A setting with no usable entry falls back to the default instead of giving an empty ranking.
    QTest::newRow("nothing usable: the default") << QStringLiteral(" , ,") << QStringList{"EP", "WO", "US", "GB"};
}

void FamilyFilterTest::authoritiesSetting()
{
    QFETCH(QString, setting);
    QFETCH(QStringList, authorities);
    // A null setting is never written, so the empty store from init() stands.
    if (!setting.isNull())
        WriteSetting(Keys::OpsFamilyAuthorities, setting);
    QCOMPARE(FamilyAuthoritiesFromSettings(), authorities);
}

void FamilyFilterTest::listKeepsTheChosenRows()
{
    PatentList list;
    list.addRecords(rowsOf({"WO1(A1)2010-01-01/5", "GB7(A)2010-01-01/", "EP1(A1)2011-01-01/5", "US1(B2)2009-01-01/5"}));
    // The status is placed on the EP row, which should survive, to show that removal leaves the
    // kept rows' own state intact.
    list.setStatus(2, PatentStatus::Success);
    // In family 5, EP outranks the rest, so the WO and US rows go and the count is 2. The GB row
    // has no family and stays.
    QCOMPARE(KeepOnePerFamily(list, FamilyAuthorities(QStringLiteral("EP,WO"))), 2);
    QCOMPARE(list.count(), 2);
    QCOMPARE(list.at(0).numberAndDate, QStringLiteral("GB7(A)2010-01-01"));
    QCOMPARE(list.at(1).status, PatentStatus::Success);
    // A second pass over the filtered list finds nothing more to drop.
    QCOMPARE(KeepOnePerFamily(list, FamilyAuthorities(QStringLiteral("EP,WO"))), 0);
}

void FamilyFilterTest::familyIdFromTheSearchAnswer()
{
    const QByteArray xml =
        "<ops:world-patent-data xmlns:ops=\"http://ops.epo.org\" xmlns=\"http://www.epo.org/exchange\">"
        "<ops:biblio-search total-result-count=\"2\"><ops:search-result>"
        "<exchange-documents><exchange-document family-id=\" 42157612 \" country=\"WO\" doc-number=\"2010050748\" kind=\"A2\">"
        "<bibliographic-data/></exchange-document></exchange-documents>"
        "<exchange-documents><exchange-document country=\"EP\" doc-number=\"1\" kind=\"A1\">"
        "<bibliographic-data/></exchange-document></exchange-documents>"
        "</ops:search-result></ops:biblio-search></ops:world-patent-data>";
    const OpsSearchPage page = ParseOpsSearchPage(xml, QStringLiteral("https://ops.example/3.2"));
    QCOMPARE(page.records.size(), 2);
    // The family-id attribute is trimmed of its surrounding spaces.
    QCOMPARE(page.records.at(0).familyId, QStringLiteral("42157612"));
    // A document without the attribute still yields a record, with an empty family id.
    QVERIFY(page.records.at(1).familyId.isEmpty());
}

void FamilyFilterTest::lineFormatCarriesTheFamily()
{
    PatentRecord r = rowsOf({"EP1(A1)2011-01-01/77"}).first();
    r.title = QStringLiteral("T");
    // Eight tabs mean nine fields, and the family id is the last of them.
    QCOMPARE(PatentRecordLine(r).count(QLatin1Char('\t')), 8);
    QCOMPARE(ParsePatentRecordLine(PatentRecordLine(r))->familyId, QStringLiteral("77"));
    // A row without a family keeps the eight fields older readers know.
    r.familyId.clear();
    QCOMPARE(PatentRecordLine(r).count(QLatin1Char('\t')), 7);
    QVERIFY(ParsePatentRecordLine(PatentRecordLine(r))->familyId.isEmpty());
    // A line with two more fields than the family form is rejected outright.
    QVERIFY(!ParsePatentRecordLine(PatentRecordLine(r) + QStringLiteral("\t77\textra")));
}

PATENTDL_TEST_MAIN(FamilyFilterTest)
#include "tst_familyfilter.moc"
