/*
 * Reads a size-bounded certificate file and adds its certificates to the process-wide default TLS
 * configuration, so connections set up from that default afterwards trust them as authorities.
 */
#include "net/trustedcertificates.h"

#include "base/regularfile.h"

#include <QSslCertificate>
#include <QSslConfiguration>

QString TrustCertificatesFrom(const QString &file)
{
    QString problem;
    const std::optional<QByteArray> read = ReadRegularFile(file, CertificateFileMaxBytes, &problem);
    if (!read)
        return problem;
    const QByteArray &bytes = *read;
    QList<QSslCertificate> certificates = QSslCertificate::fromData(bytes, QSsl::Pem);
    // PEM is tried first, and the file is read as DER only when PEM yields nothing.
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
