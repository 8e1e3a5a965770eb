/*
 * Tests the OPS quota helpers on answers built from header lines. ReadOpsQuotaUse turns the hour,
 * week and paying-week headers into optional figures. OpsQuotaMeter keeps the latest known figure
 * of each, and the test expects its changed signal only when a kept figure actually differs.
 * OpsQuotaText renders the figures as a status line. In the data tables -1 stands for no figure,
 * and figure() maps it to nullopt.
 */
#include "search/opsclient.h"
#include "search/opsquota.h"
#include "support/testmain.h"

#include <QSignalSpy>

// The quota meter: the figures the service's answers carry, what the meter
// keeps of them and how it says them.
class OpsQuotaTest : public QObject
{
    Q_OBJECT
private slots:
    void figuresFromHeaders_data();
    void figuresFromHeaders();
    void meterKeepsTheLastFigures();
    void text_data();
    void text();
};

namespace {
// "Name: value" lines as an answer's headers.
OpsAnswer answerWith(const QByteArray &lines)
{
    OpsAnswer answer;
    answer.status = 200;
    // Lines without a colon, or starting with one, are skipped. The value is trimmed, so "Name: "
    // gives an empty value.
    for (const QByteArray &line : lines.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            answer.headers.append({line.left(colon), line.mid(colon + 1).trimmed()});
    }
    return answer;
}

OpsQuotaUse useOf(const OpsAnswer &answer)
{
    // Header lookup goes through the answer, so the case rules are OpsAnswer::header's.
    return ReadOpsQuotaUse([&answer](const QByteArray &name) { return answer.header(name); });
}

// -1: no figure.
std::optional<qint64> figure(qint64 value)
{
    return value < 0 ? std::nullopt : std::optional<qint64>(value);
}
}

void OpsQuotaTest::figuresFromHeaders_data()
{
    QTest::addColumn<QByteArray>("headers");
    QTest::addColumn<qint64>("hour");
    QTest::addColumn<qint64>("week");
    QTest::addColumn<qint64>("paying");
    // The throttling header carries no quota figure and is ignored.
    QTest::newRow("the free account: the hour and the week")
        << QByteArray("X-Throttling-Control: idle (search=green:30)\nX-IndividualQuotaPerHour-Used: 1048576\n"
                      "X-RegisteredQuotaPerWeek-Used: 1288490189")
        << qint64(1048576) << qint64(1288490189) << qint64(-1);
    QTest::newRow("a paying account: the paying week too")
        << QByteArray("X-IndividualQuotaPerHour-Used: 10\nX-RegisteredQuotaPerWeek-Used: 20\n"
                      "X-RegisteredPayingQuotaPerWeek-Used: 30")
        << qint64(10) << qint64(20) << qint64(30);
    QTest::newRow("a cached answer: no figure")
        << QByteArray("Content-Type: application/xml") << qint64(-1) << qint64(-1) << qint64(-1);
    // Header names are matched regardless of case.
    QTest::newRow("names in another case")
        << QByteArray("x-registeredquotaperweek-used: 7") << qint64(-1) << qint64(7) << qint64(-1);
    // Letters or a unit after the digits give no figure at all, not a partial number.
    QTest::newRow("not a number: no figure")
        << QByteArray("X-IndividualQuotaPerHour-Used: lots\nX-RegisteredQuotaPerWeek-Used: 12 MB") << qint64(-1)
        << qint64(-1) << qint64(-1);
    // A leading sign of either kind is refused, so "+5" gives no figure just as "-5" does.
    QTest::newRow("negative or signed: no figure")
        << QByteArray("X-IndividualQuotaPerHour-Used: -5\nX-RegisteredQuotaPerWeek-Used: +5") << qint64(-1)
        << qint64(-1) << qint64(-1);
    QTest::newRow("empty: no figure") << QByteArray("X-RegisteredQuotaPerWeek-Used: ") << qint64(-1) << qint64(-1)
                                      << qint64(-1);
    // 6442450944 needs more than 32 bits, so the figure must be kept as a qint64.
    QTest::newRow("past 4 GB is kept whole")
        << QByteArray("X-RegisteredQuotaPerWeek-Used: 6442450944") << qint64(-1) << qint64(6442450944) << qint64(-1);
}

void OpsQuotaTest::figuresFromHeaders()
{
    QFETCH(QByteArray, headers);
    QFETCH(qint64, hour);
    QFETCH(qint64, week);
    QFETCH(qint64, paying);
    const OpsQuotaUse use = useOf(answerWith(headers));
    QCOMPARE(use.hourUsed, figure(hour));
    QCOMPARE(use.weekUsed, figure(week));
    QCOMPARE(use.payingWeekUsed, figure(paying));
}

