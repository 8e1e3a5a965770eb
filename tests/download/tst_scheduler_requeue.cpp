/*
 * Tests the requeue helpers on a DownloadList built from RowFixture rows in a temporary folder.
 * RequeueRow sets one row back to waiting, rotates its key and removes the file it wrote. The bulk
 * commands choose rows by selection, failure, web page type or a size asked from the prompter, and
 * return how many rows they requeued. init gives each test a new list and directory, and
 * waitingRows reads the outcome back by state.
 */
#include "download/downloadlist.h"
#include "download/requeue.h"
#include "support/fakeprompter.h"
#include "support/testmain.h"

#include <QFile>
#include <QTemporaryDir>

namespace {
// Starting values for one row; addRow derives name, key and folder from the row's index and sets
// percent to 100% only when size is non-empty.
struct RowFixture
{
    DownloadState state;
    QString type;
    QString size;
    QString received;
    bool selected = false;
};
}

class RequeueTest : public QObject
{
    Q_OBJECT
private slots:
    void init();

    void requeueRowResetsAndRotates();
    void requeueRowKeepsAKeyAnotherRowHas();
    void commandsChooseTheirRows_data();
    void commandsChooseTheirRows();
    void smallerThanAsksForTheNumber_data();
    void smallerThanAsksForTheNumber();

private:
    int addRow(const RowFixture &fixture);
    QString file(const QString &name) const { return m_dir->filePath(name); }
    void touch(const QString &name);
    QList<int> waitingRows() const;

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<DownloadList> m_list;
};

void RequeueTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_list = std::make_unique<DownloadList>();
}

int RequeueTest::addRow(const RowFixture &fixture)
{
    DownloadItem item;
    item.name = QStringLiteral("row%1").arg(m_list->count());
    // Two addresses joined by |, numbered like the name, so fixture rows never share a key.
    item.key = QStringLiteral("http://a.example/%1|http://b.example/%1").arg(m_list->count());
    item.folder = m_dir->path();
    item.state = fixture.state;
    item.type = fixture.type;
    item.size = fixture.size;
    item.received = fixture.received;
    item.percent = fixture.size.isEmpty() ? QString() : QStringLiteral("100%");
    item.selected = fixture.selected;
    m_list->append(item);
    return m_list->count() - 1;
}

void RequeueTest::touch(const QString &name)
{
    QFile f(file(name));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x");
}

QList<int> RequeueTest::waitingRows() const
{
    QList<int> rows;
    for (int row = 0; row < m_list->count(); ++row) {
        if (m_list->at(row).state == DownloadState::Waiting)
            rows.append(row);
    }
    return rows;
}

void RequeueTest::requeueRowResetsAndRotates()
{
    const int row = addRow({DownloadState::Failed, QStringLiteral("html"), QStringLiteral("10"), QStringLiteral("10")});
    // RequeueRow moves the last address to the front, so a|b|c becomes c|a|b. This failed html row
    // with a written file is reset to waiting, retyped xxx and cleared of size, received and
    // percent.
    m_list->setKey(row, QStringLiteral("http://a/x|http://b/x|http://c/x"));
    touch(QStringLiteral("row0.html"));
    touch(QStringLiteral("row0.xxx"));
    m_list->modify(row, [this](DownloadItem &item) { item.written = file(QStringLiteral("row0.html")); });
    RequeueRow(*m_list, row, false);
    const DownloadItem &item = m_list->at(row);
    QCOMPARE(int(item.state), int(DownloadState::Waiting));
    QCOMPARE(item.type, QStringLiteral("xxx"));
    QVERIFY(item.size.isEmpty() && item.received.isEmpty() && item.percent.isEmpty());
    QCOMPARE(item.key, QStringLiteral("http://c/x|http://a/x|http://b/x"));
    // The file the row wrote goes; one under its new name that it never
    // wrote is someone else's and stays.
    QVERIFY(!QFile::exists(file(QStringLiteral("row0.html"))));
    QVERIFY(QFile::exists(file(QStringLiteral("row0.xxx"))));
    // written is cleared along with the file it named.
    QVERIFY(item.written.isEmpty());

    // A pdf row keeps its type unless told otherwise.
    const int pdf = addRow({DownloadState::Done, QStringLiteral("pdf"), QStringLiteral("5"), QStringLiteral("5")});
    RequeueRow(*m_list, pdf, false);
    QCOMPARE(m_list->at(pdf).type, QStringLiteral("pdf"));
    // Passing true retypes even a pdf row as xxx.
    RequeueRow(*m_list, pdf, true);
    QCOMPARE(m_list->at(pdf).type, QStringLiteral("xxx"));
}

void RequeueTest::requeueRowKeepsAKeyAnotherRowHas()
{
    const int row = addRow({DownloadState::Failed, QStringLiteral("pdf"), {}, {}});
    m_list->setKey(row, QStringLiteral("http://a/1|http://b/1"));
    const int other = addRow({DownloadState::Waiting, QStringLiteral("pdf"), {}, {}});
    m_list->setKey(other, QStringLiteral("http://b/1|http://a/1"));
    // Rotating a/1|b/1 would give b/1|a/1, which the other row already has, so the key stays as it
    // was while the row is still requeued.
    RequeueRow(*m_list, row, false);
    QCOMPARE(m_list->at(row).key, QStringLiteral("http://a/1|http://b/1"));
    QCOMPARE(int(m_list->at(row).state), int(DownloadState::Waiting));
}

