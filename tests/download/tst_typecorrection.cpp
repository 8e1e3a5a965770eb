/*
 * Tests correcting the type of downloaded files whose content does not match the row:
 * SplitFileName and UniqueFileName build names, RenameWithoutReplacing moves a file only onto a
 * free path, CorrectFileType sniffs a row's file, renames it and updates the row's name and type,
 * and CorrectFileTypesOfList runs that over a list behind a downloads-active guard. Each test
 * function gets a fresh temporary folder, set with a trailing '/' as every row's folder, so a row
 * named n of type t stands for the file folder + n.t, which TargetPath then locates. FakePrompter
 * records the info and file-dialog calls that the list and chooser commands make.
 */
#include "base/placefile.h"
#include "download/downloadlist.h"
#include "download/downloadsactive.h"
#include "download/filetypecommands.h"
#include "download/typecorrection.h"
#include "download/uniquefilename.h"
#include "support/fakeprompter.h"
#include "support/testmain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {
// Has title, head and body, so the sniffer calls it htm.
const QByteArray HtmlPage = "<html><head><title>Login required</title></head><body>Please log in</body></html>";

// Reports downloads as running, to drive the list command's refusal path.
class AlwaysActive final : public DownloadsActive
{
public:
    bool downloadsActive() const override { return true; }
};
}

class TypeCorrectionTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void uniqueFileName_data();
    void uniqueFileName();
    void splitFileName_data();
    void splitFileName();
    void htmlSavedAsPdf_data();
    void htmlSavedAsPdf();
    void leftAloneWhenNothingToCorrect_data();
    void leftAloneWhenNothingToCorrect();
    void failedRenameLeavesRowAndFile();
    void neverRenamesOverAnything();
    void nameKeepsItsSpaces();
    void listCommandCountsAndGuards();
    void chosenFileType();

private:
    QString write(const QString &name, const QByteArray &content = "x");
    int addRow(DownloadList &list, const QString &name, const QString &type);
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_folder; // ends in the separator
};

void TypeCorrectionTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // The trailing '/' lets m_folder + name be used directly as a path.
    m_folder = m_dir->path() + "/";
}

QString TypeCorrectionTest::write(const QString &name, const QByteArray &content)
{
    // The default content "x" only makes the file exist; its type does not matter to the name
    // tests.
    QFile file(m_folder + name);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(content);
    return file.fileName();
}

int TypeCorrectionTest::addRow(DownloadList &list, const QString &name, const QString &type)
{
    DownloadItem row;
    // The key includes the row count, so two rows with the same name and type still get distinct
    // keys: the second "a.pdf" row ends in "pdf1".
    row.key = "http://host/" + name + "." + type + QString::number(list.count());
    row.name = name;
    row.type = type;
    row.folder = m_folder;
    row.state = DownloadState::Done;
    list.append(row);
    // The appended row is the last one, so its index is count - 1.
    return list.count() - 1;
}

void TypeCorrectionTest::uniqueFileName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("result");
    // Each row creates the existing files, then expects the first free name: the plain name, then
    // [0001], [0002] and so on.
    QTest::newRow("free: unchanged") << "x.htm" << QStringList{} << "x.htm";
    QTest::newRow("taken: [0001]") << "x.htm" << QStringList{"x.htm"} << "x[0001].htm";
    QTest::newRow("taken twice: [0002]") << "x.htm" << QStringList{"x.htm", "x[0001].htm"} << "x[0002].htm";
    // An existing counter is removed before searching, so the bare "x.htm" is tried first and
    // returned when free.
    QTest::newRow("x[0003] taken: bare x first") << "x[0003].htm" << QStringList{"x[0003].htm"} << "x.htm";
    // A bracket that is not a number stays part of the base and gets a counter of its own.
    QTest::newRow("counter not a number stays") << "x[ab].htm" << QStringList{"x[ab].htm"} << "x[ab][0001].htm";
    QTest::newRow("no extension") << "x" << QStringList{"x"} << "x[0001]";
    // The 120-character base is cut to 100 first; that shorter name is free, so no counter is
    // added.
    QTest::newRow("base cut to 100 characters")
        << QString(120, 'n') + ".htm" << QStringList{QString(120, 'n') + ".htm"} << QString(100, 'n') + ".htm";
}

void TypeCorrectionTest::uniqueFileName()
{
    QFETCH(QString, name);
    QFETCH(QStringList, existing);
    QFETCH(QString, result);
    for (const QString &file : existing)
        write(file);
    QCOMPARE(UniqueFileName(m_folder + name), m_folder + result);
    // A name with no folder part comes back unchanged.
    QCOMPARE(UniqueFileName("no-folder.htm"), QString("no-folder.htm"));
}

