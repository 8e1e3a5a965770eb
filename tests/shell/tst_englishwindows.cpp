/*
 * Opens each window named in WindowNames through EnglishWindowsTest::open, then either collects
 * every text it can show with TextWalk, or measures its captions and control rectangles with
 * CutCaptions and OverlappingControls. initTestCase points the search and OPS hosts at a local
 * demo service, serves an update file from a fixture and routes http and https URLs to a
 * UrlRecorder, then composes the program. Each test row gets fresh settings, lists and a temporary
 * folder from init, and cleanup closes the windows, deletes them and restores the application
 * font. main installs the interface language once before any test runs.
 */
#include "ui/aboutbox.h"
#include "base/apptitle.h"
#include "ui/formregistry.h"
#include "base/interfacelanguage.h"
#include "ui/mainwindows.h"
#include "ui/optionsdialog.h"
#include "base/runtimesettings.h"
#include "search/ui/savefolderdialog.h"
#include "base/settingskeys.h"
#include "ui/uifont.h"
#include "browser/webengine/browserprofile.h"
#include "browser/webengine/webenginepane.h"
#include "download/downloadlist.h"
#include "download/ui/downloadwindow.h"
#include "download/ui/loginpanelview.h"
#include "download/ui/urlreplacedialog.h"
#include "pdf/ui/formpdf.h"
#include "pdf/ui/pagejoinwindow.h"
#include "demo/demoservice.h"
#include "search/ui/opsaccountdialog.h"
#include "search/ui/opssearchdialog.h"
#include "search/patentlist.h"
#include "search/searchhost.h"
#include "search/ui/searchwindow.h"
#include "shell/aboutfacts.h"
#include "shell/composition.h"
#include "search/opsconnection.h"
#include "shell/programservices.h"
#include "shell/launcher.h"
#include "shell/versionnotice.h"
#include "support/fakeprompter.h"
#include "support/fixtureserver.h"
#include "support/testmain.h"
#include "tools/ui/cachewindow.h"
#include "tools/ui/copydialog.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFontInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QUrl>
#include <QWebEngineView>

#include <functional>
#include <memory>

// Every window and dialog, opened offscreen in the language this run
// installs (PATENTDL_TEST_LANGUAGE=en: English; otherwise Chinese, as the
// program starts without a choice). In English no caption, menu entry,
// header, combo item, tip, status text or title shows a Chinese character,
// save the fixed bilingual language menu; in Chinese the same walk finds
// Chinese texts, so it does see them. In both languages the captions of
// labels, buttons, check boxes and radio buttons fit their widgets, and no
// two controls draw over each other, at two window sizes with each Chinese
// font of Debian's desktops as the interface font. Installed translators
// stay for the process, so each language runs as a test of its own (see
// tests/CMakeLists.txt).
namespace {

// Only the exact value "en" selects English; an unset variable or any other value runs the Chinese
// pass.
bool RunsInEnglish()
{
    return qgetenv("PATENTDL_TEST_LANGUAGE") == "en";
}

// The ranges cover the CJK ideograph blocks, the compatibility ideographs, CJK symbols and
// punctuation, and the full-width forms. A full-width comma or parenthesis left in an English
// caption is therefore reported too.
bool IsChineseCharacter(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 0x3400 && u <= 0x9FFF) || (u >= 0xF900 && u <= 0xFAFF) || (u >= 0x3000 && u <= 0x303F)
        || (u >= 0xFF00 && u <= 0xFFEF);
}

bool HasChinese(const QString &text)
{
    return std::any_of(text.begin(), text.end(), IsChineseCharacter);
}

// The language menu reads the same in both languages on purpose.
bool IsFixedBilingual(const QString &text)
{
    // Matching is on the whole text. A longer text that merely contains one of these entries still
    // counts as Chinese.
    static const QSet<QString> fixed{QStringLiteral("界面语言 / Language"), QStringLiteral("中文"),
                                     QStringLiteral("跟随系统 / System")};
    return fixed.contains(text);
}

