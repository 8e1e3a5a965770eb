/*
 * Drives PatentAnalyser over a FakePane that serves scripted pages by document address, a
 * PatentList of rows, and a DownloadList into which the analyser queues one row per page. init
 * builds all of them fresh with a five-second timeout, no delay between rows and a save-folder
 * question that counts its calls and can be cancelled; cleanup resets the analyser first, since it
 * was built on the pane and list. The tests check the status each row ends with, the names, keys
 * and folders of the queued rows, how stop, timeouts and rows removed mid-run end a run, and,
 * through a demo OPS service or a fixture server, per-publication naming and the limits on page
 * counts.
 */
#include "record/patentfulltextfile.h"
#include "record/patentrecordfile.h"
#include "base/runtimesettings.h"
#include "support/fakepane.h"
#include "download/downloadlist.h"
#include "search/analyser.h"
#include "demo/democatalogue.h"
#include "demo/demoservice.h"
#include "search/familyfilter.h"
#include "search/opsbiblio.h"
#include "search/opsclient.h"
#include "search/patentlist.h"
#include "search/patentlistcommands.h"
#include "search/searchhost.h"
#include "support/fakeprompter.h"
#include "support/fixtureserver.h"
#include "support/testmain.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>

// Analysis runs over a scripted pane: which rows are analysed, what they
// become, what is queued, and how stop, cancel and vanishing rows end a run.
class AnalyserTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void resultsOfOneRun();
    void detailAddressesWithoutQueryLoadNothing();
    void selectionDecidesRowsAndResets();
    void cancelledFolderAnalysesNothingButFinishes();
    void stopDuringAPageLoadEndsTheRun();
    void pageThatNeverFinishesIsAnalysedAsFarAsItLoaded();
    void secondAnalysisQueuesNothingNew();
    void patentsMovedUpByARemovalAreStillAnalysed_data();
    void patentsMovedUpByARemovalAreStillAnalysed();
    void paneIsMadeSafe();
    void publicationsOfOneNumberAreTwoDocuments_data();
    void publicationsOfOneNumberAreTwoDocuments();
    void opsPagesStayWithinTheirBounds_data();
    void opsPagesStayWithinTheirBounds();

private:
    // The query is given with its leading "?"; documentUrl takes the same query without it, so a
    // page scripted with documentUrl is found under the address the analyser loads for this row.
    void addRow(const QString &title, const QString &query,
                const QString &number = QStringLiteral("EP1(A1)2020-01-01"));
    QString documentUrl(const QString &query) const;

    QTemporaryDir m_dir;
    std::unique_ptr<FakePane> m_pane;
    std::unique_ptr<PatentList> m_list;
    std::unique_ptr<DownloadList> m_downloads;
    std::unique_ptr<PatentAnalyser> m_analyser;
    int m_folderQuestions = 0;
    bool m_cancelFolder = false;
};

namespace {
// Set as the search host for the run in initTestCase, so the addresses the analyser builds begin
// with it.
const QString Host = QStringLiteral("https://search.test");
// A select with one numbered option per page, followed by an iframe; options(12) makes a document
// of twelve pages and so twelve queued rows.
QString options(int pages)
{
    QString markup = QStringLiteral("<html><body><select>");
    for (int i = 1; i <= pages; ++i)
        markup += QStringLiteral("<option value=\"%1\">%1</option>").arg(i);
    return markup + QStringLiteral("</select><iframe></iframe></body></html>");
}
}

void AnalyserTest::initTestCase()
{
    SetSearchServiceHostForRun(Host);
}

void AnalyserTest::init()
{
    m_pane = std::make_unique<FakePane>();
    m_list = std::make_unique<PatentList>();
    m_downloads = std::make_unique<DownloadList>();
    m_analyser = std::make_unique<PatentAnalyser>(m_pane.get(), m_list.get());
    m_analyser->timeoutSeconds = 5;
    m_analyser->delaySeconds = 0;
    m_folderQuestions = 0;
    m_cancelFolder = false;
    // Counts every question and returns nullopt when a test cancels; otherwise every run saves
    // into one subfolder of the test folder.
    m_analyser->askSaveFolder = [this]() -> std::optional<QString> {
        ++m_folderQuestions;
        if (m_cancelFolder)
            return std::nullopt;
        return m_dir.filePath(QStringLiteral("patents/run"));
    };
    m_analyser->downloadList = [this] { return m_downloads.get(); };
}

