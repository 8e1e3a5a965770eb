#pragma once

#include "search/opsclient.h"

#include <QObject>
#include <QString>

#include <functional>

// The account of Open Patent Services: the consumer key in the settings
// ("OpsConsumerKey"), the secret in the keyring. Where no keyring answers,
// the user chooses at saving between a file of its own (mode 0600, beside
// the settings file; "OpsSecretInFile" "1") and this run only. Whatever is
// saved or loaded becomes the credentials in force for this run.
namespace OpsAccount {
// The keyring entry's name.
inline const QString SecretName = QStringLiteral("OpsConsumerSecret");

// The secret's file: beside the settings file, named after it
// ("patentdl.ini" → "patentdl.ops-secret").
QString SecretFilePath();

// Where Save kept the secret.
enum class KeptIn { Keyring, File, ThisRun };
struct SaveResult
{
    KeptIn keptIn = KeptIn::ThisRun;
    QString message;
};

// The texts the account dialog shows.
QString savedText();
QString keepInFileQuestion(const QString &path);
QString keptInFileText(const QString &path);
QString keptForThisRunText();
QString connectionWorksText();

// Puts the stored key and secret in force: the keyring's, else, when the
// user chose the file, the file's; done(true) when both were found.
// Credentials given for this run already stay.
void LoadStored(QObject *context, std::function<void(bool complete)> done);

// What an OPS search or analysis says when the credentials in force are
// incomplete: no key stored → OpsClient::missingCredentialsText(); a key
// but no secret → OpsClient::missingSecretText(), after what is wrong with
// the secret's file when the user chose one.
QString MissingAccountText();

// Stores the key, puts both in force and hands the secret to the keyring.
// When no keyring takes it, asks through the prompter (keepInFileQuestion)
// whether to keep it in the file, remembers the answer, and writes the file
// or removes an old one. A secret kept in the keyring leaves no file behind.
void Save(const OpsCredentials &credentials, QObject *context, std::function<void(const SaveResult &result)> done);

// Asks the service at the base for a token with these credentials; done gets
// connectionWorksText() or the client's error text.
void TestConnection(const QString &base, const OpsCredentials &credentials, QObject *context,
                    std::function<void(bool ok, const QString &message)> done);
}