// The program's folders are named by the untranslated title (it is data,
// like a patent's title): a path's "/<title>" is not a caption.
QString WithoutDataFolderNames(QString text)
{
    // Every occurrence of "/" followed by the title is removed, so a path such as
    // "/home/u/.local/share/<title>" no longer carries the title. A title not preceded by a slash
    // is kept and still checked.
    return text.remove(QLatin1Char('/') + AppTitle());
}

// "QLabel Label6 in PicWebBK/LoginPanelView": the class, the object name and
// the named ancestors up to the window.
QString Describe(const QObject *object, const QWidget *window)
{
    QString text = QString::fromLatin1(object->metaObject()->className());
    if (!object->objectName().isEmpty())
        text += QLatin1Char(' ') + object->objectName();
    QStringList ancestors;
    // The chain stops before the window. An unnamed ancestor is shown by its class name, and
    // prepend keeps the outermost ancestor first.
    for (const QObject *up = object->parent(); up && up != window; up = up->parent())
        ancestors.prepend(up->objectName().isEmpty() ? QString::fromLatin1(up->metaObject()->className())
                                                     : up->objectName());
    if (!ancestors.isEmpty())
        text += QStringLiteral(" in ") + ancestors.join(QLatin1Char('/'));
    return text;
}

// Every text the window shows or can show: widgets (hidden ones too), their
// actions and menus with submenus, header sections, item and combo texts,
// tips, status-bar messages and titles.
class TextWalk
{
public:
    // All the walking happens here in the constructor. textCount and chinese only report what it
    // gathered.
    explicit TextWalk(QWidget *window)
        : m_window(window)
    {
        walkWidget(window);
    }

    int textCount() const { return m_texts; }
    // Texts with a Chinese character, the fixed bilingual ones aside.
    const QStringList &chinese() const { return m_chinese; }

private:
    void add(const QObject *where, const char *what, const QString &text)
    {
        // Blank or whitespace-only texts are neither counted nor checked, so textCount reflects
        // texts that actually show something.
        if (text.trimmed().isEmpty())
            return;
        ++m_texts;
        // The Chinese test looks at the text without folder names, while the bilingual exception
        // compares the full text.
        if (HasChinese(WithoutDataFolderNames(text)) && !IsFixedBilingual(text))
            m_chinese.append(
                QStringLiteral("%1 [%2]: \"%3\"").arg(Describe(where, m_window), QLatin1String(what), text));
    }