void AnalyserTest::cleanup()
{
    m_analyser.reset();
    m_downloads.reset();
    m_list.reset();
    m_pane.reset();
}

void AnalyserTest::addRow(const QString &title, const QString &query, const QString &number)
{
    PatentRecord record;
    record.title = title;
    record.numberAndDate = number;
    record.detailUrl = Host + QStringLiteral("/publicationDetails/biblio") + query;
    m_list->addRecords({record});
}

QString AnalyserTest::documentUrl(const QString &query) const
{
    return Host + QStringLiteral("/publicationDetails/originalDocument?") + query;
}

void AnalyserTest::resultsOfOneRun()
{
    addRow("Widget holder", "?CC=EP&NR=1&KC=A1&FT=D&ND=3&date=20200101&DB=EPODOC&locale=en_EP",
           "EP1234567 (A1) 2020-01-01|EP1234567(B1)2022-01-01");
    addRow("No pages", "?CC=EP&NR=2&KC=A1");
    addRow("Rejected", "?CC=EP&NR=3&KC=A1");
    addRow("Rejection and Espacenet heading", "?CC=EP&NR=4&KC=A1");
    addRow("Value with attribute", "?CC=EP&NR=5&KC=A1");
    m_pane->pages.insert(documentUrl("CC=EP&NR=1&KC=A1&FT=D&ND=3&date=20200101&DB=EPODOC&locale=en_EP"),
                         FakePane::page(options(12)));
    // Row 2 has no select, so it has no PDF; row 3 shows only the rejection heading and fails.
    m_pane->pages.insert(documentUrl("CC=EP&NR=2&KC=A1"), FakePane::page("<html><body>no select</body></html>"));
    m_pane->pages.insert(documentUrl("CC=EP&NR=3&KC=A1"),
                         FakePane::page("<html><body><h1>Espacenet has rejected your request</h1></body></html>"));
    // Row 4 carries the rejection text but also an Espacenet heading and two options, and still
    // succeeds.
    m_pane->pages.insert(documentUrl("CC=EP&NR=4&KC=A1"),
                         FakePane::page("<h1>Espacenet</h1><h1>Espacenet has rejected your request</h1>" + options(2)));
    // Row 5 has a lone option marked selected but no select element, and is taken as having no
    // PDF.
    m_pane->pages.insert(documentUrl("CC=EP&NR=5&KC=A1"), FakePane::page("<option value=\"12\" selected>12</option>"));

    QSignalSpy finished(m_analyser.get(), &PatentAnalyser::runFinished);
    QSignalSpy progress(m_analyser.get(), &PatentAnalyser::progress);
    m_analyser->run(AnalysisSelection::All);

    QCOMPARE(finished.size(), 1);
    // The folder is asked once per run, not once per row.
    QCOMPARE(m_folderQuestions, 1);
    QCOMPARE(m_list->at(0).status, PatentStatus::Success);
    QCOMPARE(m_list->at(1).status, PatentStatus::NoPdf);
    QCOMPARE(m_list->at(2).status, PatentStatus::Failed);
    QCOMPARE(m_list->at(3).status, PatentStatus::Success);
    QCOMPARE(m_list->at(4).status, PatentStatus::NoPdf);
    QCOMPARE(progress.first().first().toString(), QStringLiteral("正在分析欧洲专利,请稍候..."));
    // The second message names row 1 and its publications with the spaces removed from the number.
    QCOMPARE(progress.at(1).first().toString(),
             QStringLiteral("正在分析欧洲专利：1：EP1234567(A1)2020-01-01|EP1234567(B1)2022-01-01，请稍候 ..."));

    // Twelve pages of row 1 plus two of row 4 make fourteen rows.
    QCOMPARE(m_downloads->count(), 14);
    const DownloadItem &first = m_downloads->at(0);
    // Names are title, number without its kind, and a three-digit page, so page 12 ends in "-012".
    QCOMPARE(first.name, QStringLiteral("Widget holder-EP1234567-001"));
    QCOMPARE(m_downloads->at(11).name, QStringLiteral("Widget holder-EP1234567-012"));
    // The key keeps CC, NR, KC, FT, date and locale from the document query, drops ND and DB, and
    // adds the page flavour, the page number and the viewer parameters.
    QCOMPARE(first.key,
             Host
                 + QStringLiteral("/espacenetDocument.pdf?CC=EP&NR=1&KC=A1&FT=D&date=20200101&locale=en_EP"
                                  "&flavour=plainPage&pageNumber=1&#view=Fit&toolbar=0&statusbar=0"
                                  "&messages=0&navpanes=0&scrollbar=0"));
    QCOMPARE(first.referer, documentUrl("CC=EP&NR=1&KC=A1&FT=D&ND=3&date=20200101&DB=EPODOC&locale=en_EP"));
    // The rows go into the chosen folder, which the run creates and also records as this run's
    // save folder.
    QCOMPARE(first.folder, m_dir.filePath(QStringLiteral("patents/run")));
    QVERIFY(QFileInfo(m_dir.filePath(QStringLiteral("patents/run"))).isDir());
    QCOMPARE(Runtime().saveFolder, first.folder);
    // Every document page comes between two blank pages.
    QCOMPARE(m_pane->navigations.size(), 5 * 3);
    QCOMPARE(m_pane->navigations.first(), QStringLiteral("about:blank"));
    QCOMPARE(m_pane->navigations.last(), QStringLiteral("about:blank"));
}

