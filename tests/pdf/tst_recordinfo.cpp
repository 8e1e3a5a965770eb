/*
 * Checks the text a joined PDF gets: SectionLabel's labels for section names, the document fields
 * and bookmarks JoinedInfoOf builds from a PatentRecordFile, and the line format JoinInfoText
 * writes.
 */
#include "pdf/recordinfo.h"
#include "support/testmain.h"

// What a joined PDF takes from its patent's record.
class RecordInfoTest : public QObject
{
    Q_OBJECT
private slots:
    void sectionLabels_data();
    void sectionLabels();
    void informationAndBookmarks();
    void mergeProgramTextKeepsOneFieldALine();
};

void RecordInfoTest::sectionLabels_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("label");
    QTest::newRow("bibliography") << "BIBLIOGRAPHY"
                                  << "著录项目";
    QTest::newRow("abstract") << "ABSTRACT"
                              << "摘要";
    QTest::newRow("description") << "DESCRIPTION"
                                 << "说明书";
    // Section names match in any letter case, and an unknown name comes back exactly as given.
    QTest::newRow("claims, any case") << "Claims"
                                      << "权利要求书";
    QTest::newRow("drawings") << "DRAWINGS"
                              << "附图";
    QTest::newRow("search report") << "search_report"
                                   << "检索报告";
    QTest::newRow("amended claims") << "AMENDED_CLAIMS"
                                    << "修改后的权利要求书";
    QTest::newRow("unknown: as the service writes it") << "Sequence_Listing"
                                                       << "Sequence_Listing";
}

void RecordInfoTest::sectionLabels()
{
    QFETCH(QString, name);
    QFETCH(QString, label);
    QCOMPARE(SectionLabel(name), label);
}

void RecordInfoTest::informationAndBookmarks()
{
    PatentRecordFile record;
    record.number = QStringLiteral("WO2010050748");
    record.title = QStringLiteral("QUICK SHOE CAMERA MOUNT");
    // Duplicate applicants, and F16M11/04 found in both ipc and cpc, appear once in the output, in
    // the order first seen.
    record.applicants = {QStringLiteral("ACME [GB]"), QStringLiteral("ACME [GB]"), QStringLiteral("BETA [US]")};
    record.ipc = {QStringLiteral("G03B17/56"), QStringLiteral("F16M11/04")};
    record.cpc = {QStringLiteral("F16M11/04"), QStringLiteral("G03B17/561")};
    // The " 5 " page value is trimmed to 5, while "0", "five", an empty value and "-2" give no
    // bookmark. The remaining bookmarks are ordered by page, so DRAWINGS moves from first to last,
    // and the two page-1 sections keep their input order.
    record.sections = {{QStringLiteral("DRAWINGS"), QStringLiteral("7")},
                       {QStringLiteral("BIBLIOGRAPHY"), QStringLiteral("1")},
                       {QStringLiteral("ABSTRACT"), QStringLiteral("1")},
                       {QStringLiteral("CLAIMS"), QStringLiteral(" 5 ")},
                       {QStringLiteral("DESCRIPTION"), QStringLiteral("0")},
                       {QStringLiteral("X"), QStringLiteral("five")},
                       {QStringLiteral("Y"), QString()},
                       {QStringLiteral("Z"), QStringLiteral("-2")}};
    const JoinedDocumentInfo info = JoinedInfoOf(record);
    // The title is the number, a space and the patent title, and the subject is the title alone;
    // lists are joined with "; ".
    QCOMPARE(info.title, QStringLiteral("WO2010050748 QUICK SHOE CAMERA MOUNT"));
    QCOMPARE(info.author, QStringLiteral("ACME [GB]; BETA [US]"));
    QCOMPARE(info.subject, QStringLiteral("QUICK SHOE CAMERA MOUNT"));
    QCOMPARE(info.keywords, QStringLiteral("G03B17/56; F16M11/04; G03B17/561"));
    const QList<JoinedDocumentInfo::Bookmark> want{{1, QStringLiteral("著录项目")},
                                                   {1, QStringLiteral("摘要")},
                                                   {5, QStringLiteral("权利要求书")},
                                                   {7, QStringLiteral("附图")}};
    QCOMPARE(info.bookmarks, want);
}

void RecordInfoTest::mergeProgramTextKeepsOneFieldALine()
{
    JoinedDocumentInfo info;
    info.title = QStringLiteral("A\tB\nC");
    info.keywords = QStringLiteral("K");
    info.bookmarks = {{2, QStringLiteral("x\ty")}};
    // Tabs and line breaks inside values become spaces, so each field stays one tab-separated
    // line. Empty fields such as author and subject are not written, and a bookmark line gives the
    // page and then the label.
    QCOMPARE(JoinInfoText(info), QByteArray("title\tA B C\nkeywords\tK\nbookmark\t2\tx y\n"));
}

PATENTDL_TEST_MAIN(RecordInfoTest)
#include "tst_recordinfo.moc"
