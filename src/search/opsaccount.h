#pragma once

#include "search/opsclient.h"

#include <QObject>
#include <QString>

#include <functional>

// The account of Open Patent Services: the consumer key in the settings
// ("OpsConsumerKey"), the secret in the keyring only. Whatever is saved or
// loaded becomes the credentials in force for this run.
namespace OpsAccount {
// The keyring entry's name.
inline const QString SecretName = QStringLiteral("OpsConsumerSecret");

// The texts the account dialog shows.
QString savedText();
QString keptForThisRunText();
QString connectionWorksText();

// Puts the stored key and the keyring's secret in force; done(true) when
// both were found. Credentials given for this run already stay.
void LoadStored(QObject *context, std::function<void(bool complete)> done);

// Stores the key, puts both in force and hands the secret to the keyring;
// done gets savedText() or, when no keyring took it, keptForThisRunText().
void Save(const OpsCredentials &credentials, QObject *context, std::function<void(const QString &message)> done);

// Asks the service at the base for a token with these credentials; done gets
// connectionWorksText() or the client's error text.
void TestConnection(const QString &base, const OpsCredentials &credentials, QObject *context,
                    std::function<void(bool ok, const QString &message)> done);
}
