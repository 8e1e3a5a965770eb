#pragma once

#include <QString>

#include <functional>

class QObject;

// Where secrets are kept: the system's keyring. Answers arrive later, on the
// caller's thread; nothing here ever writes a secret to the settings file or
// a log. Where no keyring answers, the OPS account may keep its secret in a
// file of its own instead (opsaccount.h, secretfile.h).
class SecretStore
{
public:
    virtual ~SecretStore() = default;
    // ok false: no keyring answered, or it holds nothing under the name.
    using ReadDone = std::function<void(bool ok, const QString &secret)>;
    using WriteDone = std::function<void(bool ok)>;
    virtual void read(const QString &name, QObject *context, ReadDone done) = 0;
    virtual void write(const QString &name, const QString &secret, QObject *context, WriteDone done) = 0;
};

// The store in force: the keyring, unless a test installed another.
SecretStore &secretStore();
void setSecretStore(SecretStore *replacement); // not owned; nullptr restores the keyring
