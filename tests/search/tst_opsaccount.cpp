/*
 * Tests the OPS account, the account and search dialogs, and the analyser against an in-process
 * DemoSearchService, with FakeSecretStore standing in for the keyring. init gives each test fresh
 * settings, an empty store, no run credentials and a listening demo, and points the OPS host at
 * the demo's "/3.2" root. cleanup undoes all of this so that no later test reaches the demo or the
 * fake. Save keeps the trimmed key in the settings and the secret only in the store, or only for
 * this run when there is no keyring. LoadStored reports whether both parts were found. Connection
 * tests and searches are asynchronous and are awaited with WaitProcessingEvents.
 */
#include "app/eventwait.h"
#include "app/settingskeys.h"
#include "app/settingsstore.h"
#include "browser/fakepane.h"
#include "download/downloadlist.h"
#include "search/analyser.h"
#include "search/demoservice.h"
#include "search/opsaccount.h"
#include "search/opsaccountdialog.h"
#include "search/opssearchdialog.h"
#include "search/opssession.h"
#include "search/patentlist.h"
#include "search/searchhost.h"
#include "search/secretstore.h"
#include "support/fakeprompter.h"
#include "support/testmain.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>

#include <memory>

namespace {
// A keyring in memory; `available` false answers like a machine without one.
class FakeSecretStore final : public SecretStore
{
public:
    // False makes every read report not found and every write fail.
    bool available = true;
    QHash<QString, QString> secrets;
    // Calls done before returning, so callers using this store see the result as soon as their
    // call returns.
    void read(const QString &name, QObject *, ReadDone done) override
    {
        // Found only when the store is available and holds the name. Otherwise the value is empty.
        done(available && secrets.contains(name), secrets.value(name));
    }
    // When unavailable nothing is stored, and done receives false.
    void write(const QString &name, const QString &secret, QObject *, WriteDone done) override
    {
        if (available)
            secrets.insert(name, secret);
        done(available);
    }
};
}

// The OPS account (key in the settings, secret in the keyring) and the two
// dialogs of the search window, against the demo service.
class OpsAccountTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void saveKeepsTheSecretOutOfTheSettings_data();
    void saveKeepsTheSecretOutOfTheSettings();
    void storedAccountIsLoaded();
    void connectionTest();
    void accountDialogHidesTheSecret();
    void searchDialogFillsThePatentList();
    void searchDialogWithoutAccount();
    void analysisSaysARefusedAccountOnce();

private:
    // setSecretStore is given this member's address. init assigns a fresh value to it rather than
    // making a new object, so that registered pointer stays valid between tests.
    FakeSecretStore m_store;
    std::unique_ptr<DemoSearchService> m_demo;
};

void OpsAccountTest::init()
{
    UseFreshSettings();
    // Empties the secrets and restores available to true after a test that turned the keyring off.
    m_store = FakeSecretStore();
    setSecretStore(&m_store);
    SetOpsCredentialsForRun({});
    m_demo = std::make_unique<DemoSearchService>();
    // listen must succeed before rootUrl gives a usable address.
    QVERIFY(m_demo->listen());
    SetOpsServiceHostForRun(m_demo->rootUrl() + QStringLiteral("/3.2"));
}

void OpsAccountTest::cleanup()
{
    SetOpsServiceHostForRun({});
    SetOpsCredentialsForRun({});
    // Unregisters the fake so that nothing uses it once the test is over.
    setSecretStore(nullptr);
    m_demo.reset();
}

void OpsAccountTest::saveKeepsTheSecretOutOfTheSettings_data()
{
    QTest::addColumn<bool>("keyring");
    QTest::addColumn<QString>("message");
    // The expected message depends only on whether the keyring answers.
    QTest::newRow("keyring answers") << true << OpsAccount::savedText();
    QTest::newRow("no keyring: this run only") << false << OpsAccount::keptForThisRunText();
}

