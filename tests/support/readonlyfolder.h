#pragma once

#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#ifdef Q_OS_LINUX
#include <linux/capability.h>
#include <linux/securebits.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

// A folder made read-only (read and enter, no write) for as long as the
// object lives, so that nothing can be created in it or moved out of it; its
// permissions come back at the end, so the temporary folder can go.
//
// The superuser, as which build machines often run the tests, writes into
// any folder: meanwhile this thread gives up the capabilities that override
// permissions, and the programs it starts gain none, so they meet the folder
// as a user does. Everything comes back at the end.
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(QString path)
        : m_path(std::move(path))
        , m_before(QFile::permissions(m_path))
    {
        dropOverride();
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::ExeOwner);
    }
    ~ReadOnlyFolder()
    {
        restoreOverride();
        QFile::setPermissions(m_path, m_before);
    }
    ReadOnlyFolder(const ReadOnlyFolder &) = delete;
    ReadOnlyFolder &operator=(const ReadOnlyFolder &) = delete;

    // Whether such a folder keeps this process, and a program it starts,
    // out (not where capabilities cannot be given up).
    static bool KeepsOut()
    {
        QTemporaryDir probe;
        const ReadOnlyFolder locked(probe.path());
        QFile file(probe.filePath(QStringLiteral("here")));
        if (file.open(QIODevice::WriteOnly))
            return false;
        const QString child = probe.filePath(QStringLiteral("child"));
        return QProcess::execute(QStringLiteral("/bin/sh"),
                                 {QStringLiteral("-c"), QStringLiteral(": > \"$0\" 2>/dev/null"), child})
            != 0
            && !QFile::exists(child);
    }

private:
#ifdef Q_OS_LINUX
    void dropOverride()
    {
        if (::geteuid() != 0 || ::syscall(SYS_capget, &m_header, m_caps) != 0)
            return;
        m_securebits = ::prctl(PR_GET_SECUREBITS);
        if (m_securebits < 0 || ::prctl(PR_SET_SECUREBITS, m_securebits | SECBIT_NOROOT) != 0)
            return;
        __user_cap_data_struct lowered[2] = {m_caps[0], m_caps[1]};
        lowered[0].effective &= ~(CAP_TO_MASK(CAP_DAC_OVERRIDE) | CAP_TO_MASK(CAP_DAC_READ_SEARCH));
        m_dropped = ::syscall(SYS_capset, &m_header, lowered) == 0;
        if (!m_dropped)
            ::prctl(PR_SET_SECUREBITS, m_securebits);
    }
    void restoreOverride()
    {
        if (!m_dropped)
            return;
        ::syscall(SYS_capset, &m_header, m_caps);
        ::prctl(PR_SET_SECUREBITS, m_securebits);
    }

    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_caps[2]{};
    int m_securebits = -1;
    bool m_dropped = false;
#else
    void dropOverride() { }
    void restoreOverride() { }
#endif

    QString m_path;
    QFile::Permissions m_before;
};