void AnalyserTest::detailAddressesWithoutQueryLoadNothing()
{
    // No query at all, and a query with none of the keys the analyser uses: both fail without
    // loading anything.
    addRow("No query", "");
    addRow("No keys", "?x=1&y=2");
    m_analyser->run(AnalysisSelection::All);
    QCOMPARE(m_list->at(0).status, PatentStatus::Failed);
    QCOMPARE(m_list->at(1).status, PatentStatus::Failed);
    QVERIFY(m_pane->navigations.isEmpty());
}

void AnalyserTest::selectionDecidesRowsAndResets()
{
    for (int i = 0; i < 4; ++i)
        addRow(QStringLiteral("Row %1").arg(i), QStringLiteral("?NR=%1").arg(i));
    // Row 0 succeeded, row 1 holds the no-PDF status as literal text, row 2 failed and row 3 has
    // no status.
    m_list->setStatus(0, PatentStatus::Success);
    m_list->setStatus(1, QStringLiteral("无pdf"));
    m_list->setStatus(2, PatentStatus::Failed);
    for (int i = 0; i < 4; ++i)
        m_pane->pages.insert(documentUrl(QStringLiteral("NR=%1").arg(i)), FakePane::page(options(1)));

    // Only row 3 has no status, so one document is loaded between two blanks: three navigations.
    m_analyser->run(AnalysisSelection::Unanalysed);
    QCOMPARE(m_pane->navigations.count(documentUrl("NR=3")), 1);
    QCOMPARE(m_pane->navigations.size(), 3);
    QCOMPARE(m_list->at(3).status, PatentStatus::Success);
    // Rows outside the selection keep their status.
    QCOMPARE(m_list->at(1).status, QStringLiteral("无pdf"));

    m_pane->navigations.clear();
    // The literal text set earlier is what the no-PDF selection matches.
    m_analyser->run(AnalysisSelection::NoPdf);
    QCOMPARE(m_pane->navigations.count(documentUrl("NR=1")), 1);
    QCOMPARE(m_pane->navigations.size(), 3);
    QCOMPARE(m_list->at(1).status, PatentStatus::Success);

    // A reset status shows while the row is analysed.
    m_pane->navigations.clear();
    // The page takes 300 ms to load, so at 150 ms row 2 is mid-analysis and its old status must
    // already be cleared.
    m_pane->pages[documentUrl("NR=2")].loadMs = 300;
    QTimer::singleShot(150, this, [this] { QVERIFY(m_list->at(2).status.isEmpty()); });
    m_analyser->run(AnalysisSelection::Failed);
    QCOMPARE(m_pane->navigations.size(), 3);
    QCOMPARE(m_list->at(2).status, PatentStatus::Success);
}

