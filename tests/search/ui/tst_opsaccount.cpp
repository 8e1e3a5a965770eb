/*
 * Tests OpsAccount's saving and loading of the OPS key and secret, the account and search dialogs,
 * and the analyser's handling of account problems, all against a DemoSearchService whose OPS part
 * answers under /3.2. init gives each test fresh settings, an empty FakeSecretStore installed as
 * the secret store, no credentials for the run, and a new listening demo service whose address
 * becomes the OPS host; cleanup clears the host, the credentials and the store before dropping the
 * service. FakePrompter records each question and notice in order and answers questions from its
 * queue, so the tests compare exactly what the user was asked and told.
 */
#include "base/eventwait.h"
#include "base/settingskeys.h"
#include "base/settingsstore.h"
#include "support/fakepane.h"
#include "download/downloadlist.h"
#include "search/analyser.h"
#include "demo/demoservice.h"
#include "search/opsaccount.h"
#include "search/ui/opsaccountdialog.h"
#include "search/ui/opssearchdialog.h"
#include "search/opsconnection.h"
#include "search/opssearch.h"
#include "search/patentlist.h"
#include "search/searchhost.h"
#include "search/secretfile.h"
#include "search/secretstore.h"
#include "support/fakeprompter.h"
#include "support/testmain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>

#include <sys/stat.h>

namespace {
// A keyring in memory; `available` false answers like a machine without one.
class FakeSecretStore final : public SecretStore
{
public:
    // False makes every read report nothing found and every write report failure without storing.
    bool available = true;
    QHash<QString, QString> secrets;
    // Answers before returning, so a save or load through this store finishes inside the call; an
    // unknown name gives false and an empty string.
    void read(const QString &name, QObject *, ReadDone done) override
    {
        done(available && secrets.contains(name), secrets.value(name));
    }
    void write(const QString &name, const QString &secret, QObject *, WriteDone done) override
    {
        if (available)
            secrets.insert(name, secret);
        done(available);
    }
};

using KeptIn = OpsAccount::KeptIn;

// Returns the path's permission bits without following a link, or 0 when lstat fails, so a missing
// file reads as mode 0.
mode_t modeOf(const QString &path)
{
    struct stat facts
    { };
    return ::lstat(QFile::encodeName(path).constData(), &facts) == 0 ? facts.st_mode & 07777 : 0;
}
}
Q_DECLARE_METATYPE(OpsAccount::KeptIn)

// The OPS account (key in the settings, secret in the keyring or, without
// one, in its file if the user wants) and the two dialogs of the search
// window, against the demo service.
class OpsAccountTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void saveKeepsTheSecretOutOfTheSettings_data();
    void saveKeepsTheSecretOutOfTheSettings();
    void secretAfterARestart_data();
    void secretAfterARestart();
    void storedAccountIsLoaded();
    void connectionTest();
    void accountDialogHidesTheSecret();
    void accountDialogClosesOnceTheAccountIsKept_data();
    void accountDialogClosesOnceTheAccountIsKept();
    void searchDialogFillsThePatentList();
    void searchDialogPastTheLimit();
    void searchDialogWithoutAccount_data();
    void searchDialogWithoutAccount();
    void analysisSaysAnAccountProblemOnce_data();
    void analysisSaysAnAccountProblemOnce();

private:
    OpsConnection m_ops;
    FakeSecretStore m_store;
    std::unique_ptr<DemoSearchService> m_demo;
};

void OpsAccountTest::init()
{
    UseFreshSettings();
    // Assigning a new store empties its secrets and makes it available again, while the pointer
    // handed to setSecretStore stays the member's address.
    m_store = FakeSecretStore();
    setSecretStore(&m_store);
    SetOpsCredentialsForRun({});
    m_demo = std::make_unique<DemoSearchService>();
    QVERIFY(m_demo->listen());
    // Points OPS requests at this test's own service, whose address changes with each new one.
    SetOpsServiceHostForRun(m_demo->rootUrl() + QStringLiteral("/3.2"));
}

void OpsAccountTest::cleanup()
{
    SetOpsServiceHostForRun({});
    SetOpsCredentialsForRun({});
    setSecretStore(nullptr);
    m_demo.reset();
}

