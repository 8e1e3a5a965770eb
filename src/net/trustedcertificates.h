#pragma once

#include <QString>

// Adds the certificates of a PEM or DER file to the authorities every TLS
// connection of this run trusts (a company's TLS-inspecting proxy, a test
// service). Returns an empty text on success, else why the file was not
// taken: unreadable, or no certificate in it. Nothing is added then.
QString TrustCertificatesFrom(const QString &file);
