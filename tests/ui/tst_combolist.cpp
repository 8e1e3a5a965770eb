/*
 * Checks the combo list file helpers. ReadComboList turns a file into an optional list of strings,
 * LoadComboFromFile fills a QComboBox from the same file, and SaveComboToFile writes a combo's
 * items back. The reading rows pass raw bytes through write() and compare both the parsed list and
 * the combo's item count. initTestCase sets the legacy code page to GBK once, and both the
 * encoding rows and the expected bytes in writing depend on it.
 */
#include "ui/combolist.h"
#include "base/legacytext.h"
#include "support/testmain.h"

#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>

class ComboListTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { SetLegacyCodePageForTesting("GBK"); }

    void reading_data();
    void reading();
    void missingFileLeavesTheComboUntouched();
    void writing_data();
    void writing();
    void binaryFileDoesNotCrash();

private:
    QString write(const QByteArray &bytes);
    QTemporaryDir m_dir;
    int m_files = 0;
};

// Each file is numbered from m_files, which writing() also increments, so no two rows in a run
// reuse a path. A failed open still returns the path, which leaves the file absent.
QString ComboListTest::write(const QByteArray &bytes)
{
    const QString path = m_dir.filePath(QStringLiteral("list%1.dat").arg(++m_files));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

void ComboListTest::reading_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("items");

    // Of 150 distinct lines only the first 100 are expected, so reading stops at 100 lines.
    QByteArray many;
    QStringList first100;
    for (int i = 1; i <= 150; ++i) {
        many += "item" + QByteArray::number(i) + "\r\n";
        if (i <= 100)
            first100 << QStringLiteral("item%1").arg(i);
    }
    QTest::newRow("150 distinct lines keep the first 100") << many << first100;
    QTest::newRow("trimmed, blank lines skipped") << QByteArray("  a  \r\n\r\n   \r\nb\r\n") << QStringList{"a", "b"};
    QTest::newRow("case-insensitive duplicates dropped")
        << QByteArray("/Data/PDF\r\n/data/pdf\r\nx\r\n") << QStringList{"/Data/PDF", "x"};
    QTest::newRow("LF-only lines read too") << QByteArray("a\nb\n") << QStringList{"a", "b"};
    QTest::newRow("GBK text decoded") << LegacyEncode(QStringLiteral("下载\r\n")) << QStringList{"下载"};

    QByteArray dupes;
    for (int i = 0; i < 100; ++i)
        dupes += "same\r\n";
    dupes += "late\r\n";
    QTest::newRow("a skipped duplicate still counts toward 100") << dupes << QStringList{"same"};
}

void ComboListTest::reading()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, items);
    const QString path = write(content);
    QCOMPARE(ReadComboList(path).value_or(QStringList{"<none>"}), items);

    QComboBox combo;
    // The item added beforehand must be gone: after loading, the count equals the file's items
    // alone.
    combo.addItem(QStringLiteral("old"));
    LoadComboFromFile(&combo, path);
    QCOMPARE(combo.count(), items.size());
}

void ComboListTest::missingFileLeavesTheComboUntouched()
{
    QComboBox combo;
    combo.addItem(QStringLiteral("keep"));
    LoadComboFromFile(&combo, m_dir.filePath(QStringLiteral("absent.dat")));
    QCOMPARE(combo.count(), 1);
    QVERIFY(!ReadComboList(m_dir.filePath(QStringLiteral("absent.dat"))).has_value());
}

void ComboListTest::writing_data()
{
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty list is one empty line") << QStringList{} << QByteArray("\r\n");
    QTest::newRow("CR LF after every item") << QStringList{"a", "b"} << QByteArray("a\r\nb\r\n");
    QTest::newRow("legacy code page") << QStringList{"专利"} << QByteArray("\xd7\xa8\xc0\xfb\r\n");
}

void ComboListTest::writing()
{
    QFETCH(QStringList, items);
    QFETCH(QByteArray, bytes);
    QComboBox combo;
    combo.addItems(items);
    const QString path = m_dir.filePath(QStringLiteral("out%1.dat").arg(++m_files));
    SaveComboToFile(&combo, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), bytes);
}

void ComboListTest::binaryFileDoesNotCrash()
{
    // Every byte gets a value from 1 to 251, so none is zero. The test only demands that a result
    // exists and holds at most 100 items.
    QByteArray junk(200000, '\0');
    for (int i = 0; i < junk.size(); ++i)
        junk[i] = char((i * 7919) % 251 + 1);
    const auto items = ReadComboList(write(junk));
    QVERIFY(items.has_value());
    QVERIFY(items->size() <= 100);
}

PATENTDL_TEST_MAIN(ComboListTest)
#include "tst_combolist.moc"