void OpsAccountTest::saveKeepsTheSecretOutOfTheSettings_data()
{
    QTest::addColumn<bool>("keyring");
    QTest::addColumn<bool>("inFile"); // the answer to keepInFileQuestion()
    QTest::addColumn<KeptIn>("keptIn");
    QTest::addColumn<QString>("choice"); // OpsSecretInFile afterwards
    // In the keyring row the queued answer is never used, since the keyring takes the secret and
    // no question is asked.
    QTest::newRow("keyring answers: no question, no file") << true << true << KeptIn::Keyring << QString();
    QTest::newRow("no keyring, file wanted: a 0600 file") << false << true << KeptIn::File << QStringLiteral("1");
    QTest::newRow("no keyring, file declined: this run only")
        << false << false << KeptIn::ThisRun << QStringLiteral("0");
}

void OpsAccountTest::saveKeepsTheSecretOutOfTheSettings()
{
    QFETCH(bool, keyring);
    QFETCH(bool, inFile);
    QFETCH(KeptIn, keptIn);
    QFETCH(QString, choice);
    m_store.available = keyring;
    FakePrompter prompts;
    prompts.queueAnswer(inFile);
    // The secret's file sits in the settings file's folder under a name of its own.
    const QString path = OpsAccount::SecretFilePath();
    QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(SettingsStore::instance().filePath()).absolutePath());
    QVERIFY(path != SettingsStore::instance().filePath());
    std::optional<OpsAccount::SaveResult> result;
    QObject context;
    // The key is given with spaces around it; the stored key checked below has them trimmed.
    OpsAccount::Save({QStringLiteral(" my-key "), QStringLiteral("s3cr3t-value")}, &context,
                     [&result](const OpsAccount::SaveResult &r) { result = r; });
    // No waiting is needed: with the fake store the save reports before Save returns.
    QVERIFY(result.has_value());
    QCOMPARE(result->keptIn, keptIn);
    const QString message = keptIn == KeptIn::Keyring ? OpsAccount::savedText()
        : keptIn == KeptIn::File                      ? OpsAccount::keptInFileText(path)
                                                      : OpsAccount::keptForThisRunText();
    QCOMPARE(result->message, message);
    QCOMPARE(prompts.calls().size(), keyring ? 0 : 1);
    if (!keyring)
        QCOMPARE(prompts.calls().first(),
                 (FakePrompter::Call{QStringLiteral("ask"), OpsAccount::keepInFileQuestion(path)}));
    // OpsSecretInFile records the user's answer as "1" or "0" and stays empty when no question was
    // asked.
    QCOMPARE(SettingsStore::instance().get(QStringLiteral("OPS"), QStringLiteral("OpsSecretInFile"), QString()),
             choice);
    QCOMPARE(ReadSetting(Keys::OpsConsumerKey), QStringLiteral("my-key"));
    QCOMPARE(OpsCredentialsInForce().key, QStringLiteral("my-key"));
    QCOMPARE(OpsCredentialsInForce().secret, QStringLiteral("s3cr3t-value"));
    QCOMPARE(m_store.secrets.value(OpsAccount::SecretName), keyring ? QStringLiteral("s3cr3t-value") : QString());
    QCOMPARE(QFileInfo::exists(path), keptIn == KeptIn::File);
    if (keptIn == KeptIn::File) {
        QCOMPARE(modeOf(path), mode_t(0600));
        QCOMPARE(ReadSecretFile(path).value_or(QString()), QStringLiteral("s3cr3t-value"));
    }
    // Syncing writes the settings to disk, so the raw file can be searched for the secret's bytes.
    SettingsStore::instance().sync();
    QFile file(SettingsStore::instance().filePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(!file.readAll().contains("s3cr3t-value"));
}