void AnalyserTest::cancelledFolderAnalysesNothingButFinishes()
{
    addRow("Row", "?NR=1");
    // With the question cancelled the run still emits runFinished once, but loads nothing and
    // leaves the row untouched.
    m_cancelFolder = true;
    QSignalSpy finished(m_analyser.get(), &PatentAnalyser::runFinished);
    m_analyser->run(AnalysisSelection::All);
    QCOMPARE(finished.size(), 1);
    QVERIFY(m_pane->navigations.isEmpty());
    QVERIFY(m_list->at(0).status.isEmpty());

    // An empty list asks nothing.
    m_list->clear();
    // An empty list finishes without asking, so the question count stays at one.
    m_analyser->run(AnalysisSelection::All);
    QCOMPARE(finished.size(), 2);
    QCOMPARE(m_folderQuestions, 1);
}

void AnalyserTest::stopDuringAPageLoadEndsTheRun()
{
    addRow("Slow", "?NR=1");
    addRow("Never reached", "?NR=2");
    FakePane::Page slow = FakePane::page("<html><body>half a page", 0);
    slow.neverFinishes = true;
    m_pane->pages.insert(documentUrl("NR=1"), slow);
    // The long timeout means only the stop at 300 ms can end the load.
    m_analyser->timeoutSeconds = 60;
    QSignalSpy finished(m_analyser.get(), &PatentAnalyser::runFinished);
    QTimer::singleShot(300, m_analyser.get(), &PatentAnalyser::stop);
    m_analyser->run(AnalysisSelection::All);
    QCOMPARE(finished.size(), 1);
    // The row loaded gets a result from what the pane holds; no further row.
    QCOMPARE(m_list->at(0).status, PatentStatus::NoPdf);
    QVERIFY(m_list->at(1).status.isEmpty());
    QCOMPARE(m_pane->navigations.count(documentUrl("NR=2")), 0);
}

void AnalyserTest::pageThatNeverFinishesIsAnalysedAsFarAsItLoaded()
{
    addRow("Hangs", "?NR=1");
    addRow("Empty pane", "?NR=2");
    // The markup is cut just before the closing tag, yet all four options are there, so the row
    // succeeds with four pages.
    FakePane::Page partial = FakePane::page(options(4).left(options(4).indexOf(QLatin1String("</select>"))), 0);
    partial.neverFinishes = true;
    m_pane->pages.insert(documentUrl("NR=1"), partial);
    FakePane::Page nothing;
    // A page with no content at all that never finishes leaves nothing to analyse, and the row
    // fails.
    nothing.neverFinishes = true; // no document at all
    m_pane->pages.insert(documentUrl("NR=2"), nothing);
    // A fraction of a second of timeout ends each hung load quickly.
    m_analyser->timeoutSeconds = 0.3;
    m_analyser->run(AnalysisSelection::All);
    QCOMPARE(m_list->at(0).status, PatentStatus::Success);
    QCOMPARE(m_downloads->count(), 4);
    QCOMPARE(m_list->at(1).status, PatentStatus::Failed);
}

void AnalyserTest::secondAnalysisQueuesNothingNew()
{
    addRow("Twice", "?NR=7");
    m_pane->pages.insert(documentUrl("NR=7"), FakePane::page(options(3)));
    m_analyser->run(AnalysisSelection::All);
    QCOMPARE(m_downloads->count(), 3);
    const QString firstFolder = m_downloads->at(0).folder;
    // The second run would save elsewhere, but its pages are already queued, so no row is added
    // and the first folder stays.
    m_analyser->askSaveFolder = [this]() -> std::optional<QString> { return m_dir.filePath(QStringLiteral("other")); };
    m_analyser->run(AnalysisSelection::All);
    QCOMPARE(m_downloads->count(), 3);
    QCOMPARE(m_downloads->at(0).folder, firstFolder);
    QCOMPARE(m_list->at(0).status, PatentStatus::Success);
}