    void walkWidget(QWidget *widget)
    {
        // findChildren returns only descendants, so the window itself is put first to have its own
        // title and actions walked.
        QList<QWidget *> widgets{widget};
        widgets += widget->findChildren<QWidget *>();
        for (QWidget *w : std::as_const(widgets)) {
            // The web pages' own texts are the sites', not the program's.
            if (qobject_cast<QWebEngineView *>(w->parentWidget()))
                continue;
            add(w, "window title", w->windowTitle());
            add(w, "tool tip", w->toolTip());
            add(w, "status tip", w->statusTip());
            add(w, "what's this", w->whatsThis());
            if (auto *label = qobject_cast<QLabel *>(w))
                add(w, "text", label->text());
            if (auto *button = qobject_cast<QAbstractButton *>(w))
                add(w, "text", button->text());
            if (auto *group = qobject_cast<QGroupBox *>(w))
                add(w, "title", group->title());
            if (auto *edit = qobject_cast<QLineEdit *>(w))
                add(w, "placeholder", edit->placeholderText());
            if (auto *edit = qobject_cast<QTextEdit *>(w)) {
                add(w, "text", edit->toPlainText());
                add(w, "placeholder", edit->placeholderText());
            }
            if (auto *edit = qobject_cast<QPlainTextEdit *>(w)) {
                add(w, "text", edit->toPlainText());
                add(w, "placeholder", edit->placeholderText());
            }
            if (auto *spin = qobject_cast<QSpinBox *>(w)) {
                add(w, "prefix", spin->prefix());
                add(w, "suffix", spin->suffix());
            }
            // A QSpinBox is also a QAbstractSpinBox, so both branches run for it. The
            // special-value text is read from every kind of spin box.
            if (auto *spin = qobject_cast<QAbstractSpinBox *>(w))
                add(w, "special value", spin->specialValueText());
            if (auto *bar = qobject_cast<QProgressBar *>(w))
                add(w, "format", bar->format());
            if (auto *bar = qobject_cast<QStatusBar *>(w))
                add(w, "status message", bar->currentMessage());
            if (auto *menu = qobject_cast<QMenu *>(w))
                add(w, "menu title", menu->title());
            if (auto *tabs = qobject_cast<QTabBar *>(w)) {
                for (int i = 0; i < tabs->count(); ++i) {
                    add(w, "tab", tabs->tabText(i));
                    add(w, "tab tool tip", tabs->tabToolTip(i));
                }
            }
            if (auto *combo = qobject_cast<QComboBox *>(w)) {
                // Recording the combo's model makes walkModel skip any item view over the same
                // model, such as the combo's own popup list. This keeps its items from being
                // counted twice.
                m_models.insert(combo->model());
                for (int i = 0; i < combo->count(); ++i) {
                    add(w, "combo item", combo->itemText(i));
                    add(w, "combo item tool tip", combo->itemData(i, Qt::ToolTipRole).toString());
                }
            }
            if (auto *header = qobject_cast<QHeaderView *>(w))
                walkHeader(header);
            // Header views are item views too. They are left out here because walkHeader already
            // read their sections.
            if (auto *view = qobject_cast<QAbstractItemView *>(w); view && !qobject_cast<QHeaderView *>(w))
                walkModel(view, view->model());
            for (QAction *action : w->actions())
                walkAction(action);
        }
        // This reaches actions owned by the window that no widget lists among its actions.
        // m_actions drops those already walked.
        for (QAction *action : widget->findChildren<QAction *>())
            walkAction(action);
    }

    void walkAction(QAction *action)
    {
        // The set stops both repeats and endless recursion through menus that lead back to an
        // action already seen.
        if (!action || m_actions.contains(action))
            return;
        m_actions.insert(action);
        add(action, "action", action->text());
        add(action, "action icon text", action->iconText());
        add(action, "action tool tip", action->toolTip());
        add(action, "action status tip", action->statusTip());
        add(action, "action what's this", action->whatsThis());
        if (QMenu *menu = action->menu()) {
            add(menu, "menu title", menu->title());
            for (QAction *entry : menu->actions())
                walkAction(entry);
        }
    }

    void walkHeader(QHeaderView *header)
    {
        QAbstractItemModel *model = header->model();
        // A hidden vertical header is skipped, since its sections are row labels nobody sees. A
        // horizontal header is walked even when it is hidden.
        if (!model || (header->orientation() == Qt::Vertical && header->isHidden()))
            return;
        // Sections are columns for a horizontal header and rows for a vertical one, both counted
        // at the model's top level.
        const int sections = header->orientation() == Qt::Horizontal ? model->columnCount() : model->rowCount();
        for (int section = 0; section < sections; ++section) {
            add(header, "header", model->headerData(section, header->orientation(), Qt::DisplayRole).toString());
            add(header, "header tool tip",
                model->headerData(section, header->orientation(), Qt::ToolTipRole).toString());
        }
    }

    // The items: the lists are empty in fresh settings, so what shows is the
    // program's (a folder tree's fixed nodes, say), never a patent's title.
    void walkModel(QAbstractItemView *view, QAbstractItemModel *model, const QModelIndex &parent = {}, int depth = 0)
    {
        // The walk is bounded at four levels and 200 rows per level. The model set is checked only
        // at the top, because the nested calls revisit the same model under a parent index.
        if (!model || depth > 3 || (depth == 0 && m_models.contains(model)))
            return;
        if (depth == 0)
            m_models.insert(model);
        const int rows = std::min(model->rowCount(parent), 200);
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < model->columnCount(parent); ++column) {
                const QModelIndex index = model->index(row, column, parent);
                add(view, "item", index.data(Qt::DisplayRole).toString());
                add(view, "item tool tip", index.data(Qt::ToolTipRole).toString());
            }
            // Children are reached only through column 0 of each row, which is where tree models
            // hang them.
            walkModel(view, model, model->index(row, 0, parent), depth + 1);
        }
    }

    QWidget *m_window;
    int m_texts = 0;
    QStringList m_chinese;
    QSet<QAction *> m_actions;
    QSet<QAbstractItemModel *> m_models;
};