void OpsQuotaTest::meterKeepsTheLastFigures()
{
    OpsQuotaMeter meter;
    QSignalSpy changed(&meter, &OpsQuotaMeter::changed);
    QVERIFY(meter.use().isEmpty());
    QVERIFY(meter.text().isEmpty());

    const OpsAnswer first = answerWith("X-IndividualQuotaPerHour-Used: 100\nX-RegisteredQuotaPerWeek-Used: 1000");
    // Both forms of observe are used: a header lookup here, a ready OpsQuotaUse below.
    meter.observe([&first](const QByteArray &name) { return first.header(name); });
    QCOMPARE(changed.count(), 1);
    QCOMPARE(meter.use(), (OpsQuotaUse{100, 1000, std::nullopt}));

    // A cached answer (no figures) changes nothing.
    meter.observe(OpsQuotaUse{});
    QCOMPARE(changed.count(), 1);
    QCOMPARE(meter.use(), (OpsQuotaUse{100, 1000, std::nullopt}));

    // A new hour: the hour's figure falls, the week's stays where the answer leaves it out.
    meter.observe(OpsQuotaUse{20, std::nullopt, std::nullopt});
    QCOMPARE(changed.count(), 2);
    QCOMPARE(meter.use(), (OpsQuotaUse{20, 1000, std::nullopt}));

    // The same figures again: nothing to show anew.
    meter.observe(OpsQuotaUse{20, 1000, std::nullopt});
    QCOMPARE(changed.count(), 2);

    // A figure that was missing before counts as a change; the hour kept from earlier stays.
    meter.observe(OpsQuotaUse{std::nullopt, 2000, 50});
    QCOMPARE(changed.count(), 3);
    QCOMPARE(meter.use(), (OpsQuotaUse{20, 2000, 50}));
}

void OpsQuotaTest::text_data()
{
    QTest::addColumn<qint64>("hour");
    QTest::addColumn<qint64>("week");
    QTest::addColumn<qint64>("paying");
    QTest::addColumn<QString>("text");
    // Binary units: 1 MB is 1048576 bytes, 1 GB is 1073741824.
    constexpr qint64 MB = qint64(1) << 20;
    constexpr qint64 GB = qint64(1) << 30;
    QTest::newRow("nothing known: nothing said") << qint64(-1) << qint64(-1) << qint64(-1) << QString();
    // Week in GB against the fixed 4 GB allowance, hour in MB with one decimal.
    QTest::newRow("the week of the free 4 GB and the hour")
        << 35 * MB << qint64(1.2 * GB) << qint64(-1)
        << QStringLiteral("OPS配额：本周已用 1.2 GB / 4 GB，本小时已用 35.0 MB");
    // Amounts under 1 MB are shown as whole KB. The allowance appears only with a week figure.
    QTest::newRow("the hour alone: no allowance said")
        << 512 * qint64(1024) << qint64(-1) << qint64(-1) << QStringLiteral("OPS配额：本小时已用 512 KB");
    // A zero hour is still shown, as "0 KB".
    QTest::newRow("the paying quota beside the free one")
        << qint64(0) << 4 * GB << qint64(3.5 * GB)
        << QStringLiteral("OPS配额：本周已用 4.0 GB / 4 GB，付费配额本周已用 3.5 GB，本小时已用 0 KB");
    // One byte and 1023 bytes both round up to 1 KB.
    QTest::newRow("a part of a KB is a KB")
        << qint64(1) << qint64(1023) << qint64(-1) << QStringLiteral("OPS配额：本周已用 1 KB / 4 GB，本小时已用 1 KB");
    QTest::newRow("the unit after rounding: 1023.99 KB is 1.0 MB")
        << qint64(-1) << MB - 10 << qint64(-1) << QStringLiteral("OPS配额：本周已用 1.0 MB / 4 GB");
    QTest::newRow("the unit after rounding: 1023.98 MB is 1.0 GB")
        << qint64(-1) << GB - 20 * 1024 << qint64(-1) << QStringLiteral("OPS配额：本周已用 1.0 GB / 4 GB");
    // 4.25 GB rounds to 4.3. Use beyond the allowance is shown as it is, without a cap.
    QTest::newRow("past the allowance") << qint64(-1) << qint64(4.25 * GB) << qint64(-1)
                                        << QStringLiteral("OPS配额：本周已用 4.3 GB / 4 GB");
}

void OpsQuotaTest::text()
{
    QFETCH(qint64, hour);
    QFETCH(qint64, week);
    QFETCH(qint64, paying);
    QFETCH(QString, text);
    QCOMPARE(OpsQuotaText({figure(hour), figure(week), figure(paying)}), text);
}

PATENTDL_TEST_MAIN(OpsQuotaTest)
#include "tst_opsquota.moc"