namespace {
// The commands of the search window that remove patent rows.
enum class RowRemoval { Selected, Successful, TitleContains, TitleLacks, All, OnePerFamily };

void removeRows(PatentList &list, RowRemoval removal, const QString &text)
{
    FakePrompter answers;
    switch (removal) {
    case RowRemoval::Selected:
        // Choosing the row to clear unselects the others.
        for (int row = 0; row < list.count(); ++row)
            list.setSelected(row, row == 0);
        ClearPatentRowsAsking(list, ClearRule::Selected);
        break;
    case RowRemoval::Successful:
        ClearPatentRowsAsking(list, ClearRule::Successful);
        break;
    case RowRemoval::TitleContains:
        // The queued text is the answer the clear command asks for.
        answers.queueAnswer(text);
        ClearPatentRowsAsking(list, ClearRule::TitleContains);
        break;
    case RowRemoval::TitleLacks:
        answers.queueAnswer(text);
        ClearPatentRowsAsking(list, ClearRule::TitleLacks);
        break;
    case RowRemoval::All:
        // Confirms the question before clearing every row.
        answers.queueAnswer(true);
        ClearAllPatentRowsAsking(list);
        break;
    case RowRemoval::OnePerFamily:
        // With EP as the kept authority, the US row of family 7 goes and the later EP row of that
        // family stays.
        KeepOnePerFamily(list, FamilyAuthorities(QStringLiteral("EP")));
        break;
    }
}
}

void AnalyserTest::patentsMovedUpByARemovalAreStillAnalysed_data()
{
    QTest::addColumn<int>("analysis"); // the rows of the run: all, or the four selected
    QTest::addColumn<int>("removal");
    QTest::addColumn<QString>("text");          // the answer to "请输入字符："
    QTest::addColumn<QStringList>("remaining"); // the rows of the run's start still there
    // third is the last two rows, fromSecond the last three.
    const QStringList third{QStringLiteral("Pump rotor"), QStringLiteral("Pump seal")};
    const QStringList fromSecond = QStringList{QStringLiteral("Valve stem")} + third;
    const int all = int(AnalysisSelection::All);
    QTest::newRow("清除选中项 of the first row: are the rows behind still analysed?")
        << all << int(RowRemoval::Selected) << QString() << fromSecond;
    QTest::newRow("分析选中项, then the first row alone selected and cleared: are the other three analysed?")
        << int(AnalysisSelection::Selected) << int(RowRemoval::Selected) << QString() << fromSecond;
    QTest::newRow("清除分析成功项 of the first row: are the rows behind still analysed?")
        << all << int(RowRemoval::Successful) << QString() << fromSecond;
    // "SEAT" removes "Valve seat", so the title match ignores case.
    QTest::newRow("清除专利名称含指定字符项 of the first row: are the rows behind still analysed?")
        << all << int(RowRemoval::TitleContains) << QStringLiteral("SEAT") << fromSecond;
    // Every title lacking "pump" goes, including the second row, whose analysis has just started.
    QTest::newRow("清除专利名称不含指定字符项, the row being analysed too: are the rows behind still analysed?")
        << all << int(RowRemoval::TitleLacks) << QStringLiteral("pump") << third;
    QTest::newRow("清空全部: is none of the rows harvested afterwards analysed?")
        << all << int(RowRemoval::All) << QString() << QStringList();
    QTest::newRow("每个同族只保留一个 keeps the later row: are the rows behind still analysed?")
        << all << int(RowRemoval::OnePerFamily) << QString() << fromSecond;
}