// A doubled ampersand is parked as \x01 while single ones are removed, then put back as one. For
// example, "Save && &Close" becomes "Save & Close".
QString WithoutMnemonics(QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

// The width a caption needs to show whole, or -1 for a widget without one.
// A push button's size hint holds the style's minimum width, which says
// nothing about its text: its text and margins are measured instead.
int NeededWidth(QWidget *w)
{
    if (auto *label = qobject_cast<QLabel *>(w))
        return label->text().isEmpty() || label->wordWrap() ? -1 : label->sizeHint().width();
    if (auto *button = qobject_cast<QPushButton *>(w)) {
        if (button->text().isEmpty())
            return -1;
        QStyle *style = button->style();
        // TextShowMnemonic measures the text as it is drawn, without the ampersand. The style's
        // button margin and both frame widths are then added.
        int width = button->fontMetrics().size(Qt::TextShowMnemonic, button->text()).width()
            + style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button)
            + 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
        if (!button->icon().isNull())
            width += button->iconSize().width() + 4;
        if (button->menu())
            width += style->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, button);
        return width;
    }
    if (auto *box = qobject_cast<QCheckBox *>(w))
        return box->text().isEmpty() ? -1 : box->sizeHint().width();
    if (auto *radio = qobject_cast<QRadioButton *>(w))
        return radio->text().isEmpty() ? -1 : radio->sizeHint().width();
    return -1;
}

// The captions of a shown window that do not fit their widgets.
QStringList CutCaptions(QWidget *window, const QString &size)
{
    QStringList cut;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        // Hidden widgets and children of web views are skipped; only what the user can see is
        // measured.
        if (!w->isVisible() || qobject_cast<QWebEngineView *>(w->parentWidget()))
            continue;
        QString text = w->property("text").toString();
        if (auto *label = qobject_cast<QLabel *>(w); label && label->wordWrap() && !label->text().isEmpty()) {
            // For a wrapped label, the question is whether the height it needs at its current
            // width exceeds the height it was given.
            const int needed = label->heightForWidth(label->width());
            if (needed > label->height())
                cut.append(QStringLiteral("%1 at %2: \"%3\" needs %4 px of height, has %5")
                               .arg(Describe(w, window), size, text)
                               .arg(needed)
                               .arg(label->height()));
            continue;
        }
        const int needed = NeededWidth(w);
        // -1 marks a widget with no caption to measure, so only real shortfalls go on.
        if (needed < 0 || needed <= w->width())
            continue;
        // Ampersands are dropped only from the reported text, so the message reads as the button
        // shows it.
        if (qobject_cast<QAbstractButton *>(w))
            text = WithoutMnemonics(text);
        cut.append(QStringLiteral("%1 at %2: \"%3\" needs %4 px, has %5")
                       .arg(Describe(w, window), size, text)
                       .arg(needed)
                       .arg(w->width()));
    }
    return cut;
}

bool IsControl(const QWidget *w)
{
    // Containers such as group boxes and frames are not controls, so a control inside a group box
    // is never compared with the box itself.
    return qobject_cast<const QLabel *>(w) || qobject_cast<const QAbstractButton *>(w)
        || qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractSpinBox *>(w)
        || qobject_cast<const QLineEdit *>(w);
}

// What of a widget can show, in the window's coordinates: its rectangle cut
// by each of its parents'.
QRect ShownRect(const QWidget *w, const QWidget *window)
{
    // The widget's rectangle is cut by each ancestor's rectangle up to, but not including, the
    // window. A widget scrolled wholly out of its scroll area ends up empty and is left out of the
    // comparison.
    QRect shown(w->mapTo(window, QPoint(0, 0)), w->size());
    for (const QWidget *up = w->parentWidget(); up && up != window; up = up->parentWidget())
        shown &= QRect(up->mapTo(window, QPoint(0, 0)), up->size());
    return shown;
}

