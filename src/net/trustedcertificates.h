#pragma once

#include <QString>
#include <QtGlobal>

// Adds the certificates of a PEM or DER file to the authorities every TLS
// connection of this run trusts (a company's TLS-inspecting proxy, a test
// service). Returns an empty text on success, else why the file was not
// taken: unreadable, not a regular file, over CertificateFileMaxBytes, or
// no certificate in it. Nothing is added then.
QString TrustCertificatesFrom(const QString &file);
// Every authority a system trusts, in one PEM bundle, is some 200 KB.
inline constexpr qint64 CertificateFileMaxBytes = 1024 * 1024;
