#pragma once

#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>

// A self-signed certificate for 127.0.0.1, valid for a hundred years.
inline const char *const CertificatePem = R"(-----BEGIN CERTIFICATE-----
MIIBmzCCAUGgAwIBAgIUUl3CWUaXrSgD0TQMg68UxRZtiUAwCgYIKoZIzj0EAwIw
FDESMBAGA1UEAwwJMTI3LjAuMC4xMCAXDTI2MTIxNTAyNTUyNloYDzIxMjYxMTIx
MDI1NTI2WjAUMRIwEAYDVQQDDAkxMjcuMC4wLjEwWTATBgcqhkjOPQIBBggqhkjO
PQMBBwNCAATT3ILBcl2Zb+nlUp70pbvV/qu8pigIVfgD4xR4gBfldkfQBeWPEHG9
tcC8RVQnzcCKzJbqVmGaV3yQfEMshQOSo28wbTAdBgNVHQ4EFgQUYOyl3tWBFgvc
SliUQKUqJQfbW58wHwYDVR0jBBgwFoAUYOyl3tWBFgvcSliUQKUqJQfbW58wDwYD
VR0TAQH/BAUwAwEB/zAaBgNVHREEEzARhwR/AAABgglsb2NhbGhvc3QwCgYIKoZI
zj0EAwIDSAAwRQIhAObi6rjiAjJGR383HLtou80DGxQ/+kjr4yQRD5Ui0bTRAiAX
7Fq1PXb1T+j/+StwJz2mI+YnjzY2xRsaj5urriA/8g==
-----END CERTIFICATE-----
)";
inline const char *const KeyPem = R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgPB9WZB/DLlp2zaGB
DDlh/xwnehIDumY5NGYNi29xh2WhRANCAATT3ILBcl2Zb+nlUp70pbvV/qu8pigI
VfgD4xR4gBfldkfQBeWPEHG9tcC8RVQnzcCKzJbqVmGaV3yQfEMshQOS
-----END PRIVATE KEY-----
)";

// A server's TLS set-up with that certificate and its key, for FixtureServer.
inline QSslConfiguration TestServerTls()
{
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(QSslCertificate(CertificatePem));
    tls.setPrivateKey(QSslKey(QByteArray(KeyPem), QSsl::Ec));
    return tls;
}
