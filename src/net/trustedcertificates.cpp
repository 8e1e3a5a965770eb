#include "net/trustedcertificates.h"

#include <QFile>
#include <QSslCertificate>
#include <QSslConfiguration>

QString TrustCertificatesFrom(const QString &file)
{
    QFile readable(file);
    if (!readable.open(QIODevice::ReadOnly))
        return readable.errorString();
    const QByteArray bytes = readable.readAll();
    QList<QSslCertificate> certificates = QSslCertificate::fromData(bytes, QSsl::Pem);
    if (certificates.isEmpty())
        certificates = QSslCertificate::fromData(bytes, QSsl::Der);
    certificates.removeIf([](const QSslCertificate &certificate) { return certificate.isNull(); });
    if (certificates.isEmpty())
        return QStringLiteral("no certificate in it (PEM or DER expected)");
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.addCaCertificates(certificates);
    QSslConfiguration::setDefaultConfiguration(configuration);
    return {};
}