void TypeCorrectionTest::splitFileName_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("extension");
    QTest::newRow("folder and extension") << "/a/b/report.pdf"
                                          << "report"
                                          << "pdf";
    // The extension is what follows the last dot of the file part; dots in folders or earlier in
    // the name stay in the base.
    QTest::newRow("last dot") << "/a/b.c/x.tar.gz"
                              << "x.tar"
                              << "gz";
    QTest::newRow("no dot") << "/a/b/README"
                            << "README"
                            << "";
    QTest::newRow("dot in the folder only") << "/a.b/README"
                                            << "README"
                                            << "";
    QTest::newRow("six-letter extension") << "/a/x.abcdef"
                                          << "x"
                                          << "abcdef";
    // Six letters still count as an extension; with seven the whole name is the base and the
    // extension is empty.
    QTest::newRow("seven letters: all base") << "/a/x.abcdefg"
                                             << "x.abcdefg"
                                             << "";
    QTest::newRow("no folder") << "x[0001].htm"
                               << "x[0001]"
                               << "htm";
    // Spaces around the path and around the base are trimmed.
    QTest::newRow("trimmed") << "  /a/ name .pdf  "
                             << "name"
                             << "pdf";
}

void TypeCorrectionTest::splitFileName()
{
    QFETCH(QString, path);
    QFETCH(QString, base);
    QFETCH(QString, extension);
    const SplitName split = SplitFileName(path);
    QCOMPARE(split.base, base);
    QCOMPARE(split.extension, extension);
}

void TypeCorrectionTest::htmlSavedAsPdf_data()
{
    QTest::addColumn<bool>("htmExists");
    QTest::addColumn<QString>("name");
    QTest::newRow("x.htm free") << false << "x";
    QTest::newRow("x.htm taken") << true << "x[0001]";
}

void TypeCorrectionTest::htmlSavedAsPdf()
{
    QFETCH(bool, htmExists);
    QFETCH(QString, name);
    write("x.pdf", HtmlPage);
    if (htmExists)
        write("x.htm", "older page");
    DownloadList list;
    const int row = addRow(list, "x", "pdf");

    QVERIFY(CorrectFileType(list, row));
    QCOMPARE(list.at(row).type, QString("htm"));
    QCOMPARE(list.at(row).name, name);
    // The .pdf file is gone and the new path has its bytes: the file is moved, not copied.
    QVERIFY(!QFile::exists(m_folder + "x.pdf"));
    QFile renamed(TargetPath(list.at(row)));
    QVERIFY(renamed.open(QIODevice::ReadOnly));
    QCOMPARE(renamed.readAll(), HtmlPage);
    if (htmExists) {
        QFile older(m_folder + "x.htm");
        QVERIFY(older.open(QIODevice::ReadOnly));
        QCOMPARE(older.readAll(), QByteArray("older page"));
    }
}

void TypeCorrectionTest::leftAloneWhenNothingToCorrect_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("createFile");
    // "PDF" in capitals with pdf content is left alone, so the type comparison ignores case.
    QTest::newRow("PDF row holding a pdf: case ignored") << "PDF" << QByteArray("%PDF-1.7 ...") << true;
    QTest::newRow("unknown content") << "pdf" << QByteArray(5000, 'z') << true;
    QTest::newRow("no file") << "pdf" << QByteArray() << false;
    QTest::newRow("empty file") << "pdf" << QByteArray() << true;
}

void TypeCorrectionTest::leftAloneWhenNothingToCorrect()
{
    QFETCH(QString, type);
    QFETCH(QByteArray, content);
    QFETCH(bool, createFile);
    if (createFile)
        write("doc." + type, content);
    DownloadList list;
    const int row = addRow(list, "doc", type);
    // Unknown, missing and empty files all return false without touching the row.
    QVERIFY(!CorrectFileType(list, row));
    QCOMPARE(list.at(row).type, type);
    QCOMPARE(list.at(row).name, QString("doc"));
    QCOMPARE(QFile::exists(m_folder + "doc." + type), createFile);
    // Row 42 is past the end of a one-row list and also returns false.
    QVERIFY(!CorrectFileType(list, 42));
}

void TypeCorrectionTest::failedRenameLeavesRowAndFile()
{
    // 251 bytes + ".pdf" fits the file system's 255; + ".docx" does not, so
    // the rename fails whoever runs the test.
    const QString name(251, 'n');
    // The same leading bytes the sniff tests expect as docx, so the wanted name gains one letter
    // and no longer fits.
    const QByteArray docx = QByteArray("PK\x03\x04\x14\x00\x06\x00\x08\x00", 10) + QByteArray(100, 'z');
    QVERIFY(!write(name + ".pdf", docx).isEmpty());
    DownloadList list;
    const int row = addRow(list, name, "pdf");
    // A failed rename returns false and leaves the row's type and name and the file as they were.
    QVERIFY(!CorrectFileType(list, row));
    QCOMPARE(list.at(row).type, QString("pdf"));
    QCOMPARE(list.at(row).name, name);
    QVERIFY(QFile::exists(m_folder + name + ".pdf"));
}

