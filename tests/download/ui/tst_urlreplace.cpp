/*
 * Tests the batch replacement of text in the addresses of a download list, through the
 * UrlReplaceCommand and ReplaceInAddresses functions and through the UrlReplace dialog. Rows are
 * built by add() with names n0, n1 and so on and an optional referer, and keys() reads every row's
 * key in order. The FakePrompter records the messages shown, so tests check the exact kind and
 * text the user is given. The cases fix the rules: a find that ignores letter case, texts used
 * untrimmed, replacement in keys and referers, and a key kept when its new value would duplicate
 * another row's or be empty.
 */
#include "download/downloadlist.h"
#include "download/urlreplace.h"
#include "download/ui/urlreplacedialog.h"
#include "support/fakeprompter.h"
#include "support/testmain.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using Call = FakePrompter::Call;

class UrlReplaceTest : public QObject
{
    Q_OBJECT
private slots:
    void init();

    void replacesInKeysAndReferers_data();
    void replacesInKeysAndReferers();
    void aKeyThatWouldCollideIsKept();
    void rowsAreNotQueuedAgain();
    void blankFindTextIsRefused_data();
    void blankFindTextIsRefused();
    void dialogReplacesClosesAndReports_data();
    void dialogReplacesClosesAndReports();
    void dialogStaysOpenOnABlankFindText();
    void dialogCancelChangesNothing();

private:
    void add(const QString &key, const QString &referer = {});
    QStringList keys() const;

    std::unique_ptr<DownloadList> m_list;
    std::unique_ptr<FakePrompter> m_prompter;
};

void UrlReplaceTest::init()
{
    // The old prompter is destroyed before the new one is built, so two never exist at once; there
    // is no cleanup, and init replaces everything.
    m_prompter.reset();
    m_prompter = std::make_unique<FakePrompter>();
    m_list = std::make_unique<DownloadList>();
}

void UrlReplaceTest::add(const QString &key, const QString &referer)
{
    DownloadItem item;
    // Names follow the current row count, so each row's name differs: n0, n1, n2.
    item.name = QStringLiteral("n%1").arg(m_list->count());
    item.type = QStringLiteral("pdf");
    item.key = key;
    item.referer = referer;
    // A rejected append fails the test, so every case starts from the rows it lists.
    QVERIFY(m_list->append(item));
}

QStringList UrlReplaceTest::keys() const
{
    QStringList list;
    for (int row = 0; row < m_list->count(); ++row)
        list << m_list->at(row).key;
    return list;
}

void UrlReplaceTest::replacesInKeysAndReferers_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("referer");
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("newKey");
    QTest::addColumn<QString>("newReferer");
    // "OLD" matches "old" in the key and "OLD" in the referer, and both become "NewHost" as typed.
    QTest::newRow("capitals find small letters; the replacement keeps its letters") << "http://old.example/a.pdf"
                                                                                    << "http://OLD.example/doc"
                                                                                    << "OLD"
                                                                                    << "NewHost"
                                                                                    << "http://NewHost.example/a.pdf"
                                                                                    << "http://NewHost.example/doc";
    QTest::newRow("an empty replacement removes every occurrence") << "http://h/x/x/a.pdf"
                                                                   << ""
                                                                   << "/x"
                                                                   << ""
                                                                   << "http://h/a.pdf"
                                                                   << "";
    // Each of the three '|'-separated addresses in the key changes, as does the referer.
    QTest::newRow("all three alternatives") << "http://a/p|http://b/p|http://c/p"
                                            << "http://a/"
                                            << "http://"
                                            << "https://"
                                            << "https://a/p|https://b/p|https://c/p"
                                            << "https://a/";
    // " b" with its leading space is found in "a b.pdf" and replaced by "_c " with its trailing
    // space, giving "a_c .pdf".
    QTest::newRow("texts are used untrimmed") << "http://h/a b.pdf"
                                              << ""
                                              << " b"
                                              << "_c "
                                              << "http://h/a_c .pdf"
                                              << "";
    QTest::newRow("no occurrence leaves the row alone") << "http://h/a"
                                                        << "http://r"
                                                        << "zzz"
                                                        << "y"
                                                        << "http://h/a"
                                                        << "http://r";
}