// A box sitting in the blank its caption's run of spaces leaves for it.
bool SitsInBlank(const QWidget *box, const QRect &boxRect, const QWidget *caption, const QRect &captionRect)
{
    const auto *label = qobject_cast<const QLabel *>(caption);
    // Only a non-label box lying wholly inside a label whose text contains two spaces in a row is
    // excused. An example is a spin box placed in the gap of a caption such as "Retry  times".
    return label && !qobject_cast<const QLabel *>(box) && label->text().contains(QStringLiteral("  "))
        && captionRect.contains(boxRect);
}

// The controls of a shown window that draw over each other.
QStringList OverlappingControls(QWidget *window, const QString &size)
{
    QList<QWidget *> controls;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (w->isVisible() && IsControl(w) && !qobject_cast<QWebEngineView *>(w->parentWidget())
            && !ShownRect(w, window).isEmpty())
            controls.append(w);
    }
    QStringList overlapping;
    // j starts after i, so each unordered pair is compared once. Fifteen controls make 105 pairs.
    for (qsizetype i = 0; i < controls.size(); ++i) {
        for (qsizetype j = i + 1; j < controls.size(); ++j) {
            QWidget *a = controls.at(i);
            QWidget *b = controls.at(j);
            // A control nested in another, such as a label inside a button, is meant to lie on it.
            if (a->isAncestorOf(b) || b->isAncestorOf(a))
                continue;
            const QRect ra = ShownRect(a, window);
            const QRect rb = ShownRect(b, window);
            // Rectangles that only touch along an edge do not intersect, so neighbours placed edge
            // to edge are not reported.
            if (!ra.intersects(rb) || SitsInBlank(a, ra, b, rb) || SitsInBlank(b, rb, a, ra))
                continue;
            overlapping.append(
                QStringLiteral("%1 at %2 and %3 at %4 overlap at %5")
                    .arg(Describe(a, window), QDebug::toString(ra), Describe(b, window), QDebug::toString(rb), size));
        }
    }
    return overlapping;
}

// open() matches these exact strings, and each one becomes a row of both tests. A name without a
// matching branch there makes open return null and the row fail.
const char *const WindowNames[] = {"launcher",
                                   "launcher with version notice",
                                   "search window",
                                   "OPS search dialog",
                                   "OPS account dialog",
                                   "download window",
                                   "download window login panel",
                                   "URL replace dialog",
                                   "merge window",
                                   "per-patent join window",
                                   "cache viewer",
                                   "copy dialog",
                                   "options dialog",
                                   "save folder dialog",
                                   "about box"};

// Receives the URLs that QDesktopServices is asked to open. setUrlHandler connects to the slot by
// its name "open", so the slot must keep that name and remain a slot.
class UrlRecorder final : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened.append(url); }
};

} // namespace

class EnglishWindowsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void texts_data();
    void texts();
    void captionsFit_data();
    void captionsFit();

private:
    // Saved in init because captionsFit replaces the application font for its row.
    QFont m_font; // the application's, restored after each test
    // Opens the named window shown, as the program opens it; null on failure.
    QWidget *open(const QString &name);
    void addWindowRows();

    // Created once for the whole run, because the search and OPS hosts are pointed at it before
    // the program is composed.
    std::unique_ptr<DemoSearchService> m_demo;
    std::unique_ptr<FixtureServer> m_updates;
    // A fresh folder under TestHome for each test. Resetting it in cleanup removes the folder with
    // everything the windows wrote there.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FakePrompter> m_prompter;
    std::unique_ptr<PatentList> m_patents;
    std::unique_ptr<DownloadList> m_downloads;
    // QPointer turns null when a window is deleted elsewhere, so cleanup skips it instead of
    // deleting it twice.
    QList<QPointer<QWidget>> m_opened; // closed and deleted after each test
    UrlRecorder m_browser;
};

