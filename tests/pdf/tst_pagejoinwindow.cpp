/*
 * Drives the page-join window, the unfinished-row filter it relies on, and the menu entries it
 * adds to the download window. It uses real PDF files in a fresh temporary folder and the merge
 * program found through PATENTDL_BIN_DIR. Each test starts with fresh settings, a FakePrompter
 * that records the messages shown, and a new folder under the test home. Cleanup deletes the
 * loaded download form, so the next lookup builds it again from the factory set in initTestCase.
 * Outcomes and settings are read back through the window's accessors and the stored settings keys.
 */
#include "app/formregistry.h"
#include "app/mainwindows.h"
#include "app/runtimesettings.h"
#include "app/settingskeys.h"
#include "download/downloadlist.h"
#include "download/downloadwindow.h"
#include "pdf/autopagejoin.h"
#include "pdf/ocrlanguages.h"
#include "pdf/pagejoinbatch.h"
#include "pdf/pagejoinwindow.h"
#include "pdf/pagerows.h"
#include "pdfsamples.h"
#include "shell/toolsentries.h"
#include "support/fakeprompter.h"
#include "support/testmain.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {
// Joins the directory named by PATENTDL_BIN_DIR with a program name; with the variable unset the
// result is just "/" plus the name.
QString Bin(const QString &name)
{
    return qEnvironmentVariable("PATENTDL_BIN_DIR") + QLatin1Char('/') + name;
}
}

class PageJoinWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void unfinishedRowsOfTheList_data();
    void unfinishedRowsOfTheList();
    void joinsAFolderAndShowsTheOutcomes();
    void optionsAreStored();
    void downloadWindowMenuEntries();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FakePrompter> m_prompter;
};

void PageJoinWindowTest::initTestCase()
{
    // The download factory and the page-join entries are installed once, before any test asks
    // MainWindows for the download window, so the window built in downloadWindowMenuEntries can be
    // checked for the page-join actions.
    MainWindows::instance().setFactory(FormNames::Download, [] { return new fFileDownload; });
    InstallPageJoinEntries();
}

void PageJoinWindowTest::init()
{
    UseFreshSettings();
    m_prompter = std::make_unique<FakePrompter>();
    m_dir = std::make_unique<QTemporaryDir>(TestHome() + QStringLiteral("/window-XXXXXX"));
}

void PageJoinWindowTest::cleanup()
{
    // Deleting the loaded download form keeps one test's window and its menu state from reaching
    // the next test.
    delete LoadedForm(FormNames::Download);
    m_prompter.reset();
    m_dir.reset();
}

void PageJoinWindowTest::unfinishedRowsOfTheList_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("folder"); // "@" the folder joined
    QTest::addColumn<int>("state");
    QTest::addColumn<QStringList>("unfinished");
    // A waiting, downloading or failed row named like prefix-page in the joined folder yields its
    // prefix, and "a-003[001]" still gives "a". A done row, a row in "@/other" and "report", which
    // has no page part, yield nothing.
    QTest::newRow("waiting") << "a-001" << "@" << int(DownloadState::Waiting) << QStringList{"a"};
    QTest::newRow("downloading, folder with a separator") << "a-002" << "@/" << int(DownloadState::Downloading)
                                                          << QStringList{"a"};
    QTest::newRow("failed") << "a-003" << "@" << int(DownloadState::Failed) << QStringList{"a"};
    QTest::newRow("renamed, failed") << "a-003[001]" << "@" << int(DownloadState::Failed) << QStringList{"a"};
    QTest::newRow("done") << "a-001" << "@" << int(DownloadState::Done) << QStringList{};
    QTest::newRow("another folder") << "a-001" << "@/other" << int(DownloadState::Waiting) << QStringList{};
    QTest::newRow("no page name") << "report" << "@" << int(DownloadState::Waiting) << QStringList{};
}

void PageJoinWindowTest::unfinishedRowsOfTheList()
{
    QFETCH(QString, name);
    QFETCH(QString, folder);
    QFETCH(int, state);
    QFETCH(QStringList, unfinished);
    DownloadList list;
    DownloadItem item;
    item.name = name;
    item.type = QStringLiteral("pdf");
    // Replacing "@" turns "@/" into the same folder with a trailing separator, which must still
    // match, and "@/other" into a subfolder, which must not.
    item.folder = folder.replace(QStringLiteral("@"), m_dir->path());
    item.key = QStringLiteral("http://127.0.0.1/1");
    item.state = DownloadState(state);
    QVERIFY(list.append(item));
    // With a single row at most one prefix comes back, so the order of values() cannot affect the
    // comparison.
    QStringList prefixes = UnfinishedPrefixes(list, m_dir->path()).values();
    QCOMPARE(prefixes, unfinished);
}

