/*
 * Tests where the program's data and helper files are looked for. DataFolders and HelperFolders
 * turn the program's folder into an ordered list of folders. FindIn returns the path of a file in
 * the first of those folders that holds it. The results are checked against empty files made under
 * a temporary prefix.
 */
#include "base/programfiles.h"
#include "support/testmain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

class ProgramFilesTest : public QObject
{
    Q_OBJECT
private slots:
    void installedFolders();
    void besideTheProgramComesFirst_data();
    void besideTheProgramComesFirst();
};

void ProgramFilesTest::installedFolders()
{
    // An installed program finds its data in bin itself and then in share/patentdl next to bin, in
    // that order.
    QCOMPARE(DataFolders(QStringLiteral("/opt/p/bin")),
             (QStringList{QStringLiteral("/opt/p/bin"), QStringLiteral("/opt/p/share/patentdl")}));
    // A trailing slash on the program folder is dropped from the first entry.
    QCOMPARE(HelperFolders(QStringLiteral("/opt/p/bin/")),
             (QStringList{QStringLiteral("/opt/p/bin"), QStringLiteral("/opt/p/libexec/patentdl")}));
}

void ProgramFilesTest::besideTheProgramComesFirst_data()
{
    QTest::addColumn<QStringList>("present"); // files made below a fake prefix
    QTest::addColumn<QString>("found");       // relative to the prefix; empty: none
    QTest::newRow("beside the program") << QStringList{"bin/101.wav"} << "bin/101.wav";
    QTest::newRow("installed data") << QStringList{"share/patentdl/101.wav"} << "share/patentdl/101.wav";
    QTest::newRow("both: beside wins") << QStringList{"bin/101.wav", "share/patentdl/101.wav"} << "bin/101.wav";
    // Only a regular file counts: a folder named 101.wav is passed over, and no match gives an
    // empty string.
    QTest::newRow("a folder of that name does not count") << QStringList{"bin/101.wav/x"} << "";
    QTest::newRow("nowhere") << QStringList{} << "";
}

void ProgramFilesTest::besideTheProgramComesFirst()
{
    QFETCH(QStringList, present);
    QFETCH(QString, found);
    QTemporaryDir prefix;
    QVERIFY(prefix.isValid());
    for (const QString &relative : present) {
        const QString path = prefix.filePath(relative);
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile file(path);
        // An empty file is enough, since only its presence is checked.
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    const QString result = FindIn(DataFolders(prefix.filePath(QStringLiteral("bin"))), QStringLiteral("101.wav"));
    QCOMPARE(result, found.isEmpty() ? QString() : prefix.filePath(found));
}

PATENTDL_TEST_MAIN(ProgramFilesTest)
#include "tst_programfiles.moc"