void OpsAccountTest::secretAfterARestart_data()
{
    QTest::addColumn<bool>("keyringAtSave");
    QTest::addColumn<bool>("inFile");
    QTest::addColumn<bool>("keyringAtStart");
    QTest::addColumn<QString>("secret"); // empty: none in force after the start
    const QString s = QStringLiteral("s3cr3t");
    QTest::newRow("keyring answers: from the keyring") << true << false << true << s;
    // Saved to the keyring, so no question was asked and no file written; with the keyring gone at
    // the start the secret is found nowhere.
    QTest::newRow("keyring gone at the start: nothing, no file was kept") << true << true << false << QString();
    QTest::newRow("no keyring, file chosen: from the file") << false << true << false << s;
    // The save went to the file, so the returning keyring holds nothing under this name and the
    // file still supplies the secret.
    QTest::newRow("keyring back but empty, file chosen: from the file") << false << true << true << s;
    QTest::newRow("no keyring, this run only: nothing after a restart") << false << false << false << QString();
}

// Saved, then a new run: the credentials in force are gone and the stored
// ones are loaded the way the search window does at its start.
void OpsAccountTest::secretAfterARestart()
{
    QFETCH(bool, keyringAtSave);
    QFETCH(bool, inFile);
    QFETCH(bool, keyringAtStart);
    QFETCH(QString, secret);
    FakePrompter prompts;
    prompts.queueAnswer(inFile);
    m_store.available = keyringAtSave;
    QObject context;
    bool saved = false;
    OpsAccount::Save({QStringLiteral("my-key"), QStringLiteral("s3cr3t")}, &context,
                     [&saved](const OpsAccount::SaveResult &) { saved = true; });
    QVERIFY(saved);

    // With no credentials in force, LoadStored must rebuild them from the stored key, the keyring
    // and the file.
    SetOpsCredentialsForRun({});
    m_store.available = keyringAtStart;
    std::optional<bool> complete;
    OpsAccount::LoadStored(&context, [&complete](bool c) { complete = c; });
    // The account counts as complete exactly when a secret was found.
    QCOMPARE(complete, std::optional<bool>(!secret.isEmpty()));
    QCOMPARE(OpsCredentialsInForce().secret, secret);
    // With the key stored but no secret, the missing-account message is the missing-secret one.
    if (secret.isEmpty())
        QCOMPARE(OpsAccount::MissingAccountText(), OpsClient::missingSecretText());
    else
        QCOMPARE(OpsCredentialsInForce().key, QStringLiteral("my-key"));
}

void OpsAccountTest::storedAccountIsLoaded()
{
    QObject context;
    std::optional<bool> complete;
    OpsAccount::LoadStored(&context, [&complete](bool c) { complete = c; });
    // Fresh settings hold no key and the store holds no secret, so the account is incomplete.
    QCOMPARE(complete, std::optional<bool>(false));

    WriteSetting(Keys::OpsConsumerKey, QStringLiteral("stored-key"));
    m_store.secrets.insert(OpsAccount::SecretName, QStringLiteral("stored-secret"));
    OpsAccount::LoadStored(&context, [&complete](bool c) { complete = c; });
    QCOMPARE(complete, std::optional<bool>(true));
    QCOMPARE(OpsCredentialsInForce().secret, QStringLiteral("stored-secret"));

    // Credentials given for this run (the environment) win over the stored ones.
    SetOpsCredentialsForRun({QStringLiteral("env-key"), QStringLiteral("env-secret")});
    OpsAccount::LoadStored(&context, [&complete](bool c) { complete = c; });
    QCOMPARE(OpsCredentialsInForce().key, QStringLiteral("env-key"));
}

void OpsAccountTest::connectionTest()
{
    QObject context;
    std::optional<QString> said;
    // TestConnection answers asynchronously, so events are processed for up to 5 seconds until its
    // message arrives.
    OpsAccount::TestConnection(OpsServiceHost(), {QStringLiteral("k"), QStringLiteral("s")}, &context,
                               [&said](bool, const QString &m) { said = m; });
    WaitProcessingEvents([&said] { return said.has_value(); }, 5000);
    QCOMPARE(said.value_or(QString()), OpsAccount::connectionWorksText());

    said.reset();
    // The fault makes the demo refuse the credentials, and the message becomes the
    // wrong-credentials one; the flag ends with this test's service.
    m_demo->ops().faults().refuseCredentials = true;
    OpsAccount::TestConnection(OpsServiceHost(), {QStringLiteral("k"), QStringLiteral("wrong")}, &context,
                               [&said](bool, const QString &m) { said = m; });
    WaitProcessingEvents([&said] { return said.has_value(); }, 5000);
    QCOMPARE(said.value_or(QString()), OpsClient::wrongCredentialsText());
}

