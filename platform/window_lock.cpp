// window_lock.cpp -- the single-instance lock: a locked file in the working folder
#include "platform/window_local.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace {

// Held until the process ends; the kernel drops the lock with it.
constinit int s_lock_fd = -1;

std::string Lock_File_Name(const char *class_name)
{
    std::string name = ".";
    for (const char *p = class_name; *p; p++) {
        char c = *p;
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                     c == '-' || c == '_';
        name += plain ? c : '_';
    }
    return name + ".lock";
}

// 1 when the file we hold is the one at path.
int Holds(const std::string &path)
{
    struct stat held{}, here{};
    if (s_lock_fd < 0 || fstat(s_lock_fd, &held) != 0 || stat(path.c_str(), &here) != 0)
        return 0;
    return held.st_dev == here.st_dev && held.st_ino == here.st_ino;
}

}  // namespace

int Find_Running_Copy(const char *class_name)
{
    if (!class_name || !class_name[0])
        return 0;
    const std::string path = Lock_File_Name(class_name);
    if (Holds(path))
        return 0;
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return 0;
    int r;
    do {
        r = flock(fd, LOCK_EX | LOCK_NB);
    } while (r != 0 && errno == EINTR);
    if (r != 0) {
        int busy = errno == EWOULDBLOCK;
        close(fd);
        return busy ? 1 : 0;
    }
    if (s_lock_fd >= 0)
        close(s_lock_fd);   // a lock of another folder (tests move between folders)
    s_lock_fd = fd;
    return 0;
}

void Release_Instance_Lock()
{
    if (s_lock_fd >= 0)
        close(s_lock_fd);
    s_lock_fd = -1;
}