void UrlReplaceTest::replacesInKeysAndReferers()
{
    QFETCH(QString, key);
    QFETCH(QString, referer);
    QFETCH(QString, find);
    QFETCH(QString, replacement);
    QFETCH(QString, newKey);
    QFETCH(QString, newReferer);
    // Row 0 is never matched and stays, so the changed row is row 1, and its new key is checked
    // against another row's.
    add(QStringLiteral("http://untouched/1"));
    add(key, referer);
    QVERIFY(UrlReplaceCommand(*m_list, find, replacement));
    QCOMPARE(m_list->at(1).key, newKey);
    QCOMPARE(m_list->at(1).referer, newReferer);
    QCOMPARE(m_list->rowOfKey(newKey), 1); // the list finds the row by its new Key
    // When every row takes its new key, the command shows no message.
    QVERIFY(m_prompter->calls().isEmpty());
}

void UrlReplaceTest::aKeyThatWouldCollideIsKept()
{
    add(QStringLiteral("http://mirror/a.pdf"));
    add(QStringLiteral("http://main/a.pdf"), QStringLiteral("http://main/page"));
    add(QStringLiteral("http://main/b.pdf"));
    add(QStringLiteral("http://main/"));
    // "main" -> "mirror" makes the second row's Key equal the first's; a
    // Key that would become empty is kept as well.
    const UrlReplaceResult result = ReplaceInAddresses(*m_list, QStringLiteral("main"), QStringLiteral("mirror"));
    QCOMPARE(keys(),
             (QStringList{"http://mirror/a.pdf", "http://main/a.pdf", "http://mirror/b.pdf", "http://mirror/"}));
    QCOMPARE(m_list->at(1).referer, QStringLiteral("http://mirror/page"));
    QCOMPARE(result.keysChanged, 2);
    QCOMPARE(result.keysKept, 1);

    const UrlReplaceResult emptied = ReplaceInAddresses(*m_list, QStringLiteral("http://mirror/"), QString());
    QCOMPARE(m_list->at(3).key, QStringLiteral("http://mirror/"));
    QCOMPARE(emptied.keysKept, 1);
}

void UrlReplaceTest::rowsAreNotQueuedAgain()
{
    DownloadItem item;
    item.name = QStringLiteral("done");
    item.type = QStringLiteral("htm");
    item.key = QStringLiteral("http://old/x");
    item.size = QStringLiteral("5");
    item.received = QStringLiteral("5");
    item.percent = QStringLiteral("100%");
    item.folder = QStringLiteral("/f/");
    item.state = DownloadState::Done;
    m_list->append(item);
    // The row is Done; the replacement changes its key only and leaves state, size, progress,
    // folder and name as they were, so the row is not queued again.
    ReplaceInAddresses(*m_list, QStringLiteral("old"), QStringLiteral("new"));
    DownloadItem expected = item;
    expected.key = QStringLiteral("http://new/x");
    const DownloadItem &after = m_list->at(0);
    QCOMPARE(after.key, expected.key);
    QCOMPARE(after.state, DownloadState::Done);
    QCOMPARE(after.type, expected.type);
    QCOMPARE((QStringList{after.size, after.received, after.percent, after.folder, after.name}),
             (QStringList{"5", "5", "100%", "/f/", "done"}));
}

void UrlReplaceTest::blankFindTextIsRefused_data()
{
    QTest::addColumn<QString>("find");
    QTest::newRow("empty") << "";
    QTest::newRow("spaces only") << "   ";
}

void UrlReplaceTest::blankFindTextIsRefused()
{
    QFETCH(QString, find);
    // The key holds three spaces, so a spaces-only find would have matched had it not been
    // refused.
    add(QStringLiteral("http://h/a   b"));
    QVERIFY(!UrlReplaceCommand(*m_list, find, QStringLiteral("x")));
    QCOMPARE(keys(), QStringList{"http://h/a   b"});
    QCOMPARE(m_prompter->calls(), (QList<Call>{{"error", "请输入字符串！"}}));
}

