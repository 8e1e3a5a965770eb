/*
 * Exercises the page-join window and what surrounds it: which download-list rows make a page
 * prefix unfinished, a full join run through the external merge helper with its per-group outcomes
 * and summary, which folder the window opens on, where it appears when opened from the PDF merge
 * form, how its check boxes persist in settings, and the two entries it adds to the download
 * window's menu. Each test starts from fresh settings, a new FakePrompter and a new temporary
 * folder under the test home. Cleanup deletes any loaded download window so that the next test
 * builds its own.
 */
#include "ui/formregistry.h"
#include "ui/mainwindows.h"
#include "base/runtimesettings.h"
#include "base/settingskeys.h"
#include "download/downloadlist.h"
#include "download/ui/downloadwindow.h"
#include "pdf/autopagejoin.h"
#include "pdf/ui/formpdf.h"
#include "pdf/ocrlanguages.h"
#include "pdf/pagejoinbatch.h"
#include "pdf/ui/pagejoinwindow.h"
#include "pdf/pagerows.h"
#include "support/pdfsamples.h"
#include "shell/toolsentries.h"
#include "support/fakeprompter.h"
#include "support/testservices.h"
#include "support/testmain.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QScreen>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace {
QString Bin(const QString &name)
{
    // qEnvironmentVariable gives an empty string when the variable is unset, so the path is then
    // just "/" plus the name; the join runs below need the variable set to find the helper.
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
    void outcomesShowWholeInTheirTips();
    void opensOnTheSaveFolder_data();
    void opensOnTheSaveFolder();
    void openedFromTheMergeWindowComesUpOverItOnTheScreen();
    void optionsAreStored();
    void downloadWindowMenuEntries();

private:
    // Recreated in init and dropped in cleanup, so every test joins and writes inside a folder of
    // its own.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Recreated per test so that calls() holds only what the current test raised; the tests
    // compare it to see which error or message a window reported.
    std::unique_ptr<FakePrompter> m_prompter;
};

void PageJoinWindowTest::initTestCase()
{
    // The factory makes MainWindows build the download window from test services;
    // downloadWindowMenuEntries depends on it and on the page-join entries installed next.
    MainWindows::instance().setFactory(FormNames::Download, [] { return TestServices().newDownloadWindow(); });
    InstallPageJoinEntries(TestServices());
}

void PageJoinWindowTest::init()
{
    // Runs before any window reads settings, so the option boxes and the automatic-join entry
    // start from their unchecked defaults.
    UseFreshSettings();
    m_prompter = std::make_unique<FakePrompter>();
    m_dir = std::make_unique<QTemporaryDir>(TestHome() + QStringLiteral("/window-XXXXXX"));
}

void PageJoinWindowTest::cleanup()
{
    // Deleting the loaded form means a later window(FormNames::Download) builds a new one instead
    // of reusing a window whose state a previous test changed.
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
    // A page of prefix "a" in the joined folder that is not Done makes "a" unfinished: the first
    // four rows differ only in state, a trailing separator on the folder and a duplicate-rule
    // "[001]" rename.
    QTest::newRow("waiting") << "a-001"
                             << "@" << int(DownloadState::Waiting) << QStringList{"a"};
    QTest::newRow("downloading, folder with a separator")
        << "a-002"
        << "@/" << int(DownloadState::Downloading) << QStringList{"a"};
    QTest::newRow("failed") << "a-003"
                            << "@" << int(DownloadState::Failed) << QStringList{"a"};
    QTest::newRow("renamed, failed") << "a-003[001]"
                                     << "@" << int(DownloadState::Failed) << QStringList{"a"};
    // A Done row, a row in a subfolder and a name with no page number all leave nothing
    // unfinished.
    QTest::newRow("done") << "a-001"
                          << "@" << int(DownloadState::Done) << QStringList{};
    QTest::newRow("another folder") << "a-001"
                                    << "@/other" << int(DownloadState::Waiting) << QStringList{};
    QTest::newRow("no page name") << "report"
                                  << "@" << int(DownloadState::Waiting) << QStringList{};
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
    // replace() changes folder in place and returns it, so the item gets the resolved path.
    item.folder = folder.replace(QStringLiteral("@"), m_dir->path());
    item.key = QStringLiteral("http://127.0.0.1/1");
    item.state = DownloadState(state);
    QVERIFY(list.append(item));
    // Each case holds one row, so the result has at most one prefix and its order cannot affect
    // the comparison.
    QStringList prefixes = UnfinishedPrefixes(list, m_dir->path()).values();
    QCOMPARE(prefixes, unfinished);
}