void PageJoinWindowTest::joinsAFolderAndShowsTheOutcomes()
{
    // Group a has pages 001 and 002, group b only page 002, and group c page 001; a renamed copy
    // of a-001 is added below, and the expected outcomes follow from this set.
    for (const char *name : {"a-001.pdf", "a-002.pdf", "b-002.pdf", "c-001.pdf"})
        QVERIFY(WriteBytes(m_dir->filePath(QString::fromLatin1(name)), MakePdf({QString::fromLatin1(name)})));
    QVERIFY(WriteBytes(m_dir->filePath(QStringLiteral("a-001[001].pdf")), MakePdf({"copy"})));
    Runtime().saveFolder = m_dir->path();

    PageJoinWindow window;
    QCOMPARE(window.folder(), m_dir->path());
    window.batch()->setProgram(Bin(QStringLiteral("patentdl-merge")));
    // c still has a row to download in the list.
    window.setUnfinishedSource([](const QString &) { return [](const QString &prefix) { return prefix == "c"; }; });
    // The spy is attached before the click so that a finished signal sent during the run is
    // caught; the 30-second wait covers the external merge program.
    QSignalSpy finished(window.batch(), &PageJoinBatch::finished);
    auto *start = window.findChild<QPushButton *>(QStringLiteral("start"));
    auto *stop = window.findChild<QPushButton *>(QStringLiteral("stop"));
    start->click();
    QVERIFY(!start->isEnabled());
    QVERIFY(stop->isEnabled());
    QVERIFY(finished.wait(30000));
    QVERIFY(start->isEnabled());
    QVERIFY(!stop->isEnabled());
    // Rows follow groups a, b and c and then the copy: a is complete and shows "完成 " plus details,
    // b lacks page 1, c is held back as unfinished, and the bracketed copy is skipped.
    QVERIFY2(window.outcomeShown(0).startsWith(QStringLiteral("完成 ")), qPrintable(window.outcomeShown(0)));
    QCOMPARE(window.outcomeShown(1), QStringLiteral("缺页 1"));
    QCOMPARE(window.outcomeShown(2), QStringLiteral("未完成"));
    QCOMPARE(window.outcomeShown(3), QStringLiteral("跳过")); // the renamed copy
    // The summary counts three groups, one per outcome, leaving out the skipped copy; the joined
    // a.pdf is written into the joined folder itself.
    QCOMPARE(window.summaryShown(), QStringLiteral("共3组：完成1，缺页1，未完成1"));
    QVERIFY(QFile::exists(m_dir->filePath(QStringLiteral("a.pdf"))));

    // For a folder that does not exist, start shows exactly one error naming that folder.
    window.setFolder(m_dir->filePath(QStringLiteral("nothere")));
    start->click();
    QCOMPARE(m_prompter->calls(), (QList<FakePrompter::Call>{{QStringLiteral("error"),
                                   PageJoinText::FolderUnreadable + m_dir->filePath(QStringLiteral("nothere"))}}));
}

void PageJoinWindowTest::optionsAreStored()
{
    {
        PageJoinWindow window;
        const auto boxes = window.findChildren<QCheckBox *>();
        // Fresh settings give three unchecked boxes in this order. Box 2 is the OCR option by its
        // label, and the stored values below tie box 1 to the trash-pages key while box 0's
        // overwrite key stays "0".
        QCOMPARE(boxes.size(), 3);
        QCOMPARE(boxes.at(2)->text(), QStringLiteral("生成可搜索的文字层（OCR）"));
        QVERIFY(!boxes.at(0)->isChecked());
        QVERIFY(!boxes.at(1)->isChecked());
        QVERIFY(!boxes.at(2)->isChecked());
        boxes.at(1)->setChecked(true);
        boxes.at(2)->setChecked(true);
    }
    // These settings are read after the first window has been destroyed, so they are stored by
    // then, and the second window shows them checked again.
    QCOMPARE(ReadSetting(Keys::PageJoinTrashPages), QStringLiteral("1"));
    QCOMPARE(ReadSetting(Keys::PageJoinOverwrite), QStringLiteral("0"));
    QCOMPARE(ReadSetting(Keys::PageJoinOcr), QStringLiteral("1"));
    PageJoinWindow again;
    QVERIFY(again.findChildren<QCheckBox *>().at(1)->isChecked());
    QVERIFY(again.findChildren<QCheckBox *>().at(2)->isChecked());

    // A language whose data is not installed is said before any work.
    WriteSetting(Keys::OcrLanguages, QStringLiteral("eng+xyz"));
    // A real folder is set so that start gets past the folder check and reaches the OCR-language
    // check. Its message names the missing language and the tesseract-ocr package for it.
    again.findChild<QLineEdit *>(QStringLiteral("folder"))->setText(m_dir->path());
    again.findChild<QPushButton *>(QStringLiteral("start"))->click();
    QCOMPARE(m_prompter->calls().value(0).text, MissingOcrLanguageText.arg(QStringLiteral("xyz"), QStringLiteral("tesseract-ocr-xyz")));
}

void PageJoinWindowTest::downloadWindowMenuEntries()
{
    auto *window = qobject_cast<fFileDownload *>(MainWindows::instance().window(FormNames::Download));
    QVERIFY(window);
    auto *entry = window->findChild<QAction *>(QStringLiteral("menuPageJoin"));
    QCOMPARE(entry->text(), PageJoinText::MenuEntry);
    auto *automatic = window->findChild<QAction *>(QStringLiteral("menuAutoPageJoin"));
    QCOMPARE(automatic->text(), PageJoinText::AutoMenuEntry);
    // With fresh settings the automatic entry is a checkable action that is off, and its
    // AutoPageJoin object starts disabled; triggering the action enables the joiner and stores
    // "1".
    QVERIFY(automatic->isCheckable());
    QVERIFY(!automatic->isChecked());
    auto *joiner = window->findChild<AutoPageJoin *>();
    QVERIFY(!joiner->isEnabled());
    automatic->trigger();
    QVERIFY(joiner->isEnabled());
    QCOMPARE(ReadSetting(Keys::AutoPageJoin), QStringLiteral("1"));
    delete window;

    // After the deletion MainWindows builds a new window, which restores the stored choice, so the
    // action is checked and the joiner enabled without another trigger.
    window = qobject_cast<fFileDownload *>(MainWindows::instance().window(FormNames::Download));
    QVERIFY(window->findChild<QAction *>(QStringLiteral("menuAutoPageJoin"))->isChecked());
    QVERIFY(window->findChild<AutoPageJoin *>()->isEnabled());
}

PATENTDL_TEST_MAIN(PageJoinWindowTest)
#include "tst_pagejoinwindow.moc"
