// Every #include under src/ keeps to src/layers.txt, the table CMake builds
// the libraries from: a quoted include reaches only its own library or one
// that library links, directly or further down; a Qt header, in whatever
// spelling, belongs to a module the library may use.

#include "support/testmain.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QSet>

namespace {
// One row of the table: where a library's sources live, the libraries it links, and the Qt modules
// it may use, split by whether the libraries that reach it may use them too.
struct Library
{
    // Path under src/ of the folder that holds the library's files directly; a subfolder is a row
    // of its own.
    QString folder;
    // Names of linked libraries; "-" in the table means none and is never stored here.
    QStringList links;
    QSet<QString> ownModules;     // its own, seen by the libraries above too
    QSet<QString> privateModules; // its own alone
};

// The table: library name -> its row.
struct LayerTable
{
    // Rows keyed by library name; a name repeated in the table keeps its last row, since insert
    // replaces.
    QHash<QString, Library> libraries;
    // Set by ParseTable on a malformed line or a link to an unknown library; empty when the table
    // can be used.
    QString error;

    // The library a file or an include path belongs to: the longest folder
    // that holds it directly. Empty for a path outside every library.
    QString libraryOf(const QString &path) const
    {
        // Only the folder part counts and folders compare whole: "download/ui/downloadwindow.h"
        // belongs to download_ui, not download. A name with no slash, such as "eventwait.moc",
        // belongs to no library, and IncludeFault allows it.
        const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
        if (slash < 0)
            return {};
        const QString folder = path.left(slash);
        for (auto it = libraries.cbegin(); it != libraries.cend(); ++it) {
            if (it->folder == folder)
                return it.key();
        }
        return {};
    }

    // The libraries a library may include from: itself and all it links.
    QSet<QString> reach(const QString &name) const
    {
        // A walk over the links with a stack, where seen stops repeats and cycles. Example:
        // download links net and net links base, so reach("download") is {download, net, base}.
        QSet<QString> seen{name};
        QStringList todo{name};
        while (!todo.isEmpty()) {
            // value() on a name not in the table gives an empty row, so that branch simply ends.
            for (const QString &link : libraries.value(todo.takeLast()).links) {
                if (!seen.contains(link)) {
                    seen.insert(link);
                    todo.append(link);
                }
            }
        }
        return seen;
    }

    // The Qt modules a library's sources may include.
    QSet<QString> modules(const QString &name) const
    {
        // Private modules count only for the library itself; shared ones come from every library
        // reached, itself included. For download_ui in the sample: QtCore, QtGui, QtWidgets and
        // net's QtNetwork, but not ui's private QtMultimedia.
        QSet<QString> allowed = libraries.value(name).privateModules;
        for (const QString &reached : reach(name))
            allowed += libraries.value(reached).ownModules;
        return allowed;
    }
};

LayerTable ParseTable(const QByteArray &text)
{
    LayerTable table;
    int lineNumber = 0;
    // Lines are counted from 1, blank and comment lines included, so messages point at the file's
    // own lines.
    for (const QByteArray &raw : text.split('\n')) {
        ++lineNumber;
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // Fields split on any run of whitespace: name, folder, then links and modules in any mix.
        QStringList fields = line.split(QRegularExpression(QStringLiteral("\\s+")));
        // A row needs at least one field after the folder, so a library with no links writes "-";
        // "a a" is refused.
        if (fields.size() < 3) {
            table.error = QStringLiteral("line %1: library, folder and links expected").arg(lineNumber);
            return table;
        }
        const QString name = fields.takeFirst();
        Library library;
        library.folder = fields.takeFirst();
        bool privatePart = false;
        // A field starting with a capital is a Qt module, given the "Qt" prefix (Gui becomes
        // QtGui), and private once "|" has been seen; any other field but "-" is a link. Example:
        // "ui ui base Core Gui Widgets | Multimedia" gives links {base}, shared QtCore, QtGui,
        // QtWidgets and private QtMultimedia.
        for (const QString &field : fields) {
            if (field == QLatin1String("|"))
                privatePart = true;
            else if (field.at(0).isUpper())
                (privatePart ? library.privateModules : library.ownModules).insert(QStringLiteral("Qt") + field);
            else if (field != QLatin1String("-"))
                library.links.append(field);
        }
        table.libraries.insert(name, library);
    }
    // Checked after every row is read, so a link may name a row further down; with several unknown
    // links the error names the last one found.
    for (auto it = table.libraries.cbegin(); it != table.libraries.cend(); ++it) {
        for (const QString &link : it->links) {
            if (!table.libraries.contains(link))
                table.error = QStringLiteral("%1 links %2, which is not in the table").arg(it.key(), link);
        }
    }
    return table;
}

// The Qt module of an angle include: "QtWidgets" for <QtWidgets/QWidget> and
// for <QWidget> (found among Qt's headers); empty for anything else.
QString QtModuleOf(const QString &include, const QString &qtHeaders)
{
    // A path like <QtWidgets/QWidget> names its module folder directly.
    static const QRegularExpression prefixed(QStringLiteral("^(Qt[A-Za-z]+)/"));
    const auto match = prefixed.match(include);
    if (match.hasMatch())
        return match.captured(1);
    // Names not starting with Q, such as <vector>, and other paths with a slash give no module,
    // which IncludeFault allows.
    if (!include.startsWith(QLatin1Char('Q')) || include.contains(QLatin1Char('/')))
        return {};
    // Results, misses included as an empty module, are cached by header name for the whole run,
    // since each lookup scans Qt's header folders; the key does not include qtHeaders.
    static QHash<QString, QString> found;
    if (const auto it = found.constFind(include); it != found.cend())
        return *it;
    QString module;
    // Tries each Qt* folder and takes the first that holds a file of that name; a bare <QtWidgets>
    // is found this way too, as the module header sits in its own module's folder.
    const QStringList modules = QDir(qtHeaders).entryList({QStringLiteral("Qt*")}, QDir::Dirs);
    for (const QString &candidate : modules) {
        if (QFile::exists(qtHeaders + QLatin1Char('/') + candidate + QLatin1Char('/') + include)) {
            module = candidate;
            break;
        }
    }
    found.insert(include, module);
    return module;
}

QByteArray ReadSource(const QString &path)
{
    QFile file(path);
    // An unreadable file reads as empty: for layers.txt that gives a table with no rows, which the
    // size check fails; for a source file it gives no includes to check.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A small table in the layout of layers.txt for rule(): "|" splits shared from private modules,
// and download_ui has a folder inside download's.
const char *const SampleTable = R"(
# library  folder            links              Qt
base       base              -                  Core
net        net               base               Core Network
ui         ui                base               Core Gui Widgets | Multimedia
download   download          net                Core Gui
download_ui download/ui      download ui        Core Gui Widgets
webengine  browser/webengine ui                 Core | WebEngineCore WebEngineWidgets
)";
}