void UrlReplaceTest::dialogReplacesClosesAndReports_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("report");
    // "OLD" finds the lowercase text; every row changes, so the report is an info message.
    QTest::newRow("every row takes its new address: done")
        << QStringList{"http://old/a", "http://old/b"} << "OLD"
        << "new" << QStringList{"http://new/a", "http://new/b"} << "info"
        << "全部网址替换完成！";
    QTest::newRow("a new address that another row has: not called done")
        << QStringList{"http://new/a", "http://old/a", "http://old/b"} << "old"
        << "new" << QStringList{"http://new/a", "http://old/a", "http://new/b"} << "error"
        << "有 1 行未替换：新网址已被其他行使用或为空，这些行保留原网址。";
    QTest::newRow("taken and empty: both counted")
        << QStringList{"http://a/", "http://a/old", "old", "http://b/old"} << "old"
        << "" << QStringList{"http://a/", "http://a/old", "old", "http://b/"} << "error"
        << "有 2 行未替换：新网址已被其他行使用或为空，这些行保留原网址。";
}

void UrlReplaceTest::dialogReplacesClosesAndReports()
{
    QFETCH(QStringList, before);
    QFETCH(QString, find);
    QFETCH(QString, replacement);
    QFETCH(QStringList, after);
    QFETCH(QString, kind);
    QFETCH(QString, report);
    // std::as_const keeps the range-for from detaching the shared QStringList.
    for (const QString &key : std::as_const(before))
        add(key);
    UrlReplace dialog(*m_list);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("网址批量替换"));
    QCOMPARE(dialog.findChild<QLabel *>("Label1")->text(), QStringLiteral("所有网址中的字符串："));
    QCOMPARE(dialog.findChild<QLabel *>("Label2")->text(), QStringLiteral("将被全部替换为字符串："));
    auto *findText = dialog.findChild<QLineEdit *>("Text1");
    auto *replacementText = dialog.findChild<QLineEdit *>("Text2");
    QVERIFY(findText->text().isEmpty() && replacementText->text().isEmpty());
    QCOMPARE(dialog.findChild<QPushButton *>("Command2")->text(), QStringLiteral("取消"));
    findText->setText(find);
    replacementText->setText(replacement);
    dialog.show();
    auto *replace = dialog.findChild<QPushButton *>("Command1");
    QCOMPARE(replace->text(), QStringLiteral("替换"));
    // The dialog is accepted and hidden even when rows were kept; the prompter then holds exactly
    // one message of the expected kind and text.
    replace->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(!dialog.isVisible());
    QCOMPARE(keys(), after);
    QCOMPARE(m_prompter->calls(), (QList<Call>{{kind, report}}));
}

void UrlReplaceTest::dialogStaysOpenOnABlankFindText()
{
    add(QStringLiteral("http://old/a"));
    UrlReplace dialog(*m_list);
    // A single space counts as blank: the dialog stays open, shows the error and changes nothing.
    dialog.findChild<QLineEdit *>("Text1")->setText(QStringLiteral(" "));
    dialog.show();
    dialog.findChild<QPushButton *>("Command1")->click();
    QVERIFY(dialog.isVisible());
    QCOMPARE(m_prompter->calls(), (QList<Call>{{"error", "请输入字符串！"}}));
    QCOMPARE(keys(), QStringList{"http://old/a"});
}

void UrlReplaceTest::dialogCancelChangesNothing()
{
    add(QStringLiteral("http://old/a"));
    UrlReplace dialog(*m_list);
    dialog.findChild<QLineEdit *>("Text1")->setText(QStringLiteral("old"));
    dialog.show();
    // Cancel rejects the dialog without replacing, even with a find text filled in, and shows no
    // message.
    dialog.findChild<QPushButton *>("Command2")->click();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(keys(), QStringList{"http://old/a"});
    QVERIFY(m_prompter->calls().isEmpty());
}

PATENTDL_TEST_MAIN(UrlReplaceTest)
#include "tst_urlreplace.moc"
