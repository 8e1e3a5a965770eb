#include "pdf/workfolder.h"

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
namespace fs = std::filesystem;

bool SameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The locked file is still the one named path: nobody removed or replaced
// it between its opening and its locking.
bool StillNamed(int fd, const std::string &path)
{
    struct stat held
    { };
    struct stat named
    { };
    return ::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_nlink > 0 && ::lstat(path.c_str(), &named) == 0
        && SameFile(held, named);
}

// Removes the folder whose lock file `lock` is locked here: first all but
// the lock file (links are removed, never followed), then the lock file,
// then the folder; the lock goes last. A file someone makes meanwhile keeps
// the folder.
void RemoveLocked(const std::string &folder, int lock)
{
    std::vector<fs::path> entries;
    std::error_code error;
    for (auto it = fs::directory_iterator(folder, error); !error && it != fs::directory_iterator();
         it.increment(error)) {
        if (it->path().filename() != WorkFolderLockName)
            entries.push_back(it->path());
    }
    for (const fs::path &entry : entries)
        fs::remove_all(entry, error);
    ::unlink((folder + '/' + WorkFolderLockName).c_str());
    ::rmdir(folder.c_str());
    ::close(lock);
}

// The lock of a folder of this user that nobody holds, now held here, its
// lock file made where there was none; -1 when the folder is in use, is not
// this user's, or is no folder.
int LockIfStale(const std::string &folder)
{
    struct stat before
    { };
    if (::lstat(folder.c_str(), &before) != 0 || !S_ISDIR(before.st_mode) || before.st_uid != ::geteuid())
        return -1;
    const std::string lock = folder + '/' + WorkFolderLockName;
    // Non-blocking: a FIFO planted under the lock's name never holds this up.
    int fd = ::open(lock.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT)
        fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    struct stat after
    { };
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || !StillNamed(fd, lock) || ::lstat(folder.c_str(), &after) != 0
        || !SameFile(before, after)) {
        ::close(fd);
        return -1;
    }
    return fd;
}
}

bool WorkFolder::create(const std::string &parent, const std::string &prefix)
{
    remove();
    const std::string base = (parent.empty() ? std::string(".") : parent) + '/' + prefix;
    // A copy of the program cleaning up at this moment may take a folder not
    // yet locked for a stale one; it then removes it, and another is made.
    for (int attempt = 0; attempt < 8; ++attempt) {
        std::string name = base + "XXXXXX";
        if (!::mkdtemp(name.data()))
            return false;
        const std::string lock = name + '/' + WorkFolderLockName;
        const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        const int openError = errno;
        if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && StillNamed(fd, lock)) {
            m_path = name;
            m_lock = fd;
            return true;
        }
        if (fd >= 0) {
            ::close(fd);
        } else if (openError != EEXIST && openError != ENOENT) {
            ::rmdir(name.c_str());
            return false;
        }
    }
    return false;
}

void WorkFolder::remove()
{
    if (m_lock < 0)
        return;
    RemoveLocked(m_path, m_lock);
    m_lock = -1;
    m_path.clear();
}

int RemoveStaleWorkFolders(const std::string &parent, const std::string &prefix)
{
    std::vector<std::string> candidates;
    if (DIR *folder = ::opendir(parent.empty() ? "." : parent.c_str())) {
        while (const dirent *entry = ::readdir(folder)) {
            const std::string name = entry->d_name;
            if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0)
                candidates.push_back((parent.empty() ? std::string(".") : parent) + '/' + name);
        }
        ::closedir(folder);
    }
    int removed = 0;
    for (const std::string &candidate : candidates) {
        const int lock = LockIfStale(candidate);
        if (lock < 0)
            continue;
        RemoveLocked(candidate, lock);
        ++removed;
    }
    return removed;
}
