/*
 * Table tests for two rules of the login panel: WalkLoginForm, which picks from a form snapshot
 * the inputs to fill with the user name or the password and the submit input to click, and
 * WantsAutoLogin, which decides from a finished download's engine, type and HTTP status whether to
 * try the automatic login. Each _data method fills named rows through QTest columns, and its
 * paired method fetches one row at a time and compares the rule's answer with it.
 */
#include "download/autologin.h"
#include "download/loginform.h"
#include "support/testmain.h"

namespace {
// Builds one snapshot input from a name and a type; the type defaults to "text", so rows only
// spell out the type of password and submit inputs.
DocumentSnapshot::Input input(const QString &name, const QString &type = QStringLiteral("text"))
{
    return {name, type};
}
}

// The login panel's rules as tables: the walk over a login form and when a
// download asks for the automatic login.
class LoginRulesTest : public QObject
{
    Q_OBJECT
private slots:
    void formWalk_data();
    void formWalk();
    void autoLoginRule_data();
    void autoLoginRule();
};

void LoginRulesTest::formWalk_data()
{
    using Inputs = QList<DocumentSnapshot::Input>;
    QTest::addColumn<Inputs>("inputs");
    QTest::addColumn<QList<int>>("filled");
    QTest::addColumn<int>("submit");

    // In each row, "filled" lists the indexes of the inputs that get a value, in document order,
    // and "submit" is the index of the input to click, or -1 for none.
    QTest::newRow("username, password, submit: filled and clicked")
        << Inputs{input("username"), input("password", "password"), input("go", "submit")} << QList<int>{0, 1} << 2;
    // Matching ignores letter case in both names and types, and a submit input with an empty name
    // still counts.
    QTest::newRow("names in any letter case")
        << Inputs{input("UserID"), input("PassWd", "password"), input("", "SUBMIT")} << QList<int>{0, 1} << 2;
    // The only submit comes before both fields, so the fields at 1 and 2 are filled but nothing is
    // clicked: a submit counts only once both fields have been found.
    QTest::newRow("submit before the fields: filled, not clicked")
        << Inputs{input("go", "submit"), input("user"), input("pass", "password")} << QList<int>{1, 2} << -1;
    // With a password field but no user field, the password is filled and the submit at index 1 is
    // not clicked.
    QTest::newRow("password only: not clicked")
        << Inputs{input("password", "password"), input("go", "submit")} << QList<int>{0} << -1;
    // Traced: "q" at 0 is not filled, the submit at 1 comes too early, "useruid" at 2 and "pass"
    // at 4 are filled, the checkbox at 3 is left alone, "ok" at 5 is clicked and "later" at 6 is
    // ignored.
    QTest::newRow("other inputs between, the first submit after two fields") << Inputs{input("q"),
                                                                                       input("go", "submit"),
                                                                                       input("useruid"),
                                                                                       input("remember", "checkbox"),
                                                                                       input("pass", "password"),
                                                                                       input("ok", "submit"),
                                                                                       input("later", "submit")}
                                                                             << QList<int>{2, 4} << 5;
    // An empty form gives no values and a submit index of -1.
    QTest::newRow("no inputs") << Inputs{} << QList<int>{} << -1;
}

void LoginRulesTest::formWalk()
{
    QFETCH(QList<DocumentSnapshot::Input>, inputs);
    QFETCH(QList<int>, filled);
    QFETCH(int, submit);
    // Both credentials go in with spaces or a tab around them, and the values are expected trimmed
    // ("alice", "secret").
    const LoginFormWalk walk = WalkLoginForm(inputs, QStringLiteral(" alice "), QStringLiteral("\tsecret "));
    QList<int> indexes;
    for (const InputValue &value : walk.values) {
        indexes.append(value.index);
        QCOMPARE(value.name, inputs.at(value.index).name);
        // The input's type, not its name, decides which credential is expected: password-type
        // inputs get the password and every other filled input gets the user name.
        const bool password = inputs.at(value.index).type == QLatin1String("password");
        QCOMPARE(value.value, password ? QStringLiteral("secret") : QStringLiteral("alice"));
    }
    // The indexes must come out in the same order as the table, so the walk reports the fields in
    // document order.
    QCOMPARE(indexes, filled);
    QCOMPARE(walk.submitIndex, submit);
}

void LoginRulesTest::autoLoginRule_data()
{
    // The engine column holds the DownloadEnd::Engine value as an int; the rows name 1 single and
    // 2 parallel.
    QTest::addColumn<int>("engine");
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("page");
    QTest::addColumn<bool>("wanted");

    QTest::newRow("single htm") << 1 << "htm" << 0 << false << true;
    QTest::newRow("single HTML") << 1 << "HTML" << 0 << false << true;
    QTest::newRow("single xml") << 1 << "xml" << 0 << false << true;
    QTest::newRow("single pdf") << 1 << "pdf" << 0 << false << false;
    QTest::newRow("parallel html") << 2 << "html" << 0 << false << true;
    // With engine 2, xml no longer asks for the login, while html still does (row above); with
    // engine 1, htm, HTML and xml all do.
    QTest::newRow("parallel xml does not count") << 2 << "xml" << 0 << false << false;
    // Statuses 401 and 403 ask for the login with either engine even for a pdf; 404 does only when
    // an HTML page came back; 500 never does.
    QTest::newRow("refused 401") << 2 << "pdf" << 401 << false << true;
    QTest::newRow("refused 403") << 1 << "pdf" << 403 << false << true;
    QTest::newRow("refused 404 with an HTML page") << 1 << "pdf" << 404 << true << true;
    QTest::newRow("refused 404 without a page") << 2 << "pdf" << 404 << false << false;
    QTest::newRow("refused 500 plain text") << 1 << "pdf" << 500 << false << false;
}

void LoginRulesTest::autoLoginRule()
{
    QFETCH(int, engine);
    QFETCH(QString, type);
    QFETCH(int, status);
    QFETCH(bool, page);
    QFETCH(bool, wanted);
    // The brace list fills the DownloadEnd in order: a leading 0, the engine, the type, then the
    // status together with the page flag.
    QCOMPARE(WantsAutoLogin({0, DownloadEnd::Engine(engine), type, {status, page}}), wanted);
}

PATENTDL_TEST_MAIN(LoginRulesTest)
#include "tst_loginrules.moc"