// Rows removed while a run goes on move the others up: every patent taken
// at the start that is still in the list is analysed and its page queued,
// and rows harvested meanwhile are not taken.
void AnalyserTest::patentsMovedUpByARemovalAreStillAnalysed()
{
    QFETCH(int, analysis);
    QFETCH(int, removal);
    QFETCH(QString, text);
    QFETCH(QStringList, remaining);
    const auto add = [this](const QString &title, const QString &number, const QString &family) {
        PatentRecord record;
        record.title = title;
        record.numberAndDate = number + QStringLiteral("(A1)2020-01-01");
        record.familyId = family;
        record.detailUrl = Host + QStringLiteral("/publicationDetails/biblio?NR=") + number;
        m_list->addRecords({record});
        m_pane->pages.insert(documentUrl(QStringLiteral("NR=") + number), FakePane::page(options(1)));
    };
    // Rows 0 and 3 share family 7; rows 1 and 2 have none.
    add(QStringLiteral("Valve seat"), QStringLiteral("US1000001"), QStringLiteral("7"));
    add(QStringLiteral("Valve stem"), QStringLiteral("EP1000002"), QString());
    add(QStringLiteral("Pump rotor"), QStringLiteral("EP1000003"), QString());
    add(QStringLiteral("Pump seal"), QStringLiteral("EP1000004"), QStringLiteral("7"));
    // Row 0 is always selected; for the Selected analysis all four are, so the run starts with
    // four rows either way.
    for (int row = 0; row < m_list->count(); ++row)
        m_list->setSelected(row, row == 0 || AnalysisSelection(analysis) == AnalysisSelection::Selected);

    // As the second patent starts, the rows go and a harvest adds three.
    int started = 0;
    connect(m_analyser.get(), &PatentAnalyser::progress, this, [&](const QString &progress) {
        // Counts only the per-patent progress messages; the second one comes while row 1 is
        // analysed.
        if (!progress.startsWith(QStringLiteral("正在分析欧洲专利：")) || ++started != 2)
            return;
        removeRows(*m_list, RowRemoval(removal), text);
        for (int i = 1; i <= 3; ++i)
            add(QStringLiteral("Harvested later"), QStringLiteral("EP200000%1").arg(i), QString());
    });
    m_analyser->run(AnalysisSelection(analysis));

    QStringList kept, queued;
    for (int row = 0; row < m_downloads->count(); ++row)
        queued << m_downloads->at(row).name;
    for (int row = 0; row < m_list->count(); ++row) {
        const PatentRecord &record = m_list->at(row);
        // The first page's name is worked out again from the row's title and number to look for it
        // among the queued rows.
        const QString page = NamePrefix(record.title, CompactNumber(record.numberAndDate)) + QStringLiteral("-001");
        if (record.title == QLatin1String("Harvested later")) {
            // Rows added during the run stay unanalysed and unqueued.
            QVERIFY2(record.status.isEmpty() && !queued.contains(page), qPrintable(page));
            continue;
        }
        kept << record.title;
        // Every starting row still present must have succeeded and have its first page queued.
        QVERIFY2(record.status == PatentStatus::Success && queued.contains(page), qPrintable(page));
    }
    QCOMPARE(kept, remaining);
}

void AnalyserTest::paneIsMadeSafe()
{
    // Checks the settings that building the analyser in init left on the pane.
    QVERIFY(m_pane->silent);
    QVERIFY(m_pane->nullDialogs);
    QCOMPARE(m_pane->cancelledPart, QStringLiteral("/espacenetDocument.pdf?"));
}

void AnalyserTest::publicationsOfOneNumberAreTwoDocuments_data()
{
    QTest::addColumn<QString>("pageMark"); // what the addresses of the publication's pages hold
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QString>("kind"); // of the record's first publication
    QTest::addColumn<bool>("fullText");
    QTest::newRow("OPS A1: its own pages, record and full text")
        << "/images/EP/1000001/A1/"
        << "Valve-EP1000001A1" << DemoOpsPageCount("EP", "1000001", "A1") << "A1" << true;
    QTest::newRow("OPS B1 of the same number: apart from the A1")
        << "/images/EP/1000001/B1/"
        << "Valve-EP1000001B1" << DemoOpsPageCount("EP", "1000001", "B1") << "B1" << true;
    QTest::newRow("web row of that number: named as before, without the kind")
        << "/espacenetDocument.pdf?"
        << "Valve-EP1000001" << 4 << "A1" << false;
}