// The rule for one include of a file of `library`, as a text naming the
// fault, or empty when it is allowed.
QString IncludeFault(const LayerTable &table, const QString &library, const QString &include, bool quoted,
                     const QString &qtHeaders)
{
    // A quoted include is judged by the folder it names relative to src/, not to the including
    // file: allowed when it lies outside every library or in one the including library reaches.
    if (quoted) {
        const QString target = table.libraryOf(include);
        if (target.isEmpty() || table.reach(library).contains(target))
            return {};
        return QStringLiteral("%1 does not link %2").arg(library, target);
    }
    // QtCore is allowed to every library, whether or not its row lists Core, and an include that
    // is not a Qt header is always allowed.
    const QString module = QtModuleOf(include, qtHeaders);
    if (module.isEmpty() || module == QLatin1String("QtCore") || table.modules(library).contains(module))
        return {};
    return QStringLiteral("%1 does not use %2").arg(library, module);
}

class TestLayers final : public QObject
{
    Q_OBJECT
private slots:
    // Each row is checked against SampleTable; allowed is the expected outcome of IncludeFault.
    void rule_data()
    {
        QTest::addColumn<QString>("library");
        QTest::addColumn<QString>("include");
        QTest::addColumn<bool>("quoted");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("download includes base/: linked further down, allowed?") << "download"
                                                                                << "base/clock.h" << true << true;
        QTest::newRow("download includes its own file?") << "download"
                                                         << "download/naming.h" << true << true;
        QTest::newRow("base includes net/: up, refused?") << "base"
                                                          << "net/xmlhttp.h" << true << false;
        QTest::newRow("download includes ui/: not linked, refused?") << "download"
                                                                     << "ui/soundplayer.h" << true << false;
        // download/ui is its own library one folder down, and download does not reach it.
        QTest::newRow("download includes download/ui/: the windows above it, refused?")
            << "download"
            << "download/ui/downloadwindow.h" << true << false;
        QTest::newRow("download_ui includes download/: allowed?") << "download_ui"
                                                                  << "download/naming.h" << true << true;
        QTest::newRow("a moc file of its own: allowed?") << "base"
                                                         << "eventwait.moc" << true << true;
        QTest::newRow("download includes <QWidget>: refused?") << "download"
                                                               << "QWidget" << false << false;
        QTest::newRow("download includes <QtWidgets/QWidget>: refused?") << "download"
                                                                         << "QtWidgets/QWidget" << false << false;
        QTest::newRow("download includes <QtWidgets>: refused?") << "download"
                                                                 << "QtWidgets" << false << false;
        QTest::newRow("net includes <QtWebEngineCore/qtwebenginecoreglobal.h>: refused?")
            << "net"
            << "QtWebEngineCore/qtwebenginecoreglobal.h" << false << false;
        // QMediaPlayer belongs to QtMultimedia, which only ui lists, and as private.
        QTest::newRow("download includes <QMediaPlayer>: refused?") << "download"
                                                                    << "QMediaPlayer" << false << false;
        QTest::newRow("download includes <QIcon>: its own Gui, allowed?") << "download"
                                                                          << "QIcon" << false << true;
        // Network reaches download through its link to net, which lists it as shared.
        QTest::newRow("download includes <QTcpSocket>: net's Network, allowed?") << "download"
                                                                                 << "QTcpSocket" << false << true;
        QTest::newRow("ui includes <QSoundEffect>: its own alone, allowed?") << "ui"
                                                                             << "QSoundEffect" << false << true;
        QTest::newRow("download_ui includes <QSoundEffect>: ui's alone, refused?") << "download_ui"
                                                                                   << "QSoundEffect" << false << false;
        // QWebEngineView belongs to QtWebEngineWidgets, which only webengine lists, and as
        // private.
        QTest::newRow("download_ui includes <QWebEngineView>: webengine's alone, refused?")
            << "download_ui"
            << "QWebEngineView" << false << false;
        QTest::newRow("webengine includes <QWebEngineView>: allowed?") << "webengine"
                                                                       << "QWebEngineView" << false << true;
        QTest::newRow("net includes <vector>: not Qt, allowed?") << "net"
                                                                 << "vector" << false << true;
    }
    void rule()
    {
        QFETCH(QString, library);
        QFETCH(QString, include);
        QFETCH(bool, quoted);
        QFETCH(bool, allowed);
        // Parsed afresh for each row; an error here means SampleTable itself is malformed.
        const LayerTable table = ParseTable(SampleTable);
        QVERIFY2(table.error.isEmpty(), qPrintable(table.error));
        const QString fault = IncludeFault(table, library, include, quoted,
                                           QLibraryInfo::path(QLibraryInfo::HeadersPath));
        // On failure the fault text shows what was refused and why.
        QVERIFY2(fault.isEmpty() == allowed, qPrintable(fault));
    }

