#include "search/opsaccount.h"

#include "app/settingskeys.h"
#include "search/opssession.h"
#include "search/secretstore.h"

#include <QNetworkAccessManager>
#include <QPointer>

namespace OpsAccount {
QString savedText()
{
    return QStringLiteral("OPS帐号已保存。");
}

QString keptForThisRunText()
{
    return QStringLiteral("系统密钥环不可用：密码只在本次运行中有效，下次启动需要重新输入。");
}

QString connectionWorksText()
{
    return QStringLiteral("连接成功，OPS帐号可以使用。");
}

void LoadStored(QObject *context, std::function<void(bool complete)> done)
{
    if (OpsCredentialsInForce().isComplete()) {
        done(true);
        return;
    }
    const QString key = ReadSetting(Keys::OpsConsumerKey).trimmed();
    if (key.isEmpty()) {
        done(false);
        return;
    }
    secretStore().read(SecretName, context, [key, done](bool ok, const QString &secret) {
        if (ok && !secret.isEmpty() && !OpsCredentialsInForce().isComplete())
            SetOpsCredentialsForRun({key, secret});
        done(OpsCredentialsInForce().isComplete());
    });
}

void Save(const OpsCredentials &credentials, QObject *context, std::function<void(const QString &message)> done)
{
    const OpsCredentials trimmed{credentials.key.trimmed(), credentials.secret};
    WriteSetting(Keys::OpsConsumerKey, trimmed.key);
    SetOpsCredentialsForRun(trimmed);
    secretStore().write(SecretName, trimmed.secret, context,
                        [done](bool ok) { done(ok ? savedText() : keptForThisRunText()); });
}

void TestConnection(const QString &base, const OpsCredentials &credentials, QObject *context,
                    std::function<void(bool ok, const QString &message)> done)
{
    // A client of its own, so the test never disturbs the one in use.
    auto *network = new QNetworkAccessManager(context);
    auto *client = new OpsClient(network, base, {credentials.key.trimmed(), credentials.secret}, network);
    client->withToken(context, [network, done](const QString &token, const QString &error) {
        network->deleteLater();
        done(!token.isEmpty(), token.isEmpty() ? error : connectionWorksText());
    });
}
}