void OpsAccountTest::accountDialogHidesTheSecret()
{
    WriteSetting(Keys::OpsConsumerKey, QStringLiteral("stored-key"));
    OpsAccountDialog dialog;
    // The stored key fills the key field, while the secret field shows no characters.
    QCOMPARE(dialog.keyEdit()->text(), QStringLiteral("stored-key"));
    QCOMPARE(dialog.secretEdit()->echoMode(), QLineEdit::Password);
    dialog.secretEdit()->setText(QStringLiteral("typed"));
    dialog.testButton()->click();
    // The test button stays disabled while the check runs, so its being enabled again marks the
    // end.
    WaitProcessingEvents([&dialog] { return dialog.testButton()->isEnabled(); }, 5000);
    QCOMPARE(dialog.messageLabel()->text(), OpsAccount::connectionWorksText());
    dialog.saveButton()->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // The store is available by default, so Save puts the typed secret in the keyring.
    QCOMPARE(m_store.secrets.value(OpsAccount::SecretName), QStringLiteral("typed"));
}

void OpsAccountTest::accountDialogClosesOnceTheAccountIsKept_data()
{
    QTest::addColumn<bool>("keyring");
    QTest::addColumn<bool>("inFile");
    QTest::addColumn<KeptIn>("keptIn");
    QTest::newRow("keyring: closed without a word") << true << false << KeptIn::Keyring;
    QTest::newRow("no keyring, file: closed, saying where") << false << true << KeptIn::File;
    QTest::newRow("no keyring, this run: closed, saying so") << false << false << KeptIn::ThisRun;
}

void OpsAccountTest::accountDialogClosesOnceTheAccountIsKept()
{
    QFETCH(bool, keyring);
    QFETCH(bool, inFile);
    QFETCH(KeptIn, keptIn);
    m_store.available = keyring;
    FakePrompter prompts;
    prompts.queueAnswer(inFile);
    OpsAccountDialog dialog;
    dialog.keyEdit()->setText(QStringLiteral("k"));
    dialog.secretEdit()->setText(QStringLiteral("typed"));
    dialog.saveButton()->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    const QString path = OpsAccount::SecretFilePath();
    // Expected prompts in order: the file question only when there is no keyring, then a notice
    // saying where the secret went; the keyring row expects none at all.
    QList<FakePrompter::Call> expected;
    if (!keyring)
        expected.append({QStringLiteral("ask"), OpsAccount::keepInFileQuestion(path)});
    if (keptIn == KeptIn::File)
        expected.append({QStringLiteral("info"), OpsAccount::keptInFileText(path)});
    if (keptIn == KeptIn::ThisRun)
        expected.append({QStringLiteral("info"), OpsAccount::keptForThisRunText()});
    QCOMPARE(prompts.calls(), expected);
    QCOMPARE(OpsCredentialsInForce().secret, QStringLiteral("typed"));
}

void OpsAccountTest::searchDialogFillsThePatentList()
{
    SetOpsCredentialsForRun({QStringLiteral("k"), QStringLiteral("s")});
    PatentList list;
    // The dialog gets its client through the callback, each time from the test's OpsConnection.
    OpsSearchDialog dialog(&list, [this] { return m_ops.client(); });
    dialog.queryBox()->setCurrentText(QStringLiteral("ti=widget"));
    dialog.countBox()->setValue(50);
    dialog.searchButton()->click();
    WaitProcessingEvents([&dialog] { return !dialog.running() && dialog.searchButton()->isEnabled(); }, 10000);
    QCOMPARE(list.count(), 50);
    // addedText takes the number newly added and the list's total.
    QCOMPARE(dialog.statusLabel()->text(), OpsSearchDialog::addedText(50, 50));
    // The same search again: the list's own rule keeps each patent once.
    dialog.countBox()->setValue(60);
    dialog.searchButton()->click();
    WaitProcessingEvents([&dialog] { return !dialog.running() && dialog.searchButton()->isEnabled(); }, 10000);
    QCOMPARE(list.count(), 60);
    QCOMPARE(dialog.statusLabel()->text(), OpsSearchDialog::addedText(10, 60));
}