void EnglishWindowsTest::initTestCase()
{
    // Nothing leaves the machine: the search window's pages, the OPS
    // service and the update site are local fixtures, and the desktop's
    // browser is a recorder.
    m_demo = std::make_unique<DemoSearchService>();
    QVERIFY(m_demo->listen());
    // The OPS host is the same local service with "/3.2" appended.
    SetSearchServiceHostForRun(m_demo->rootUrl());
    SetOpsServiceHostForRun(m_demo->rootUrl() + QStringLiteral("/3.2"));
    m_updates = std::make_unique<FixtureServer>();
    // The update fixture answers with version "9.0.0". The version-notice row points the update
    // address here so the launcher has a newer version to announce.
    m_updates->setReply("/updates/" + ProgramBaseName().toUtf8() + "/newver.txt",
                        FixtureServer::ok("9.0.0\r\n", "text/plain"));
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &m_browser, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &m_browser, "open");
    // This comes last, after the local hosts and URL handlers are in place.
    ComposeProgram();
}

void EnglishWindowsTest::cleanupTestCase()
{
    // The handlers are removed before the test object, and with it m_browser, is destroyed.
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
}

void EnglishWindowsTest::init()
{
    UseFreshSettings();
    // Runtime settings go back to their defaults, so nothing set by one row reaches the next.
    Runtime() = RuntimeSettings();
    // QTemporaryDir replaces the XXXXXX with a unique suffix, so each test gets a folder of its
    // own.
    m_dir = std::make_unique<QTemporaryDir>(TestHome() + QStringLiteral("/windows-XXXXXX"));
    m_prompter = std::make_unique<FakePrompter>();
    m_patents = std::make_unique<PatentList>();
    m_downloads = std::make_unique<DownloadList>();
    m_font = QApplication::font();
}

void EnglishWindowsTest::cleanup()
{
    // Dialogs first: some belong to the main windows.
    for (auto it = m_opened.rbegin(); it != m_opened.rend(); ++it) {
        if (*it) {
            (*it)->close();
            delete it->data();
        }
    }
    m_opened.clear();
    // The search and download windows return from open before being added to m_opened. They are
    // found and deleted here through the form registry instead.
    for (const QString &name : {FormNames::Search, FormNames::Download, FormNames::Merge}) {
        if (QWidget *form = LoadedForm(name)) {
            form->close();
            delete LoadedForm(name);
        }
    }
    // Deletions posted with deleteLater run now, and the short wait lets their events finish. Only
    // then are the lists and the folder the windows used released.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTest::qWait(20);
    m_downloads.reset();
    m_patents.reset();
    m_prompter.reset();
    m_dir.reset();
    // The font changed by captionsFit is restored only after the windows are gone.
    QApplication::setFont(m_font);
}

