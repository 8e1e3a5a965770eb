/*
 * Implements SecretStore on QtKeychain jobs, under the application title as the service name, and
 * lets another store be installed in its place. Each job deletes itself, and calls done only if
 * the context object still exists when the job finishes. secretStore hands out the installed store
 * when one is set, otherwise one static keyring store.
 */
#include "base/apptitle.h"
#include "search/secretstore.h"

#include <QPointer>
#include <qt6keychain/keychain.h>

namespace {
// The system keyring through QtKeychain, its plain-text fallback off.
class KeyringStore final : public SecretStore
{
public:
    void read(const QString &name, QObject *context, ReadDone done) override
    {
        auto *job = new QKeychain::ReadPasswordJob(service());
        // With the fallback off, a keyring that cannot take or give the secret makes the job end
        // with an error, and done gets false.
        job->setInsecureFallback(false);
        job->setAutoDelete(true);
        job->setKey(name);
        // The guard becomes null when context is destroyed, so a late answer is dropped instead of
        // reaching a gone receiver.
        QPointer<QObject> guard(context);
        QObject::connect(job, &QKeychain::Job::finished, job, [job, guard, done](QKeychain::Job *) {
            if (guard)
                done(job->error() == QKeychain::NoError, job->textData());
        });
        job->start();
    }

    void write(const QString &name, const QString &secret, QObject *context, WriteDone done) override
    {
        auto *job = new QKeychain::WritePasswordJob(service());
        job->setInsecureFallback(false);
        job->setAutoDelete(true);
        job->setKey(name);
        job->setTextData(secret);
        QPointer<QObject> guard(context);
        QObject::connect(job, &QKeychain::Job::finished, job, [job, guard, done](QKeychain::Job *) {
            if (guard)
                done(job->error() == QKeychain::NoError);
        });
        job->start();
    }

private:
    static QString service() { return AppTitle(); }
};

SecretStore *&installed()
{
    static SecretStore *store = nullptr;
    return store;
}
}

SecretStore &secretStore()
{
    static KeyringStore keyring;
    return installed() ? *installed() : keyring;
}

void setSecretStore(SecretStore *replacement)
{
    // Passing nullptr brings back the keyring store; only the pointer is kept, so the caller owns
    // replacement and must keep it alive while it is installed.
    installed() = replacement;
}