void OpsAccountTest::searchDialogPastTheLimit()
{
    SetOpsCredentialsForRun({QStringLiteral("k"), QStringLiteral("s")});
    // The searches follow the lights: generous ones keep the run short.
    m_demo->ops().faults().fastLights = true;
    PatentList list;
    OpsSearchDialog dialog(&list, [this] { return m_ops.client(); });
    dialog.queryBox()->setCurrentText(QStringLiteral("ti=crowded"));
    // Asking for all results disables the count box.
    dialog.allBox()->setChecked(true);
    QVERIFY(!dialog.countBox()->isEnabled());
    QStringList shown;
    // Every progress text shown is kept in order for the checks below.
    connect(&dialog, &OpsSearchDialog::progressShown, this, [&shown](const QString &text) { shown.append(text); });
    dialog.searchButton()->click();
    WaitProcessingEvents([&dialog] { return !dialog.running() && dialog.searchButton()->isEnabled(); }, 30000);
    // Of the 3000 results, the crowded day holds 2401 and 401 of those are left out, so 3000 − 401
    // = 2599 reach the list.
    QCOMPARE(list.count(), 2599);
    const QString total = OpsSearchDialog::totalText(3000, false);
    const QString crowded = OpsSearchRun::dayInPartText({QDate(2021, 6, 15), QDate(2021, 6, 15)}, 2401, 401);
    // The total first, then each slice with what has arrived so far.
    QVERIFY(!shown.isEmpty());
    QCOMPARE(shown.constFirst(), total);
    // Slice 1 as it begins, and the crowded day with what is left out of it.
    const auto showed = [&shown](const QRegularExpression &pattern) {
        return std::any_of(shown.begin(), shown.end(),
                           [&pattern](const QString &t) { return pattern.match(t).hasMatch(); });
    };
    // DAYS and 7777 go into sliceText as markers; after escaping they are swapped for patterns
    // matching the actual day range and count, which the test does not fix.
    const QString first = OpsSearchDialog::sliceText(1, QStringLiteral("DAYS"), 7777, 3000);
    QVERIFY2(showed(QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(total + QLatin1Char('\n'))
                                       + QRegularExpression::escape(first)
                                             .replace(QLatin1String("DAYS"), QLatin1String("[-0-9 ]+"))
                                             .replace(QLatin1String("7777"), QLatin1String("[0-9]+"))
                                       + QLatin1Char('$'))),
             qPrintable(shown.join(QLatin1Char('|'))));
    // A progress text naming the crowded day in full-width parentheses must end, on its last line,
    // with the text for what is left out of that day.
    QVERIFY2(
        showed(QRegularExpression(QRegularExpression::escape(QStringLiteral("（2021-06-15）")) + QStringLiteral(".*\n")
                                  + QRegularExpression::escape(crowded) + QLatin1Char('$'))),
        qPrintable(shown.join(QLatin1Char('|'))));
    // The day's results left out stay said with the outcome.
    QCOMPARE(dialog.statusLabel()->text(), OpsSearchDialog::addedText(2599, 2599) + QLatin1Char('\n') + crowded);
    // With its second argument true, the total is shown with a plus sign after it.
    QCOMPARE(OpsSearchDialog::totalText(10000, true), QStringLiteral("共 10000+ 条结果"));
}

void OpsAccountTest::searchDialogWithoutAccount_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("fileMode"); // 0: no secret's file, none chosen
    QTest::newRow("no key: no account") << QString() << 0;
    QTest::newRow("a key, no secret anywhere: the secret is missing") << QStringLiteral("k") << 0;
    QTest::newRow("a key, the secret's file 0644: why, then the secret is missing") << QStringLiteral("k") << 0644;
}