QWidget *EnglishWindowsTest::open(const QString &name)
{
    QWidget *window = nullptr;
    if (name == QLatin1String("launcher")) {
        auto *launcher = new fCover;
        launcher->load();
        // The launcher counts as ready once its Command1 button is enabled. qWaitFor gives up
        // after its default five seconds, and open then returns null.
        if (!QTest::qWaitFor(
                [launcher] { return launcher->findChild<QPushButton *>(QStringLiteral("Command1"))->isEnabled(); }))
            return nullptr;
        window = launcher;
    } else if (name == QLatin1String("launcher with version notice")) {
        // The launcher is pointed at the fixture so the "9.0.0" reply makes Label2 appear. This
        // row allows ten seconds for it.
        WriteSetting(Keys::UpdateBaseAddress, m_updates->url("/updates/"));
        auto *launcher = new fCover;
        launcher->load();
        auto *notice = launcher->findChild<QLabel *>(QStringLiteral("Label2"));
        if (!QTest::qWaitFor([notice] { return notice->isVisible(); }, 10000))
            return nullptr;
        window = launcher;
    } else if (name == QLatin1String("search window")) {
        window = MainWindows::instance().show(FormNames::Search);
        auto *search = qobject_cast<fPatentWebEuropean *>(window);
        if (!search)
            return nullptr;
        // The start page comes from the local service.
        if (!QTest::qWaitFor(
                [search] {
                    // The window is ready once its visible pane shows the demo service's start
                    // page and has finished loading; up to 20 seconds are allowed.
                    return search->visiblePane().address() == SearchStartPage() && !search->visiblePane().busy();
                },
                20000))
            return nullptr;
        return window;
    } else if (name == QLatin1String("OPS search dialog")) {
        // The dialog gets the OPS client through a function, so the client is looked up only when
        // the dialog calls it.
        window = new OpsSearchDialog(m_patents.get(), [] { return ProgramServices::program().ops().client(); });
    } else if (name == QLatin1String("OPS account dialog")) {
        window = new OpsAccountDialog;
    } else if (name == QLatin1String("download window") || name == QLatin1String("download window login panel")) {
        window = MainWindows::instance().show(FormNames::Download);
        auto *downloads = qobject_cast<fFileDownload *>(window);
        if (!downloads)
            return nullptr;
        if (name == QLatin1String("download window login panel")) {
            downloads->openLoginPanel();
            if (!downloads->loginPanelShown())
                return nullptr;
        }
        return window;
    } else if (name == QLatin1String("URL replace dialog")) {
        window = new UrlReplace(*m_downloads);
    } else if (name == QLatin1String("merge window")) {
        // The folder tree sees only the two folders made in the temporary directory and an empty
        // drive list, so its content is the same in every run.
        FolderTreeEnvironment tree;
        tree.desktop = m_dir->filePath(QStringLiteral("desktop"));
        tree.documents = m_dir->filePath(QStringLiteral("documents"));
        QDir().mkpath(tree.desktop);
        QDir().mkpath(tree.documents);
        tree.drives = [] { return QList<DriveInfo>(); };
        window = new Form_PDF(nullptr, tree);
    } else if (name == QLatin1String("per-patent join window")) {
        auto *join = new PageJoinWindow;
        join->setFolder(m_dir->path());
        window = join;
    } else if (name == QLatin1String("cache viewer")) {
        const QString home = m_dir->filePath(QStringLiteral("home"));
        const QString cache = home + QStringLiteral("/.cache/app/QtWebEngine/p/Cache/Cache_Data");
        QDir().mkpath(cache);
        // The viewer sees a single user, "me", whose home and cache lie inside the temporary
        // folder.
        auto *viewer = new fIEcache({cache, home, [home] { return QList<UserHome>{{QStringLiteral("me"), home}}; }});
        window = viewer;
        // The viewer is shown before the list button is clicked. It is added to m_opened here
        // because this branch returns early.
        window->show();
        // The count of this profile's files, as "列出本机缓存" shows it.
        if (auto *list = viewer->findChild<QPushButton *>(QStringLiteral("Command1")))
            list->click();
        m_opened.append(window);
        return window;
    } else if (name == QLatin1String("copy dialog")) {
        auto *copy = new Form_Copy_Move;
        copy->setFiles({m_dir->filePath(QStringLiteral("a.pdf")), m_dir->filePath(QStringLiteral("b.pdf"))});
        // The caption the cache viewer gives it.
        copy->setWindowTitle(QCoreApplication::translate("fIEcache", "复制文件：%n 个文件...", nullptr, 2));
        window = copy;
    } else if (name == QLatin1String("options dialog")) {
        window = new fOption;
    } else if (name == QLatin1String("save folder dialog")) {
        window = new fSeleFileSavePath;
    } else if (name == QLatin1String("about box")) {
        window = new fAbout(CurrentAboutFacts());
    }
    if (!window)
        return nullptr;
    m_opened.append(window);
    // The short wait after show lets the window's layout and pending events settle before it is
    // walked or measured.
    window->show();
    QTest::qWait(20);
    return window;
}

void EnglishWindowsTest::addWindowRows()
{
    QTest::addColumn<QString>("window");
    // Each row is named after its window, so a failure names the window.
    for (const char *name : WindowNames)
        QTest::newRow(name) << QString::fromLatin1(name);
}

void EnglishWindowsTest::texts_data()
{
    addWindowRows();
}

