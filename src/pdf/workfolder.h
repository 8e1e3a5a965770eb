#pragma once

#include <string>

// A private work folder that is known to be in use for as long as its maker
// runs: a lock file inside it is locked (flock) from the folder's making to
// its removal, and the kernel lets go of the lock when the maker ends, however
// it ends. A folder whose lock nobody holds was left by a run that could not
// clean up (kill -9, a crash, a power cut) and may be removed. Plain C++ on
// POSIX, so that the OCR program builds it too.
class WorkFolder final
{
public:
    WorkFolder() = default;
    ~WorkFolder() { remove(); }
    WorkFolder(const WorkFolder &) = delete;
    WorkFolder &operator=(const WorkFolder &) = delete;

    // Makes a fresh folder "<parent>/<prefix>XXXXXX" (mode 0700) and locks
    // it. False when no folder could be made there.
    bool create(const std::string &parent, const std::string &prefix);
    bool isValid() const { return m_lock >= 0; }
    const std::string &path() const { return m_path; }
    std::string filePath(const std::string &name) const { return m_path + '/' + name; }
    // Removes the folder with all it holds, then lets go of its lock.
    void remove();

private:
    std::string m_path;
    int m_lock = -1;
};

// The lock file inside every work folder.
inline constexpr const char *WorkFolderLockName = "lock";

// Removes every folder "<parent>/<prefix>*" of this user whose lock no
// process holds, a folder without a lock file included (made by an older
// version). A folder whose lock is held (a second copy of the program at
// work) stays, as does anything that is not a folder (a link named so is
// never followed). Returns how many were removed.
int RemoveStaleWorkFolders(const std::string &parent, const std::string &prefix);