void RequeueTest::commandsChooseTheirRows_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QList<int>>("waitingAfter");
    QTest::addColumn<QList<int>>("xxxAfter");
    // Rows: 0 waiting pdf, 1 downloading htm, 2 done pdf (selected), 3 failed pdf, 4 done html, 5 done xml,
    // 6 failed xml (selected), 7 waiting htm (selected)
    QTest::newRow("选中项: selected done or failed rows") << "selected" << QList<int>{0, 2, 6, 7} << QList<int>{};
    QTest::newRow("出错项") << "failed" << QList<int>{0, 3, 6, 7} << QList<int>{};
    QTest::newRow("网页类型文件(HTM/HTML/xml)项: all marked xxx")
        << "web" << QList<int>{0, 4, 5, 6, 7} << QList<int>{4, 5, 6};
    QTest::newRow("出错项和网页类型文件项: done xml stays, failed xml goes")
        << "both" << QList<int>{0, 3, 4, 6, 7} << QList<int>{4};
}

void RequeueTest::commandsChooseTheirRows()
{
    QFETCH(QString, command);
    QFETCH(QList<int>, waitingAfter);
    QFETCH(QList<int>, xxxAfter);
    // These rows follow the list in the _data comment; row 1 is downloading with received 50,
    // which the last check relies on.
    addRow({DownloadState::Waiting, "pdf", {}, {}});
    addRow({DownloadState::Downloading, "htm", "100", "50"});
    addRow({DownloadState::Done, "pdf", "9", "9", true});
    addRow({DownloadState::Failed, "pdf", {}, {}});
    addRow({DownloadState::Done, "html", "9", "9"});
    addRow({DownloadState::Done, "xml", "9", "9"});
    addRow({DownloadState::Failed, "xml", {}, {}, true});
    addRow({DownloadState::Waiting, "htm", {}, {}, true});

    int queued = 0;
    // For "both", failed rows 3 and 6 and done html row 4 are requeued, but only row 4 is retyped
    // xxx; done xml row 5 keeps its state.
    if (command == QLatin1String("selected"))
        queued = RequeueSelected(*m_list);
    else if (command == QLatin1String("failed"))
        queued = RequeueFailed(*m_list);
    else if (command == QLatin1String("web"))
        queued = RequeueWebPages(*m_list);
    else
        queued = RequeueFailedAndWebPages(*m_list);

    QCOMPARE(waitingRows(), waitingAfter);
    // For "selected", rows 2 and 6 are the only ones changed, giving 4 - 2 = 2.
    QCOMPARE(queued, waitingAfter.size() - 2); // rows 0 and 7 were waiting already
    QList<int> xxx;
    for (int row = 0; row < m_list->count(); ++row) {
        if (m_list->at(row).type == QLatin1String("xxx"))
            xxx.append(row);
    }
    // For "web", rows 4, 5 and 6 become xxx, while waiting htm row 7 and downloading htm row 1
    // keep their type.
    QCOMPARE(xxx, xxxAfter);
    QCOMPARE(m_list->at(1).received, QStringLiteral("50")); // a running row is never touched
}

void RequeueTest::smallerThanAsksForTheNumber_data()
{
    QTest::addColumn<QVariant>("answer");
    QTest::addColumn<int>("queued");
    QTest::addColumn<QList<int>>("waitingAfter");
    // Rows: 0 done 512/512, 1 done 512/300, 2 done 未知, 3 failed "1,024"/"1,024", 4 done 2000/2000
    QTest::newRow("1000: equal sizes below it") << QVariant("1000") << 1 << QList<int>{0};
    QTest::newRow("2000: commas are removed before comparing") << QVariant(" 2000 ") << 2 << QList<int>{0, 3};
    QTest::newRow("abc: nothing") << QVariant("abc") << -1 << QList<int>{};
    QTest::newRow("cancelled: nothing") << QVariant() << -1 << QList<int>{};
}

void RequeueTest::smallerThanAsksForTheNumber()
{
    QFETCH(QVariant, answer);
    QFETCH(int, queued);
    QFETCH(QList<int>, waitingAfter);
    // With 1000, only row 0 qualifies: its size equals received and is below the number. Row 1's
    // two values differ, row 2 holds no number, and 1,024 and 2000 are not below 1000. With 2000,
    // row 3 reads as 1024 once the comma goes and is requeued, but row 4 equals 2000 and is not
    // smaller.
    addRow({DownloadState::Done, "pdf", "512", "512"});
    addRow({DownloadState::Done, "pdf", "512", "300"});
    addRow({DownloadState::Done, "pdf", "未知", "未知"});
    addRow({DownloadState::Failed, "pdf", "1,024", "1,024"});
    addRow({DownloadState::Done, "pdf", "2000", "2000"});
    FakePrompter prompter;
    // With no answer queued, the prompt acts as cancelled; like a non-number answer, this returns
    // -1 and requeues nothing.
    if (answer.isValid())
        prompter.queueAnswer(answer);
    QCOMPARE(RequeueSmallerThanAsked(*m_list), queued);
    // In every case the prompter is asked exactly once first, with the input kind and this prompt.
    QCOMPARE(prompter.calls().value(0), (FakePrompter::Call{QStringLiteral("input"), QStringLiteral("请输入数字：")}));
    QCOMPARE(waitingRows(), waitingAfter);
}

PATENTDL_TEST_MAIN(RequeueTest)
#include "tst_scheduler_requeue.moc"
