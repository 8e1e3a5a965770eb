/*
 * Loads, saves and tests the Open Patent Services credentials for the current run. The consumer
 * key lives in the settings and the secret in the SecretStore, or in a file beside the settings
 * file when the user chose that; the setting OpsSecretInFile records the choice. LoadStored and
 * Save both put credentials in force through SetOpsCredentialsForRun and report through callbacks
 * that run once the store answers. MissingAccountText reads the same settings and file to explain
 * what is missing, and TestConnection checks credentials on a client of its own.
 */
#include "search/opsaccount.h"

#include "base/prompter.h"
#include "base/settingskeys.h"
#include "base/settingsstore.h"
#include "search/opsconnection.h"
#include "search/secretfile.h"
#include "search/secretstore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QPointer>

namespace OpsAccount {
namespace {
bool secretInFileChosen()
{
    // Only an exact "1" after trimming counts; an unset or any other value means no file.
    return ReadSetting(Keys::OpsSecretInFile).trimmed() == QLatin1String("1");
}
}

QString SecretFilePath()
{
    const QFileInfo settings(SettingsStore::instance().filePath());
    // completeBaseName keeps everything before the last dot, so "a.b.ini" becomes "a.b.ops-secret"
    // in the same folder.
    return settings.absoluteDir().filePath(settings.completeBaseName() + QStringLiteral(".ops-secret"));
}

QString savedText()
{
    return QCoreApplication::translate("OpsAccount", "OPS帐号已保存。");
}

QString keepInFileQuestion(const QString &path)
{
    return QCoreApplication::translate("OpsAccount",
                                       "系统密钥环不可用，无法在其中保存OPS帐号的密码。\n\n"
                                       "要把密码保存在只有当前用户可以读取的文件中吗？\n%1\n\n"
                                       "选“是”：保存到该文件，以后启动时自动读取。\n"
                                       "选“否”：密码只在本次运行中有效，下次启动需要重新输入。")
        .arg(QDir::toNativeSeparators(path));
}

QString keptInFileText(const QString &path)
{
    return QCoreApplication::translate("OpsAccount",
                                       "OPS帐号已保存。系统密钥环不可用，密码保存在只有当前用户可以读取的文件中：%1")
        .arg(QDir::toNativeSeparators(path));
}

QString keptForThisRunText()
{
    return QCoreApplication::translate("OpsAccount",
                                       "系统密钥环不可用：密码只在本次运行中有效，下次启动需要重新输入。");
}

QString connectionWorksText()
{
    return QCoreApplication::translate("OpsAccount", "连接成功，OPS帐号可以使用。");
}

void LoadStored(QObject *context, std::function<void(bool complete)> done)
{
    // Credentials already complete for this run win, and the store is not asked at all.
    if (OpsCredentialsInForce().isComplete()) {
        done(true);
        return;
    }
    const QString key = ReadSetting(Keys::OpsConsumerKey).trimmed();
    // Without a stored key there is nothing to pair a secret with, so the store is skipped and
    // done gets false.
    if (key.isEmpty()) {
        done(false);
        return;
    }
    secretStore().read(SecretName, context, [key, done](bool ok, const QString &fromKeyring) {
        QString secret = ok ? fromKeyring : QString();
        // The file is read only when the keyring gave nothing, by failing or with an empty text,
        // and the user chose the file; an unreadable file gives an empty secret.
        if (secret.isEmpty() && secretInFileChosen())
            secret = ReadSecretFile(SecretFilePath()).value_or(QString());
        // The read answers later; credentials put in force while it was pending are kept rather
        // than replaced by the stored ones.
        if (!secret.isEmpty() && !OpsCredentialsInForce().isComplete())
            SetOpsCredentialsForRun({key, secret});
        done(OpsCredentialsInForce().isComplete());
    });
}

QString MissingAccountText()
{
    const bool keyKnown = !OpsCredentialsInForce().key.trimmed().isEmpty()
        || !ReadSetting(Keys::OpsConsumerKey).trimmed().isEmpty();
    if (!keyKnown)
        return OpsClient::missingCredentialsText();
    // The file as it is now: the message names what is wrong with it.
    QString problem;
    if (secretInFileChosen())
        ReadSecretFile(SecretFilePath(), &problem);
    return problem.isEmpty() ? OpsClient::missingSecretText()
                             : problem + QLatin1Char('\n') + OpsClient::missingSecretText();
}

void Save(const OpsCredentials &credentials, QObject *context, std::function<void(const SaveResult &result)> done)
{
    // Only the key is trimmed; the secret is stored exactly as given.
    const OpsCredentials trimmed{credentials.key.trimmed(), credentials.secret};
    WriteSetting(Keys::OpsConsumerKey, trimmed.key);
    // The credentials are in force before the store answers, so this run can use them whatever the
    // store then does.
    SetOpsCredentialsForRun(trimmed);
    secretStore().write(SecretName, trimmed.secret, context, [secret = trimmed.secret, done](bool ok) {
        const QString path = SecretFilePath();
        if (ok) {
            // An older copy in a file would outlive the one in the keyring.
            RemoveSecretFile(path);
            done({KeptIn::Keyring, savedText()});
            return;
        }
        // The answer is also saved in the settings, so that LoadStored reads the file at the next
        // start only when the user said yes.
        const bool inFile = prompter().ask(keepInFileQuestion(path));
        WriteSetting(Keys::OpsSecretInFile, inFile ? QStringLiteral("1") : QStringLiteral("0"));
        if (!inFile) {
            RemoveSecretFile(path);
            done({KeptIn::ThisRun, keptForThisRunText()});
            return;
        }
        QString problem;
        if (WriteSecretFile(path, secret, &problem))
            done({KeptIn::File, keptInFileText(path)});
        else {
            RemoveSecretFile(path); // an older secret must not come back at the next start
            done({KeptIn::ThisRun, problem + QLatin1Char('\n') + keptForThisRunText()});
        }
    });
}

void TestConnection(const QString &base, const OpsCredentials &credentials, QObject *context,
                    std::function<void(bool ok, const QString &message)> done)
{
    // A client of its own, so the test never disturbs the one in use.
    auto *network = new QNetworkAccessManager(context);
    auto *client = new OpsClient(network, base, {credentials.key.trimmed(), credentials.secret}, network);
    client->withToken(context, [network, done](const QString &token, const QString &error) {
        // deleteLater rather than delete, because this runs inside the client's callback and the
        // client belongs to network.
        network->deleteLater();
        done(!token.isEmpty(), token.isEmpty() ? error : connectionWorksText());
    });
}
}