void OpsAccountTest::searchDialogWithoutAccount()
{
    QFETCH(QString, key);
    QFETCH(int, fileMode);
    WriteSetting(Keys::OpsConsumerKey, key);
    m_store.available = false;
    const QString path = OpsAccount::SecretFilePath();
    // With no key the whole account is missing; with a key, only the secret is.
    QString expected = key.isEmpty() ? OpsClient::missingCredentialsText() : OpsClient::missingSecretText();
    if (fileMode) {
        WriteSetting(Keys::OpsSecretInFile, QStringLiteral("1"));
        QVERIFY(WriteSecretFile(path, QStringLiteral("s")));
        // The file is written 0600, then widened to 0644: owner read and write, group and others
        // read.
        QVERIFY(
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
        // The refused mode is said on its own line before the missing-secret or missing-account
        // message.
        expected = SecretFileText::wrongMode(path, uint(fileMode)) + QLatin1Char('\n') + expected;
    }
    PatentList list;
    OpsSearchDialog dialog(&list, [this] { return m_ops.client(); });
    dialog.queryBox()->setCurrentText(QStringLiteral("ti=widget"));
    dialog.searchButton()->click();
    // The button comes back enabled once the dialog has given up.
    WaitProcessingEvents([&dialog] { return dialog.searchButton()->isEnabled(); }, 5000);
    QCOMPARE(dialog.statusLabel()->text(), expected);
    QCOMPARE(list.count(), 0);
    // No token was asked of the demo service: the search stops before any request is made.
    QCOMPARE(m_demo->ops().tokenRequests(), 0);
}

void OpsAccountTest::analysisSaysAnAccountProblemOnce_data()
{
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("said");
    QTest::newRow("refused account") << true << OpsClient::wrongCredentialsText();
    QTest::newRow("a stored key without its secret") << false << OpsClient::missingSecretText();
}

void OpsAccountTest::analysisSaysAnAccountProblemOnce()
{
    QFETCH(bool, refused);
    QFETCH(QString, said);
    if (refused) {
        SetOpsCredentialsForRun({QStringLiteral("k"), QStringLiteral("wrong")});
        // The refusal applies to the credentials given for this run.
        m_demo->ops().faults().refuseCredentials = true;
    } else {
        // Only the key is stored; the secret is in neither the keyring nor a file.
        WriteSetting(Keys::OpsConsumerKey, QStringLiteral("k"));
    }
    PatentList patents;
    PatentRecord a, b;
    // Detail addresses under the OPS host make both rows OPS rows.
    a.detailUrl = OpsServiceHost()
        + QStringLiteral("/rest-services/published-data/publication/docdb/EP.1000003.A1/biblio");
    b.detailUrl = OpsServiceHost()
        + QStringLiteral("/rest-services/published-data/publication/docdb/EP.1000010.A1/biblio");
    a.numberAndDate = QStringLiteral("EP1000003(A1)2017-01-01");
    b.numberAndDate = QStringLiteral("EP1000010(A1)2017-01-01");
    patents.addRecords({a, b});
    FakePane pane;
    FakePrompter messages;
    // Messages shown during the analysis go to this FakePrompter, which is uninstalled right after
    // the run.
    setPrompter(&messages);
    DownloadList downloads;
    QTemporaryDir folder;
    PatentAnalyser analyser(&pane, &patents);
    // No pause between patents, so the run stays short.
    analyser.delaySeconds = 0;
    // The question for a save folder is answered with the temporary folder instead of a dialog.
    analyser.askSaveFolder = [&folder]() -> std::optional<QString> { return folder.path(); };
    analyser.downloadList = [&downloads] { return &downloads; };
    analyser.opsClient = [this] { return m_ops.client(); };
    analyser.run(AnalysisSelection::All);
    setPrompter(nullptr);
    QCOMPARE(patents.at(0).status, PatentStatus::Failed);
    QCOMPARE(patents.at(1).status, PatentStatus::Failed);
    QCOMPARE(downloads.count(), 0);
    // Both rows fail, yet the account problem is told once rather than once per row, and nothing
    // is queued for download.
    QCOMPARE(messages.calls().size(), 1);
    QCOMPARE(messages.calls().first().text, said);
    // No page was loaded for OPS rows.
    QVERIFY(!pane.navigations.join(QLatin1Char(' ')).contains(QLatin1String("/3.2/")));
}

PATENTDL_TEST_MAIN(OpsAccountTest)
#include "tst_opsaccount.moc"