void TypeCorrectionTest::neverRenamesOverAnything()
{
    write("a.pdf", HtmlPage);
    // A target that exists as a file is refused and keeps its content.
    QVERIFY(!RenameWithoutReplacing(m_folder + "a.pdf", write("b.htm", "keep me")));
    // The link points at "nowhere", which does not exist, so the target looks free to an exists
    // check; the refusal shows the link itself counts as taken.
    QVERIFY(QFile::link(m_folder + "nowhere", m_folder + "dangling.htm"));
    QVERIFY(!RenameWithoutReplacing(m_folder + "a.pdf", m_folder + "dangling.htm"));
    QVERIFY(QDir(m_folder).mkdir("folder.htm"));
    QVERIFY(!RenameWithoutReplacing(m_folder + "a.pdf", m_folder + "folder.htm"));
    // A missing source is refused as well.
    QVERIFY(!RenameWithoutReplacing(m_folder + "vanished.pdf", m_folder + "c.htm"));
    QVERIFY(QFile::exists(m_folder + "a.pdf"));
    QFile kept(m_folder + "b.htm");
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("keep me"));

    // A dangling link where the corrected file would go: the row stays.
    DownloadList list;
    write("dangling.pdf", HtmlPage);
    const int row = addRow(list, "dangling", "pdf");
    QVERIFY(!CorrectFileType(list, row));
    QCOMPARE(list.at(row).type, QString("pdf"));
    QVERIFY(QFile::exists(m_folder + "dangling.pdf"));

    // A free target is the one case that moves the file.
    QVERIFY(RenameWithoutReplacing(m_folder + "a.pdf", m_folder + "c.htm"));
    QVERIFY(!QFile::exists(m_folder + "a.pdf"));
    QVERIFY(QFile::exists(m_folder + "c.htm"));
}

void TypeCorrectionTest::nameKeepsItsSpaces()
{
    write(" spaced .pdf", HtmlPage);
    DownloadList list;
    const int row = addRow(list, " spaced ", "pdf");
    QVERIFY(CorrectFileType(list, row));
    // The row's name keeps its leading and trailing spaces, unlike SplitFileName, which trims
    // them.
    QCOMPARE(list.at(row).name, QString(" spaced "));
    QVERIFY(QFile::exists(TargetPath(list.at(row))));
}

void TypeCorrectionTest::listCommandCountsAndGuards()
{
    FakePrompter prompter;
    DownloadList list;
    // An empty list returns -1 without any prompt.
    QCOMPARE(CorrectFileTypesOfList(list, NoDownloadsActive()), -1);
    QVERIFY(prompter.calls().isEmpty());

    write("a.pdf", HtmlPage);
    write("b.pdf", "%PDF-1.4");
    // The leading bytes match the zip row of the sniff tests, so this .htm row should become zip.
    write("c.htm", QByteArray("PK\x03\x04\x14\x00\x00\x00\x08", 9) + QByteArray(50, 'z'));
    addRow(list, "a", "pdf");
    addRow(list, "b", "pdf");
    addRow(list, "c", "htm");
    // The "missing" row has no file and is passed over without counting.
    addRow(list, "missing", "pdf");

    // With downloads active the command returns -1, shows one info prompt and renames nothing.
    QCOMPARE(CorrectFileTypesOfList(list, AlwaysActive()), -1);
    QCOMPARE(prompter.calls(), QList<FakePrompter::Call>({{"info", "停止下载以后，才能执行此操作！"}}));
    QVERIFY(QFile::exists(m_folder + "a.pdf"));

    prompter.clear();
    // The return value and the info text both give the count of rows corrected: a to htm and c to
    // zip, while b already holds a pdf.
    QCOMPARE(CorrectFileTypesOfList(list, NoDownloadsActive()), 2);
    QCOMPARE(prompter.calls(), QList<FakePrompter::Call>({{"info", "纠正文件类型：2个."}}));
    QCOMPARE(list.at(0).type, QString("htm"));
    QCOMPARE(list.at(1).type, QString("pdf"));
    QCOMPARE(list.at(2).type, QString("zip"));
    QVERIFY(QFile::exists(m_folder + "c.zip"));
}

void TypeCorrectionTest::chosenFileType()
{
    FakePrompter prompter;
    // No answer is queued, so the file dialog counts as cancelled: one openFiles call and no info
    // prompt after it.
    ShowTypeOfChosenFile(); // cancelled
    QCOMPARE(prompter.calls().size(), 1);
    QCOMPARE(prompter.calls().at(0).kind, QString("openFiles"));

    prompter.clear();
    // Queued answers are used in order, one per call, so the first call sees the web page and the
    // second the noise.
    prompter.queueAnswer(QStringList{write("page.bin", HtmlPage)});
    prompter.queueAnswer(QStringList{write("noise.bin", QByteArray(100, 'z'))});
    ShowTypeOfChosenFile();
    ShowTypeOfChosenFile();
    const QList<FakePrompter::Call> expected{
        {"openFiles", ""}, {"info", "文件类型为：htm"}, {"openFiles", ""}, {"info", "目前还无法判断。"}};
    QCOMPARE(prompter.calls(), expected);
}

PATENTDL_TEST_MAIN(TypeCorrectionTest)
#include "tst_typecorrection.moc"