void EnglishWindowsTest::texts()
{
    QFETCH(QString, window);
    QWidget *shown = open(window);
    QVERIFY2(shown, qPrintable(window));
    const TextWalk walk(shown);
    QVERIFY(walk.textCount() > 0);
    if (RunsInEnglish()) {
        QVERIFY2(walk.chinese().isEmpty(),
                 qPrintable(QStringLiteral("%1 Chinese texts:\n  %2")
                                .arg(walk.chinese().size())
                                .arg(walk.chinese().join(QStringLiteral("\n  ")))));
    } else {
        // The walk sees the texts: in Chinese it finds them.
        QVERIFY2(!walk.chinese().isEmpty(), qPrintable(window));
    }
}

// The Chinese fonts of Debian's desktops, each in turn the interface font
// (its figures and Latin letters are wider or narrower than the other's).
void EnglishWindowsTest::captionsFit_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("font");
    // Every window is paired with each font, which gives 30 rows for the 15 names.
    for (const char *font : {"Noto Sans CJK SC", "WenQuanYi Micro Hei"}) {
        for (const char *name : WindowNames)
            QTest::addRow("%s, %s", name, font) << QString::fromLatin1(name) << QString::fromLatin1(font);
    }
}

void EnglishWindowsTest::captionsFit()
{
    QFETCH(QString, window);
    QFETCH(QString, font);
    QFont interfaceFont = QApplication::font();
    // The chosen family comes first, with the interface's usual families behind it as fallbacks.
    interfaceFont.setFamilies(QStringList{font} + UiFontFamilies());
    QApplication::setFont(interfaceFont);
    // QFontInfo reports the family actually resolved. A missing font resolves to a fallback, and
    // the row fails with the setup hint.
    QVERIFY2(QFontInfo(QApplication::font()).family() == font,
             qPrintable(QStringLiteral("%1 is not installed: run scripts/setup.sh").arg(font)));
    QWidget *shown = open(window);
    QVERIFY2(shown, qPrintable(window));
    QStringList cut;
    for (const QSize &size : {QSize(1024, 768), QSize(1600, 1000)}) {
        // A maximized or full-screen window would ignore resize, so those states are cleared
        // first.
        shown->setWindowState(shown->windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
        // The size is clamped to the window's limits. A dialog with a 600x400 maximum gets 600x400
        // at both sizes, and the label built below records that actual size.
        shown->resize(size.expandedTo(shown->minimumSize()).boundedTo(shown->maximumSize()));
        // Waiting and then processing events lets the layouts apply the new size before anything
        // is measured.
        QTest::qWait(50);
        QCoreApplication::processEvents();
        const QString at = QStringLiteral("%1x%2 (window %3x%4)")
                               .arg(size.width())
                               .arg(size.height())
                               .arg(shown->width())
                               .arg(shown->height());
        // Problems from both sizes are gathered so that one failure lists them all.
        cut += CutCaptions(shown, at);
        cut += OverlappingControls(shown, at);
    }
    QVERIFY2(cut.isEmpty(),
             qPrintable(QStringLiteral("%1 cut or overlapping captions:\n  %2")
                            .arg(cut.size())
                            .arg(cut.join(QStringLiteral("\n  ")))));
}

int main(int argc, char **argv)
{
    PrepareTestEnvironment();
    // Qt WebEngine needs shared OpenGL contexts, and this attribute must be set before the
    // application object exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    PrepareBrowserEnvironment();
    QApplication app(argc, argv);
    ApplyUiFont();
    // As the program starts: English when chosen, else Chinese with Qt's
    // own Chinese texts.
    const InterfaceLanguage wanted = RunsInEnglish() ? InterfaceLanguage::English : InterfaceLanguage::Chinese;
    // If the wanted language cannot be installed, the run ends with 1 and no test runs.
    if (InstallInterfaceLanguage(wanted) != wanted)
        return 1;
    int result = 0;
    {
        EnglishWindowsTest test;
        result = QTest::qExec(&test, argc, argv);
    }
    return result;
}

#include "tst_englishwindows.moc"