void PageJoinWindowTest::joinsAFolderAndShowsTheOutcomes()
{
    // These make three groups: "a" with pages 1 and 2, "b" with only page 2, and "c" with page 1;
    // the renamed copy added next belongs to none of them.
    for (const char *name : {"a-001.pdf", "a-002.pdf", "b-002.pdf", "c-001.pdf"})
        QVERIFY(WriteBytes(m_dir->filePath(QString::fromLatin1(name)), MakePdf({QString::fromLatin1(name)})));
    QVERIFY(WriteBytes(m_dir->filePath(QStringLiteral("a-001[001].pdf")), MakePdf({"copy"})));
    // The window takes its folder from the run's save folder when it is built, so this has to be
    // set before the window exists.
    Runtime().saveFolder = m_dir->path();

    PageJoinWindow window;
    QCOMPARE(window.folder(), m_dir->path());
    // Runs the real merge helper, which is why the wait below allows thirty seconds.
    window.batch()->setProgram(Bin(QStringLiteral("patentdl-merge")));
    // c still has a row to download in the list.
    window.setUnfinishedSource([](const QString &) { return [](const QString &prefix) { return prefix == "c"; }; });
    QSignalSpy finished(window.batch(), &PageJoinBatch::finished);
    auto *start = window.findChild<QPushButton *>(QStringLiteral("start"));
    auto *stop = window.findChild<QPushButton *>(QStringLiteral("stop"));
    start->click();
    // While the batch runs, start is disabled and stop enabled; both flip back once finished is
    // emitted.
    QVERIFY(!start->isEnabled());
    QVERIFY(stop->isEnabled());
    QVERIFY(finished.wait(30000));
    QVERIFY(start->isEnabled());
    QVERIFY(!stop->isEnabled());
    // Group "a" is complete, so only the start of its text is fixed, as the rest carries detail;
    // "b" lacks page 1, "c" is unfinished and the renamed copy is skipped.
    QVERIFY2(window.outcomeShown(0).startsWith(QStringLiteral("完成 ")), qPrintable(window.outcomeShown(0)));
    QCOMPARE(window.outcomeShown(1), QStringLiteral("缺页 1"));
    QCOMPARE(window.outcomeShown(2), QStringLiteral("未完成"));
    QCOMPARE(window.outcomeShown(3), QStringLiteral("跳过")); // the renamed copy
    // The summary counts three groups: the skipped copy is listed as a row but is not one of the
    // groups.
    QCOMPARE(window.summaryShown(), QStringLiteral("共3组：完成1，缺页1，未完成1"));
    // The joined file is written beside the pages and named by the group's prefix.
    QVERIFY(QFile::exists(m_dir->filePath(QStringLiteral("a.pdf"))));

    window.setFolder(m_dir->filePath(QStringLiteral("nothere")));
    start->click();
    // Starting on a folder that does not exist raises one error naming it; since the whole list is
    // compared, the successful run before it raised no prompt at all.
    QCOMPARE(
        m_prompter->calls(),
        (QList<FakePrompter::Call>{
            {QStringLiteral("error"), PageJoinText::FolderUnreadable + m_dir->filePath(QStringLiteral("nothere"))}}));
}

void PageJoinWindowTest::outcomesShowWholeInTheirTips()
{
    // Two pages claim page 1: the reason names both, longer than the column.
    const QString prefix(60, QLatin1Char('p'));
    // "-001" and "-0001" both read as page 1, so the group has a repeated page and ends in error.
    for (const QString &name : {prefix + QStringLiteral("-001.pdf"), prefix + QStringLiteral("-0001.pdf")})
        QVERIFY(WriteBytes(m_dir->filePath(name), MakePdf({name})));
    QVERIFY(WriteBytes(m_dir->filePath(QStringLiteral("q-001[001].pdf")), MakePdf({"copy"})));
    PageJoinWindow window;
    // Shown at a fixed size so that the column widths measured below are real ones.
    window.resize(820, 560);
    window.show();
    window.setFolder(m_dir->path());
    window.batch()->setProgram(Bin(QStringLiteral("patentdl-merge")));
    window.setUnfinishedSource({});
    QSignalSpy finished(window.batch(), &PageJoinBatch::finished);
    window.startJoin();
    QVERIFY(finished.wait(30000));
    const QString reason = window.outcomeShown(0);
    QVERIFY2(reason.startsWith(QStringLiteral("出错 页码重复或为0：")), qPrintable(reason));
    auto *groups = window.findChild<QTreeWidget *>();
    // Proves the text really is cut in column 3, so the tooltip is the only place it shows whole.
    QVERIFY(groups->fontMetrics().horizontalAdvance(reason) > groups->columnWidth(3)); // cut in its column
    QCOMPARE(groups->topLevelItem(0)->toolTip(3), reason);
    // The skipped copy's row carries its shown text as a tooltip too.
    QCOMPARE(groups->topLevelItem(1)->toolTip(3), window.outcomeShown(1)); // the skipped copy
}