// An OPS search gives the A1 and the B1 of a number as two rows of one
// title: each keeps its own pages, record and full text in the one folder.
void AnalyserTest::publicationsOfOneNumberAreTwoDocuments()
{
    QFETCH(QString, pageMark);
    QFETCH(QString, prefix);
    QFETCH(int, pages);
    QFETCH(QString, kind);
    QFETCH(bool, fullText);
    DemoSearchService demo;
    QVERIFY(demo.listen());
    QNetworkAccessManager network;
    const QString base = demo.rootUrl() + QStringLiteral("/3.2");
    OpsClient client(&network, base, {QStringLiteral("key"), QStringLiteral("secret")});
    // Two OPS rows of one title and number, one per publication, are followed by a web row naming
    // both publications.
    for (const QString &publication : {QStringLiteral("A1"), QStringLiteral("B1")}) {
        PatentRecord ops;
        ops.title = QStringLiteral("Valve");
        ops.numberAndDate = QStringLiteral("EP1000001(%1)2010-01-01").arg(publication);
        ops.detailUrl = OpsDetailUrl(base, OpsDocId{QStringLiteral("EP"), QStringLiteral("1000001"), publication});
        m_list->addRecords({ops});
    }
    addRow("Valve", "?CC=EP&NR=1000001&KC=A1", "EP1000001(A1)2010-01-01|EP1000001(B1)2012-01-01");
    m_pane->pages.insert(documentUrl("CC=EP&NR=1000001&KC=A1"), FakePane::page(options(4)));
    QTemporaryDir folder;
    m_analyser->askSaveFolder = [&folder]() -> std::optional<QString> { return folder.path(); };
    // Giving an OPS client lets the OPS rows be analysed through the demo service instead of the
    // pane.
    m_analyser->opsClient = [&client] { return &client; };
    m_analyser->fetchFullText = true;
    m_analyser->run(AnalysisSelection::All);
    for (int row = 0; row < m_list->count(); ++row)
        QCOMPARE(m_list->at(row).status, PatentStatus::Success);

    QStringList names, allNames;
    QString detailUrl;
    for (int row = 0; row < m_downloads->count(); ++row) {
        const DownloadItem &item = m_downloads->at(row);
        allNames << item.name;
        // The page mark in the key picks out the rows of the publication under test.
        if (item.key.contains(pageMark))
            names << item.name;
    }
    QStringList expected;
    for (int page = 1; page <= pages; ++page)
        expected << prefix + QStringLiteral("-%1").arg(page, 3, 10, QLatin1Char('0'));
    QCOMPARE(names, expected);
    // No name is used twice across the three documents in the one folder.
    QCOMPARE(QSet<QString>(allNames.cbegin(), allNames.cend()).size(), allNames.size());

    QString problem;
    const std::optional<PatentRecordFile> record = ReadPatentRecord(PatentRecordPath(folder.path(), prefix), &problem);
    QVERIFY2(record, qPrintable(problem));
    // The number is the last dash part of the prefix, for example "EP1000001A1" from
    // "Valve-EP1000001A1".
    QCOMPARE(record->number, prefix.section(QLatin1Char('-'), -1));
    QCOMPARE(record->publications.value(0).kind, kind);
    // Only OPS records carry a detail address naming the kind and sections whose last one starts
    // on the last page.
    if (record->source == QLatin1String("ops")) {
        // Its own document's sections: the last starts on its last page.
        QVERIFY(record->detailUrl.contains(QStringLiteral(".1000001.") + kind + QLatin1Char('/')));
        QCOMPARE(record->sections.last().startPage, QString::number(pages));
    }
    QFile text(PatentFullTextPath(folder.path(), prefix));
    // A full-text file is written for the OPS rows only, and names the same number as the record.
    QCOMPARE(text.exists(), fullText);
    if (fullText) {
        QVERIFY(text.open(QIODevice::ReadOnly));
        QCOMPARE(QJsonDocument::fromJson(text.readAll()).object().value(QLatin1String("number")).toString(),
                 record->number);
    }
}