    void tableNamesOnlyItsOwnLibraries()
    {
        // A link to a library not in the table is an error, a row with only name and folder is one
        // too, and a link to a row above is accepted.
        QVERIFY(!ParseTable("a a b Core\n").error.isEmpty());
        QVERIFY(!ParseTable("a a\n").error.isEmpty());
        QVERIFY(ParseTable("a a - Core\nb b a Core\n").error.isEmpty());
    }

    void sourcesKeepTheirLayers()
    {
        // Every .h and .cpp under src/ is checked against the real table.
        const QString root = QStringLiteral(PATENTDL_SOURCE_DIR "/src");
        const LayerTable table = ParseTable(ReadSource(root + QStringLiteral("/layers.txt")));
        QVERIFY2(table.error.isEmpty(), qPrintable(table.error));
        // This size check, and the file count below, keep a table or a tree read empty from
        // passing with nothing checked.
        QVERIFY(table.libraries.size() > 10);
        const QString qtHeaders = QLibraryInfo::path(QLibraryInfo::HeadersPath);
        // Without Qt's headers every bare <Q...> name would resolve to no module and pass, so
        // their absence fails here instead.
        QVERIFY2(QFile::exists(qtHeaders + QStringLiteral("/QtWidgets/QWidget")), qPrintable(qtHeaders));
        // Group 1 is the opening mark, "<" or a quote, and group 2 the path; spaces may stand
        // around "#" as the preprocessor allows.
        static const QRegularExpression includeLine(QStringLiteral("^\\s*#\\s*include\\s*([<\"])([^>\"]+)[>\"]"));
        QStringList faults;
        int files = 0;
        QDirIterator it(root, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // Path relative to src/, such as "download/ui/downloadwindow.cpp", the form libraryOf
            // compares with the table's folders.
            const QString relative = path.mid(root.size() + 1);
            const QString library = table.libraryOf(relative);
            if (library.isEmpty())
                continue; // the helper programs, built apart
            ++files;
            int lineNumber = 0;
            for (const QByteArray &raw : ReadSource(path).split('\n')) {
                ++lineNumber;
                const auto match = includeLine.match(QString::fromUtf8(raw));
                if (!match.hasMatch())
                    continue;
                // Whether the include is quoted is read from its opening mark alone.
                const QString fault = IncludeFault(table, library, match.captured(2),
                                                   match.captured(1) == QLatin1String("\""), qtHeaders);
                if (!fault.isEmpty())
                    faults << QStringLiteral("src/%1:%2: %3 (%4)")
                                  .arg(relative)
                                  .arg(lineNumber)
                                  .arg(match.captured(2), fault);
            }
        }
        QVERIFY(files > 300);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }
};

PATENTDL_TEST_MAIN(TestLayers)
#include "tst_layers.moc"
