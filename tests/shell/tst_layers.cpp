// Every quoted include under src/ stays in its own folder or reaches down a
// layer; only the layers from browser/ up may include Qt WebEngine.

#include "support/testmain.h"

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>

namespace {
const QHash<QString, int> &Layers()
{
    static const QHash<QString, int> layers{
        {QStringLiteral("app"), 0},    {QStringLiteral("net"), 1},   {QStringLiteral("browser"), 2},
        {QStringLiteral("download"), 3}, {QStringLiteral("search"), 4}, {QStringLiteral("pdf"), 4},
        {QStringLiteral("tools"), 5},  {QStringLiteral("shell"), 6}, {QStringLiteral("cli"), 7},
    };
    return layers;
}

const int BrowserLayer = 2;

// "download" for "download/scheduler.h"; empty for an include without a folder.
QString FolderOf(const QString &include)
{
    const int slash = include.indexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : include.left(slash);
}
}

// The rule for one include, as a text naming the fault, or empty when it is allowed.
QString IncludeFault(const QString &folder, const QString &include, bool quoted)
{
    if (!Layers().contains(folder))
        return {};
    const int layer = Layers().value(folder);
    if (!quoted) {
        const bool webEngine = include.startsWith(QLatin1String("QWebEngine"))
                               || include.startsWith(QLatin1String("QtWebEngine"));
        if (webEngine && layer < BrowserLayer)
            return QStringLiteral("Qt WebEngine below browser/");
        return {};
    }
    const QString target = FolderOf(include);
    if (target.isEmpty() || target == folder || !Layers().contains(target))
        return {};
    const int targetLayer = Layers().value(target);
    if (targetLayer > layer)
        return QStringLiteral("reaches up to %1/").arg(target);
    if (targetLayer == layer)
        return QStringLiteral("reaches sideways to %1/").arg(target);
    return {};
}

class TestLayers final : public QObject
{
    Q_OBJECT
private slots:
    void rule_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("include");
        QTest::addColumn<bool>("quoted");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("download includes app/: down, allowed?") << "download" << "app/clock.h" << true << true;
        QTest::newRow("download includes its own file?") << "download" << "download/naming.h" << true << true;
        QTest::newRow("app includes search/: up, refused?") << "app" << "search/xmlhttp.h" << true << false;
        QTest::newRow("search includes pdf/: sideways, refused?") << "search" << "pdf/pdfcheck.h" << true << false;
        QTest::newRow("cli includes shell/: down, allowed?") << "cli" << "shell/launcher.h" << true << true;
        QTest::newRow("net includes a WebEngine header: refused?") << "net" << "QtWebEngineCore/qtwebenginecoreglobal.h" << false << false;
        QTest::newRow("app includes QWebEngineProfile: refused?") << "app" << "QWebEngineProfile" << false << false;
        QTest::newRow("browser includes QWebEnginePage: allowed?") << "browser" << "QWebEnginePage" << false << true;
        QTest::newRow("a moc file of its own: allowed?") << "app" << "eventwait.moc" << true << true;
    }
    void rule()
    {
        QFETCH(QString, folder);
        QFETCH(QString, include);
        QFETCH(bool, quoted);
        QFETCH(bool, allowed);
        QCOMPARE(IncludeFault(folder, include, quoted).isEmpty(), allowed);
    }

    void sourcesKeepTheirLayers()
    {
        const QString root = QStringLiteral(PATENTDL_SOURCE_DIR "/src");
        static const QRegularExpression includeLine(QStringLiteral("^\\s*#\\s*include\\s*([<\"])([^>\"]+)[>\"]"));
        QStringList faults;
        int files = 0;
        QDirIterator it(root, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString relative = path.mid(root.size() + 1);
            const QString folder = FolderOf(relative);
            QFile file(path);
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
            ++files;
            int lineNumber = 0;
            while (!file.atEnd()) {
                const QString line = QString::fromUtf8(file.readLine());
                ++lineNumber;
                const auto match = includeLine.match(line);
                if (!match.hasMatch())
                    continue;
                const QString fault = IncludeFault(folder, match.captured(2), match.captured(1) == QLatin1String("\""));
                if (!fault.isEmpty())
                    faults << QStringLiteral("src/%1:%2: %3 (%4)").arg(relative).arg(lineNumber).arg(match.captured(2), fault);
            }
        }
        QVERIFY(files > 100);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }
};

PATENTDL_TEST_MAIN(TestLayers)
#include "tst_layers.moc"
