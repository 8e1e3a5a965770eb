// A Netscape cookies file (download --load-cookies), into the jar.
#include "download/cookiefile.h"
#include "net/downloadclient.h"

#include <QUrl>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Whatever the input, the parsed cookies are also stored in a jar and looked up for one URL,
    // so storing and matching are exercised too.
    const CookieFile file = ReadCookieFile(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    SharedCookieJar jar;
    jar.takeCookies(file.cookies);
    (void)jar.cookiesForUrl(QUrl(QStringLiteral("https://www.example.com/a/b")));
    return 0;
}