void OpsAccountTest::saveKeepsTheSecretOutOfTheSettings()
{
    QFETCH(bool, keyring);
    QFETCH(QString, message);
    m_store.available = keyring;
    QString said;
    QObject context;
    // The key has spaces around it, and the settings check below expects it trimmed. With the fake
    // store, the callback has already run when Save returns.
    OpsAccount::Save({QStringLiteral(" my-key "), QStringLiteral("s3cr3t-value")}, &context, [&said](const QString &m) { said = m; });
    QCOMPARE(said, message);
    QCOMPARE(ReadSetting(Keys::OpsConsumerKey), QStringLiteral("my-key"));
    QCOMPARE(OpsCredentialsInForce().key, QStringLiteral("my-key"));
    QCOMPARE(OpsCredentialsInForce().secret, QStringLiteral("s3cr3t-value"));
    // Without a keyring nothing reaches the store, yet the secret is still in force for this run,
    // as checked above.
    QCOMPARE(m_store.secrets.value(OpsAccount::SecretName), keyring ? QStringLiteral("s3cr3t-value") : QString());
    // Flushes the settings to disk so that the file's raw bytes show the secret was never written.
    SettingsStore::instance().sync();
    QFile file(SettingsStore::instance().filePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(!file.readAll().contains("s3cr3t-value"));
}

void OpsAccountTest::storedAccountIsLoaded()
{
    QObject context;
    std::optional<bool> complete;
    // Nothing stored yet: the account is reported incomplete.
    OpsAccount::LoadStored(&context, [&complete](bool c) { complete = c; });
    QCOMPARE(complete, std::optional<bool>(false));

    WriteSetting(Keys::OpsConsumerKey, QStringLiteral("stored-key"));
    m_store.secrets.insert(OpsAccount::SecretName, QStringLiteral("stored-secret"));
    // With both the key in the settings and the secret in the store, the account is complete and
    // the secret is in force.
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
    // The check goes over the network to the demo, so the test waits up to 5000 ms for the
    // callback to fill said.
    OpsAccount::TestConnection(OpsServiceHost(), {QStringLiteral("k"), QStringLiteral("s")}, &context,
                               [&said](bool, const QString &m) { said = m; });
    WaitProcessingEvents([&said] { return said.has_value(); }, 5000);
    QCOMPARE(said.value_or(QString()), OpsAccount::connectionWorksText());

    said.reset();
    // The demo now refuses any credentials, and the expected message is OpsClient's
    // wrong-credentials text.
    m_demo->ops().faults().refuseCredentials = true;
    OpsAccount::TestConnection(OpsServiceHost(), {QStringLiteral("k"), QStringLiteral("wrong")}, &context,
                               [&said](bool, const QString &m) { said = m; });
    WaitProcessingEvents([&said] { return said.has_value(); }, 5000);
    QCOMPARE(said.value_or(QString()), OpsClient::wrongCredentialsText());
}

void OpsAccountTest::accountDialogHidesTheSecret()
{
    // The dialog fills the key field when it is built, so the setting must be written first.
    WriteSetting(Keys::OpsConsumerKey, QStringLiteral("stored-key"));
    OpsAccountDialog dialog;
    QCOMPARE(dialog.keyEdit()->text(), QStringLiteral("stored-key"));
    QCOMPARE(dialog.secretEdit()->echoMode(), QLineEdit::Password);
    dialog.secretEdit()->setText(QStringLiteral("typed"));
    dialog.testButton()->click();
    // The test button stays disabled while a check runs. Waiting until it is enabled again waits
    // for the result.
    WaitProcessingEvents([&dialog] { return dialog.testButton()->isEnabled(); }, 5000);
    QCOMPARE(dialog.messageLabel()->text(), OpsAccount::connectionWorksText());
    // Saving accepts the dialog and stores the typed secret, not a stored one.
    dialog.saveButton()->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(m_store.secrets.value(OpsAccount::SecretName), QStringLiteral("typed"));
}

void OpsAccountTest::searchDialogFillsThePatentList()
{
    // Run credentials are enough for the dialog to search.
    SetOpsCredentialsForRun({QStringLiteral("k"), QStringLiteral("s")});
    PatentList list;
    OpsSearchDialog dialog(&list);
    dialog.queryBox()->setCurrentText(QStringLiteral("ti=widget"));
    dialog.countBox()->setValue(50);
    dialog.searchButton()->click();
    // A search is finished once running is false and the button is enabled again.
    WaitProcessingEvents([&dialog] { return !dialog.running() && dialog.searchButton()->isEnabled(); }, 10000);
    QCOMPARE(list.count(), 50);
    // The first search adds 50 rows to an empty list, so both arguments are 50.
    QCOMPARE(dialog.statusLabel()->text(), OpsSearchDialog::addedText(50, 50));
    // The same search again: the list's own rule keeps each patent once.
    dialog.countBox()->setValue(60);
    dialog.searchButton()->click();
    WaitProcessingEvents([&dialog] { return !dialog.running() && dialog.searchButton()->isEnabled(); }, 10000);
    QCOMPARE(list.count(), 60);
    // The second search asks for 60 rows; the first 50 are already in the list, so 10 are added
    // and 60 are there in all.
    QCOMPARE(dialog.statusLabel()->text(), OpsSearchDialog::addedText(10, 60));
}

void OpsAccountTest::searchDialogWithoutAccount()
{
    PatentList list;
    OpsSearchDialog dialog(&list);
    dialog.queryBox()->setCurrentText(QStringLiteral("ti=widget"));
    dialog.searchButton()->click();
    // Without credentials the dialog fails before any token request reaches the demo, as the last
    // check shows.
    WaitProcessingEvents([&dialog] { return dialog.searchButton()->isEnabled(); }, 5000);
    QCOMPARE(dialog.statusLabel()->text(), OpsClient::missingCredentialsText());
    QCOMPARE(list.count(), 0);
    QCOMPARE(m_demo->ops().tokenRequests(), 0);
}

void OpsAccountTest::analysisSaysARefusedAccountOnce()
{
    // The demo is set to refuse these credentials, so every OPS request in the analysis is turned
    // away.
    SetOpsCredentialsForRun({QStringLiteral("k"), QStringLiteral("wrong")});
    m_demo->ops().faults().refuseCredentials = true;
    PatentList patents;
    PatentRecord a, b;
    // The detail URLs point at the demo's OPS biblio paths, which makes both rows OPS rows for the
    // analyser.
    a.detailUrl = OpsServiceHost() + QStringLiteral("/rest-services/published-data/publication/docdb/EP.1000003.A1/biblio");
    b.detailUrl = OpsServiceHost() + QStringLiteral("/rest-services/published-data/publication/docdb/EP.1000010.A1/biblio");
    a.numberAndDate = QStringLiteral("EP1000003(A1)2017-01-01");
    b.numberAndDate = QStringLiteral("EP1000010(A1)2017-01-01");
    patents.addRecords({a, b});
    FakePane pane;
    FakePrompter messages;
    // FakePrompter records each message shown. It is unregistered right after run.
    setPrompter(&messages);
    DownloadList downloads;
    QTemporaryDir folder;
    PatentAnalyser analyser(&pane, &patents);
    // No wait between patents keeps the test fast.
    analyser.delaySeconds = 0;
    // Returns the temporary folder without a dialog, so the analysis can go on.
    analyser.askSaveFolder = [&folder]() -> std::optional<QString> { return folder.path(); };
    analyser.downloadList = [&downloads] { return &downloads; };
    analyser.opsClient = [] { return SharedOpsClient(); };
    // The checks come straight after run, so the analysis has finished by the time run returns.
    analyser.run(AnalysisSelection::All);
    setPrompter(nullptr);
    QCOMPARE(patents.at(0).status, PatentStatus::Failed);
    QCOMPARE(patents.at(1).status, PatentStatus::Failed);
    QCOMPARE(downloads.count(), 0);
    // Both rows fail, but the refusal is shown once, not once per row.
    QCOMPARE(messages.calls().size(), 1);
    QCOMPARE(messages.calls().first().text, OpsClient::wrongCredentialsText());
    // No page was loaded for OPS rows.
    QVERIFY(!pane.navigations.join(QLatin1Char(' ')).contains(QLatin1String("/3.2/")));
}

PATENTDL_TEST_MAIN(OpsAccountTest)
#include "tst_opsaccount.moc"
