/*
 * Tests the JSON record file kept beside a patent's pages. PatentRecordPath names it after the
 * folder and prefix with ".json"; WritePatentRecord returns an empty string on success and an
 * error text otherwise; ReadPatentRecord and DecodePatentRecord return an optional together with a
 * problem text; EncodePatentRecord gives the bytes that are written. The checks cover a whole
 * round trip, how section start pages and web records are encoded, refusal of foreign content, and
 * that no stray file is left after a write.
 */
#include "record/patentrecordfile.h"
#include "support/testmain.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

// The patent's record file beside its pages: what is written is read back
// whole, what is not ours is refused with a reason, writes are atomic.
class PatentRecordFileTest : public QObject
{
    Q_OBJECT
private slots:
    void roundTrip();
    void startPagesAsTheServiceWroteThem();
    void webRecordsHaveNoFamilyOrSections();
    void notOurs_data();
    void notOurs();
    void writeFailuresAreReported();
};

namespace {
PatentRecordFile sample()
{
    // Quotes, a backslash and non-ASCII text in the title and names make the round trip cover
    // escaping; the two publications share one number.
    PatentRecordFile r;
    r.number = QStringLiteral("WO2010050748");
    r.publications = {{QStringLiteral("WO2010050748"), QStringLiteral("A2"), QStringLiteral("2010-05-06")},
                      {QStringLiteral("WO2010050748"), QStringLiteral("A3"), QStringLiteral("2010-07-01")}};
    r.title = QStringLiteral("Quick shoe \"camera\" mount (Schnellwechsel) \\ 快速 caméra");
    r.applicants = {QStringLiteral("ACME LTD [GB]"), QStringLiteral("株式会社 [JP]")};
    r.inventors = {QStringLiteral("MÜLLER JÜRGEN [DE]")};
    r.ipc = {QStringLiteral("G03B17/56")};
    r.cpc = {QStringLiteral("G03B17/561"), QStringLiteral("F16M13/00")};
    r.priorityDate = QStringLiteral("2008-10-27");
    r.familyId = QStringLiteral("42157612");
    r.source = QStringLiteral("ops");
    r.detailUrl = QStringLiteral(
        "https://ops.example/3.2/rest-services/published-data/publication/docdb/WO.2010050748.A2/biblio");
    r.hasSections = true;
    r.sections = {{QStringLiteral("ABSTRACT"), QStringLiteral("1")}, {QStringLiteral("CLAIMS"), QStringLiteral("9")}};
    return r;
}
}

void PatentRecordFileTest::roundTrip()
{
    QTemporaryDir dir;
    const QString path = PatentRecordPath(dir.path(), QStringLiteral("Quick shoe-WO2010050748"));
    QCOMPARE(path, dir.path() + QStringLiteral("/Quick shoe-WO2010050748.json"));
    // An empty string is the success result of a write.
    QCOMPARE(WritePatentRecord(path, sample()), QString());
    QString problem;
    const std::optional<PatentRecordFile> read = ReadPatentRecord(path, &problem);
    QVERIFY2(read, qPrintable(problem));
    // The whole record is compared field by field through its equality operator.
    QCOMPARE(*read, sample());
    // Written again: replaced, nothing else left in the folder.
    PatentRecordFile changed = sample();
    changed.title = QStringLiteral("Another");
    QCOMPARE(WritePatentRecord(path, changed), QString());
    QCOMPARE(ReadPatentRecord(path, &problem)->title, QStringLiteral("Another"));
    // Hidden files are listed too, so a temporary file left by the replacing write would show up
    // here.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(path).fileName()});
    // No file at all is no problem.
    problem.clear();
    // A missing file gives no record and no problem, which tells absence apart from unreadable
    // content.
    QVERIFY(!ReadPatentRecord(dir.filePath(QStringLiteral("none.json")), &problem));
    QVERIFY(problem.isEmpty());
}

void PatentRecordFileTest::startPagesAsTheServiceWroteThem()
{
    PatentRecordFile r = sample();
    // Start pages are kept as strings: a number is written as a JSON number, "x3" stays a string,
    // an empty one becomes null and "0" is written as 0, and decoding gives back the same strings.
    r.sections = {{QStringLiteral("A"), QStringLiteral("12")},
                  {QStringLiteral("B"), QStringLiteral("x3")},
                  {QStringLiteral("C"), QString()},
                  {QStringLiteral("D"), QStringLiteral("0")}};
    const QJsonObject json = QJsonDocument::fromJson(EncodePatentRecord(r)).object();
    const QJsonArray sections = json.value(QLatin1String("sections")).toArray();
    QCOMPARE(sections.size(), 4);
    QVERIFY(sections.at(0).toObject().value(QLatin1String("startPage")).isDouble());
    QCOMPARE(sections.at(1).toObject().value(QLatin1String("startPage")).toString(), QStringLiteral("x3"));
    QVERIFY(sections.at(2).toObject().value(QLatin1String("startPage")).isNull());
    QCOMPARE(sections.at(3).toObject().value(QLatin1String("startPage")).toInt(-1), 0);
    QCOMPARE(DecodePatentRecord(EncodePatentRecord(r))->sections, r.sections);
    QCOMPARE(json.value(QLatin1String("format")).toInt(), 1);
}

void PatentRecordFileTest::webRecordsHaveNoFamilyOrSections()
{
    PatentRecordFile r = sample();
    // A web record has no family and hasSections false, so both keys are left out of the JSON
    // entirely instead of being written empty.
    r.familyId.clear();
    r.hasSections = false;
    r.sections.clear();
    r.source = QStringLiteral("web");
    const QJsonObject json = QJsonDocument::fromJson(EncodePatentRecord(r)).object();
    QVERIFY(!json.contains(QLatin1String("familyId")));
    QVERIFY(!json.contains(QLatin1String("sections")));
    QCOMPARE(json.value(QLatin1String("source")).toString(), QStringLiteral("web"));
    QCOMPARE(*DecodePatentRecord(EncodePatentRecord(r)), r);
}

void PatentRecordFileTest::notOurs_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Sixty bytes cut the encoded record in the middle, so it is not complete JSON.
    QTest::newRow("cut short") << EncodePatentRecord(sample()).left(60);
    QTest::newRow("not JSON") << QByteArray("%PDF-1.4");
    QTest::newRow("an array") << QByteArray("[1, 2]");
    // A format other than 1, a missing format and a missing number each make the content someone
    // else's.
    QTest::newRow("a later format") << QByteArray(R"({"format": 2, "number": "EP1"})");
    QTest::newRow("no format") << QByteArray(R"({"number": "EP1"})");
    QTest::newRow("no number") << QByteArray(R"({"format": 1, "title": "x"})");
}

void PatentRecordFileTest::notOurs()
{
    QFETCH(QByteArray, bytes);
    QString problem;
    QVERIFY(!DecodePatentRecord(bytes, &problem));
    // Every refusal must come with a reason.
    QVERIFY(!problem.isEmpty());
}

void PatentRecordFileTest::writeFailuresAreReported()
{
    QTemporaryDir dir;
    // A parent folder that does not exist makes the write fail with a message.
    QVERIFY(!WritePatentRecord(dir.filePath(QStringLiteral("gone/x.json")), sample()).isEmpty());
    // A folder in the file's place (refused even to the superuser).
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("x.json")));
    QVERIFY(!WritePatentRecord(dir.filePath(QStringLiteral("x.json")), sample()).isEmpty());
    // After both failures the folder holds no file, hidden ones included.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

PATENTDL_TEST_MAIN(PatentRecordFileTest)
#include "tst_patentrecordfile.moc"