void AnalyserTest::opsPagesStayWithinTheirBounds_data()
{
    QTest::addColumn<int>("claimed");   // pages the first document claims (the second has 3)
    QTest::addColumn<int>("listBound"); // rows the analysis may fill the list to
    QTest::addColumn<QStringList>("statuses");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("message");
    const QString tooMany = QStringLiteral(
        "EP1000001A1 声称有 99999 页，超过一个文档最多 10000 页的上限，未加入下载列表");
    // 99,999 pages is over the 10,000 limit: the first document fails with one message and the
    // second queues its three pages.
    QTest::newRow("a document that claims 99,999 pages: refused and said, the next one queued")
        << 99999 << MaxQueuedRows << QStringList{PatentStatus::Failed, PatentStatus::Success} << 3 << tooMany;
    // Exactly 10,000 is accepted, giving 10,000 plus 3 rows.
    QTest::newRow("10,000 pages, the most one may have: queued")
        << 10000 << MaxQueuedRows << QStringList{PatentStatus::Success, PatentStatus::Success} << 10003 << QString();
    // With a bound of 5, the first three pages fit; the second document's three would make six, so
    // it fails and the message is given once.
    QTest::newRow("a list that would pass its bound: the document beyond refused, said once")
        << 3 << 5 << QStringList{PatentStatus::Success, PatentStatus::Failed} << 3
        << QStringLiteral("下载列表已达 5 行的上限，其余专利的页面未加入");
}

// What a service claims of a document's pages never makes more rows than a
// document has or the list is built for.
void AnalyserTest::opsPagesStayWithinTheirBounds()
{
    QFETCH(int, claimed);
    QFETCH(int, listBound);
    QFETCH(QStringList, statuses);
    QFETCH(int, rows);
    QFETCH(QString, message);
    FixtureServer service;
    // The token reply lets the client authenticate before any image inquiry.
    service.setReply(
        "/3.2/auth/accesstoken",
        FixtureServer::ok("{\"token_type\":\"BearerToken\",\"access_token\":\"t\",\"expires_in\":\"1199\"}",
                          "application/json"));
    // Builds an image inquiry reply claiming the given number of pages for one document.
    const auto images = [](int pages, const QByteArray &number) {
        return FixtureServer::ok("<ops:world-patent-data xmlns:ops=\"http://ops.epo.org\"><ops:document-inquiry>"
                                 "<ops:inquiry-result><ops:document-instance desc=\"FullDocument\" number-of-pages=\""
                                     + QByteArray::number(pages) + "\" link=\"published-data/images/EP/" + number
                                     + "/A1/fullimage\"><ops:document-format-options><ops:document-format>"
                                       "application/pdf</ops:document-format></ops:document-format-options>"
                                       "</ops:document-instance></ops:inquiry-result></ops:document-inquiry>"
                                       "</ops:world-patent-data>",
                                 "application/xml");
    };
    const QString base = service.url("/3.2");
    QNetworkAccessManager network;
    OpsClient client(&network, base, {QStringLiteral("key"), QStringLiteral("secret")});
    for (const char *number : {"1000001", "1000002"}) {
        service.setReply("/3.2/rest-services/published-data/publication/docdb/EP." + QByteArray(number) + ".A1/images",
                         images(QByteArray(number) == "1000001" ? claimed : 3, number));
        PatentRecord ops;
        ops.title = QStringLiteral("Valve");
        ops.numberAndDate = QStringLiteral("EP%1(A1)2010-01-01").arg(QLatin1String(number));
        ops.detailUrl = OpsDetailUrl(base,
                                     OpsDocId{QStringLiteral("EP"), QString::fromLatin1(number), QStringLiteral("A1")});
        m_list->addRecords({ops});
    }
    QTemporaryDir folder;
    m_analyser->askSaveFolder = [&folder]() -> std::optional<QString> { return folder.path(); };
    m_analyser->opsClient = [&client] { return &client; };
    m_analyser->maxQueuedRows = listBound;
    FakePrompter messages;
    // Installed around the run only, so no other test sees this local prompter.
    setPrompter(&messages);
    m_analyser->run(AnalysisSelection::All);
    setPrompter(nullptr);

    QStringList got;
    for (int row = 0; row < m_list->count(); ++row)
        got << m_list->at(row).status;
    QCOMPARE(got, statuses);
    QCOMPARE(m_downloads->count(), rows);
    // Either no message at all, or exactly the one expected.
    QCOMPARE(messages.texts(), message.isEmpty() ? QStringList() : QStringList{message});
}

PATENTDL_TEST_MAIN(AnalyserTest)
#include "tst_analyser.moc"