// "@" is the test folder; the stored folder ends in the separator, as the
// save-folder dialog writes it.
void PageJoinWindowTest::opensOnTheSaveFolder_data()
{
    QTest::addColumn<QString>("runFolder");
    QTest::addColumn<QString>("storedFolder");
    QTest::addColumn<QString>("shown");
    // The run's folder wins when it exists; an empty one, the root "/" and a folder that has gone
    // all fall back to the stored folder, shown without its trailing separator.
    QTest::newRow("this run's save folder") << "@/run"
                                            << "@/stored/"
                                            << "@/run";
    QTest::newRow("no analysis yet: the stored save folder") << ""
                                                             << "@/stored/"
                                                             << "@/stored";
    QTest::newRow("the merge window's root: the stored save folder") << "/"
                                                                     << "@/stored/"
                                                                     << "@/stored";
    QTest::newRow("the run's folder is gone: the stored one") << "@/gone"
                                                              << "@/stored/"
                                                              << "@/stored";
    // With nothing stored, "~" stands for the default save folder after cleanPath.
    QTest::newRow("nothing stored: the default save folder") << ""
                                                             << ""
                                                             << "~";
}

void PageJoinWindowTest::opensOnTheSaveFolder()
{
    QFETCH(QString, runFolder);
    QFETCH(QString, storedFolder);
    QFETCH(QString, shown);
    // "run" and "stored" are made but "gone" is not, which is what the vanished-folder case relies
    // on.
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("run")));
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("stored")));
    // "~" resolves to the cleaned default save folder; anything else has "@" replaced, so "/" and
    // "" pass through unchanged.
    const auto resolve = [this](QString folder) {
        if (folder == QLatin1String("~"))
            return QDir::cleanPath(DefaultSaveFolder());
        return folder.replace(QLatin1Char('@'), m_dir->path());
    };
    Runtime().saveFolder = resolve(runFolder);
    // An empty stored folder writes no setting at all rather than an empty value.
    if (!storedFolder.isEmpty())
        WriteSetting(Keys::SaveFolder, resolve(storedFolder));
    const PageJoinWindow window;
    QCOMPARE(window.folder(), resolve(shown));
}

// Opened from the merge window before any analysis: over that window, whole
// on the screen, on the save folder where the downloads put the pages (not
// the root the merge window shows without one).
void PageJoinWindowTest::openedFromTheMergeWindowComesUpOverItOnTheScreen()
{
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("stored")));
    // Stored with a trailing separator, the way the save-folder dialog writes it; the join window
    // is expected to show it without one.
    WriteSetting(Keys::SaveFolder, m_dir->filePath(QStringLiteral("stored/")));
    FolderTreeEnvironment tree;
    tree.desktop = m_dir->filePath(QStringLiteral("desk"));
    tree.documents = m_dir->filePath(QStringLiteral("docs"));
    // The merge form gets a desktop and documents folder inside the test folder and no drives.
    tree.drives = [] { return QList<DriveInfo>(); };
    auto *merge = new Form_PDF(nullptr, tree);
    const QRect available = merge->screen()->availableGeometry();
    merge->show();
    merge->resize(400, 300);
    // A 400 by 300 window centred in the screen's available area, so the join window has room to
    // be centred over it.
    merge->move(available.center() - QPoint(200, 150));
    QVERIFY(QTest::qWaitForWindowExposed(merge));
    merge->findChild<QPushButton *>(QStringLiteral("CommandPageJoin"))->click();
    PageJoinWindow *join = nullptr;
    // Takes the first top-level PageJoinWindow found; the ternary keeps it once set.
    for (QWidget *window : QApplication::topLevelWidgets())
        join = join ? join : qobject_cast<PageJoinWindow *>(window);
    QVERIFY(join);
    QVERIFY(join->isVisible());
    const QRect frame = join->frameGeometry();
    // The whole frame, title bar included, must fit the available area.
    QVERIFY2(available.contains(frame),
             qPrintable(QDebug::toString(frame) + QStringLiteral(" outside ") + QDebug::toString(available)));
    // Centred over the merge window unless a screen edge stops it.
    const QPoint centre = merge->frameGeometry().center();
    // One pixel of slack allows for rounding when a centre falls between pixels; otherwise the
    // window must have been pushed against a screen edge.
    QVERIFY2(qAbs(frame.center().x() - centre.x()) <= 1 || frame.left() == available.left()
                 || frame.right() == available.right(),
             qPrintable(QDebug::toString(frame)));
    QVERIFY2(qAbs(frame.center().y() - centre.y()) <= 1 || frame.top() == available.top()
                 || frame.bottom() == available.bottom(),
             qPrintable(QDebug::toString(frame)));
    QCOMPARE(join->folder(), m_dir->filePath(QStringLiteral("stored")));
    join->close();
    // The merge form has no parent, so the test deletes it itself.
    delete merge;
}

