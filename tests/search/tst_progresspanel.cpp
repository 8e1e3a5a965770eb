/*
 * Checks ProgressPanel's two static helpers without building a widget: Width, which picks the
 * panel's width from the text's advance and the pane's available width, and FitText, which
 * shortens a text to fit a width while keeping both its ends, measured with the application font.
 */
#include "search/progresspanel.h"
#include "support/testmain.h"

#include <QFontMetrics>
#include <QGuiApplication>

class ProgressPanelTest : public QObject
{
    Q_OBJECT
private slots:
    void width_data();
    void width();
    void fitText_data();
    void fitText();
};

void ProgressPanelTest::width_data()
{
    QTest::addColumn<int>("textAdvance");
    QTest::addColumn<int>("available");
    QTest::addColumn<int>("expected");
    // With an advance of 100 the text plus its margins stays below MinimumWidth, so the panel
    // keeps that width; at 600 it grows to 600 + 2 × Margin.
    QTest::newRow("short text keeps the usual width") << 100 << 1000 << ProgressPanel::MinimumWidth;
    QTest::newRow("long text: the panel grows") << 600 << 1000 << 600 + 2 * ProgressPanel::Margin;
    QTest::newRow("never wider than the pane") << 1200 << 1000 << 1000;
    // A negative available width is not used as a cap, so 600 still gives 600 + 2 × Margin.
    QTest::newRow("pane not laid out yet") << 600 << -8 << 600 + 2 * ProgressPanel::Margin;
}

void ProgressPanelTest::width()
{
    QFETCH(int, textAdvance);
    QFETCH(int, available);
    QFETCH(int, expected);
    QCOMPARE(ProgressPanel::Width(textAdvance, available), expected);
}

void ProgressPanelTest::fitText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("room"); // text width available, as a share of the text's own in percent
    QTest::newRow("fits: unchanged") << QStringLiteral("正在分析欧洲专利：4：EP1539721(A1)，请稍候 ...") << 110;
    QTest::newRow("too wide: both ends stay")
        << QStringLiteral("正在分析欧洲专利：4：EP1539721(A1) EP1539721(B1) WO2004012345(A2)，请稍候 ...") << 60;
}

void ProgressPanelTest::fitText()
{
    QFETCH(QString, text);
    QFETCH(int, room);
    const QFontMetrics metrics(QGuiApplication::font());
    // The width handed to FitText adds both margins, so the room left for the text itself is room
    // percent of its advance: at 60, a 1000-pixel text gets 600.
    const int width = metrics.horizontalAdvance(text) * room / 100 + 2 * ProgressPanel::Margin;
    const QString shown = ProgressPanel::FitText(text, metrics, width);
    QVERIFY(metrics.horizontalAdvance(shown) <= width - 2 * ProgressPanel::Margin);
    if (room >= 100) {
        QCOMPARE(shown, text);
        return;
    }
    // U+2026 is the ellipsis that takes the place of the text's middle.
    QVERIFY(shown.contains(QChar(0x2026)));
    QVERIFY2(shown.startsWith(QStringLiteral("正在分析")), qPrintable(shown));
    QVERIFY2(shown.endsWith(QStringLiteral("请稍候 ...")), qPrintable(shown));
}

PATENTDL_TEST_MAIN(ProgressPanelTest)
#include "tst_progresspanel.moc"