void PageJoinWindowTest::optionsAreStored()
{
    {
        PageJoinWindow window;
        const auto boxes = window.findChildren<QCheckBox *>();
        // The three boxes are found in order; the third is the OCR option.
        QCOMPARE(boxes.size(), 3);
        QCOMPARE(boxes.at(2)->text(), QStringLiteral("生成可搜索的文字层（OCR）"));
        QVERIFY(!boxes.at(0)->isChecked());
        QVERIFY(!boxes.at(1)->isChecked());
        QVERIFY(!boxes.at(2)->isChecked());
        // Index 1 turns out to be the trash-pages option and index 2 OCR, so the overwrite option
        // at index 0 stays "0".
        boxes.at(1)->setChecked(true);
        boxes.at(2)->setChecked(true);
    }
    // The window is gone by now, so these values show each change was written to settings as "1"
    // or "0".
    QCOMPARE(ReadSetting(Keys::PageJoinTrashPages), QStringLiteral("1"));
    QCOMPARE(ReadSetting(Keys::PageJoinOverwrite), QStringLiteral("0"));
    QCOMPARE(ReadSetting(Keys::PageJoinOcr), QStringLiteral("1"));
    // A new window reads the stored options back into its boxes.
    PageJoinWindow again;
    QVERIFY(again.findChildren<QCheckBox *>().at(1)->isChecked());
    QVERIFY(again.findChildren<QCheckBox *>().at(2)->isChecked());

    // A language whose data is not installed is said before any work.
    WriteSetting(Keys::OcrLanguages, QStringLiteral("eng+xyz"));
    // The folder is typed into the line edit named "folder" before start is clicked.
    again.findChild<QLineEdit *>(QStringLiteral("folder"))->setText(m_dir->path());
    again.findChild<QPushButton *>(QStringLiteral("start"))->click();
    // The first prompt names the language lacking data and its package, so the check comes before
    // any join work.
    QCOMPARE(m_prompter->calls().value(0).text,
             MissingOcrLanguageText.arg(QStringLiteral("xyz"), QStringLiteral("tesseract-ocr-xyz")));
}

void PageJoinWindowTest::downloadWindowMenuEntries()
{
    // The window is built by the factory registered in initTestCase.
    auto *window = qobject_cast<fFileDownload *>(MainWindows::instance().window(FormNames::Download));
    QVERIFY(window);
    auto *entry = window->findChild<QAction *>(QStringLiteral("menuPageJoin"));
    QCOMPARE(entry->text(), PageJoinText::MenuEntry);
    auto *automatic = window->findChild<QAction *>(QStringLiteral("menuAutoPageJoin"));
    QCOMPARE(automatic->text(), PageJoinText::AutoMenuEntry);
    QVERIFY(automatic->isCheckable());
    QVERIFY(!automatic->isChecked());
    auto *joiner = window->findChild<AutoPageJoin *>();
    // The automatic joiner starts disabled; triggering the checkable entry enables it and stores
    // "1".
    QVERIFY(!joiner->isEnabled());
    automatic->trigger();
    QVERIFY(joiner->isEnabled());
    QCOMPARE(ReadSetting(Keys::AutoPageJoin), QStringLiteral("1"));
    // Deleting and asking again builds a fresh window, which must restore the checked entry and
    // enabled joiner from the stored setting.
    delete window;

    window = qobject_cast<fFileDownload *>(MainWindows::instance().window(FormNames::Download));
    QVERIFY(window->findChild<QAction *>(QStringLiteral("menuAutoPageJoin"))->isChecked());
    QVERIFY(window->findChild<AutoPageJoin *>()->isEnabled());
}

PATENTDL_TEST_MAIN(PageJoinWindowTest)
#include "tst_pagejoinwindow.moc"
