// file.cpp -- game paths, Windows text-mode reads and the registry of the game's own streams
#include "platform/file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_set>

namespace {

// The loader thread opens files too.
std::mutex s_stream_lock;
std::unordered_set<FILE *> *s_streams;   // allocated on first use, never freed

std::unordered_set<FILE *> &Streams()
{
    if (!s_streams)
        s_streams = new std::unordered_set<FILE *>();
    return *s_streams;
}

void Register_Stream(FILE *f)
{
    if (!f)
        return;
    std::lock_guard<std::mutex> lock(s_stream_lock);
    Streams().insert(f);
}

int Unregister_Stream(FILE *f)
{
    std::lock_guard<std::mutex> lock(s_stream_lock);
    return Streams().erase(f) ? 1 : 0;
}

int Path_Exists(const std::string &p)
{
    struct stat st{};
    return stat(p.c_str(), &st) == 0;
}

// The name in folder dir that equals name case-insensitively, or "".
std::string Find_Folded(const std::string &dir, const std::string &name)
{
    DIR *d = opendir(dir.empty() ? "." : dir.c_str());
    if (!d)
        return {};
    std::string found;
    while (dirent *e = readdir(d)) {
        if (strcasecmp(e->d_name, name.c_str()) == 0) {
            found = e->d_name;
            break;
        }
    }
    closedir(d);
    return found;
}

// A text-mode read stream: bytes are translated as they are read, so a
// reader that stops at its own size limit never has the rest in memory.
// CR LF becomes LF and 0x1A ends the data, as a Windows text-mode read does.
struct Text_Stream {
    FILE *file;
    uint64_t pos;        // translated bytes delivered so far
    bool ended;          // 0x1A seen or end of file
    int held_cr;         // a CR waiting for the next byte to be seen
};

// The next translated byte, or -1 at the end of the data.
int Next_Text_Byte(Text_Stream *t)
{
    while (!t->ended) {
        int c;
        if (t->held_cr) {
            t->held_cr = 0;
            c = getc_unlocked(t->file);
            if (c == '\n')
                return '\n';
            if (c != EOF)
                std::ungetc(c, t->file);
            return '\r';
        }
        c = getc_unlocked(t->file);
        if (c == EOF || c == 0x1A) {
            t->ended = true;
            break;
        }
        if (c == '\r') {
            t->held_cr = 1;
            continue;
        }
        return c;
    }
    return -1;
}

ssize_t Text_Read(void *cookie, char *buf, size_t size)
{
    auto *t = static_cast<Text_Stream *>(cookie);
    size_t n = 0;
    while (n < size) {
        int c = Next_Text_Byte(t);
        if (c < 0)
            break;
        buf[n++] = static_cast<char>(c);
    }
    t->pos += n;
    return static_cast<ssize_t>(n);
}

// Positions count translated bytes, so seeking reads from the start again.
int Text_Seek(void *cookie, off64_t *offset, int whence)
{
    auto *t = static_cast<Text_Stream *>(cookie);
    off64_t target;
    if (whence == SEEK_SET) {
        target = *offset;
    } else if (whence == SEEK_CUR) {
        target = static_cast<off64_t>(t->pos) + *offset;
    } else {
        while (Next_Text_Byte(t) >= 0)
            t->pos++;
        target = static_cast<off64_t>(t->pos) + *offset;
    }
    if (target < 0)
        return -1;
    if (static_cast<uint64_t>(target) < t->pos || t->ended) {
        std::rewind(t->file);
        t->pos = 0;
        t->ended = false;
        t->held_cr = 0;
    }
    while (t->pos < static_cast<uint64_t>(target) && Next_Text_Byte(t) >= 0)
        t->pos++;
    if (t->pos != static_cast<uint64_t>(target))
        return -1;
    *offset = target;
    return 0;
}

int Text_Close(void *cookie)
{
    auto *t = static_cast<Text_Stream *>(cookie);
    int r = std::fclose(t->file);
    delete t;
    return r;
}

FILE *Open_Text_Read(const std::string &path)
{
    FILE *f = std::fopen(path.c_str(), "rb");
    if (!f)
        return nullptr;
    auto *t = new Text_Stream{f, 0, false, 0};
    cookie_io_functions_t io{Text_Read, nullptr, Text_Seek, Text_Close};
    FILE *s = fopencookie(t, "r", io);
    if (!s) {
        std::fclose(f);
        delete t;
    }
    return s;
}

std::vector<std::string> *s_temp_names;   // names of the open temporary files

constexpr int LINK_HOPS_MAX = 40;   // as the kernel allows, so a loop of links ends

std::string Folder_Of(const std::string &path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a save really replaces: a link is followed to its target (a
// relative one counts from the link's folder), so the player's link stays
// a link. 0 for a loop of links.
int Resolve_Links(std::string path, std::string &target)
{
    for (int hop = 0; hop < LINK_HOPS_MAX; hop++) {
        struct stat st{};
        if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            target = path;
            return 1;
        }
        char to[4096];
        const ssize_t n = readlink(path.c_str(), to, sizeof to);
        if (n <= 0 || static_cast<size_t>(n) >= sizeof to)
            return 0;
        std::string next(to, static_cast<size_t>(n));
        if (next[0] != '/' && path.find('/') != std::string::npos)
            next = Folder_Of(path) + "/" + next;
        path = next;
    }
    return 0;
}

// A file or folder the player has locked (its owner's write bit cleared)
// is left as it is, even by root, who could write it anyway.
int May_Rewrite(const std::string &path, const struct stat &st)
{
    return (st.st_mode & S_IWUSR) != 0 && faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

// The "<name>.tmp<digits>" files of earlier builds, which used the process id.
void Remove_Old_Temporaries(const std::string &dir, const std::string &name)
{
    DIR *d = opendir(dir.c_str());
    if (!d)
        return;
    const std::string prefix = name + ".tmp";
    while (dirent *e = readdir(d)) {
        const std::string_view n = e->d_name;
        if (n.size() <= prefix.size() || n.substr(0, prefix.size()) != prefix)
            continue;
        const std::string_view digits = n.substr(prefix.size());
        if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        const std::string path = dir + "/" + e->d_name;
        struct stat st{};
        if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
            unlink(path.c_str());
    }
    closedir(d);
}

int Is_At(int fd, const std::string &path)
{
    struct stat open_st{};
    struct stat name_st{};
    return fstat(fd, &open_st) == 0 && lstat(path.c_str(), &name_st) == 0 && open_st.st_dev == name_st.st_dev &&
           open_st.st_ino == name_st.st_ino;
}

/*
Lock_Save

Only one save of a file runs at a time, whichever process makes it: a save
holds the lock on "<file>.lock" from before it writes the temporary until
after the rename, and a second save waits for it there instead of giving
up. The holder of the lock on the file at that name owns the save and is
the only one to remove the name, which it does as it lets go; a save that
waited on a file no longer at the name takes the lock again from the
start. A killed save's lock goes with its process, so the lock file and
temporary it leaves hold nobody up: the next save takes them over and
clears both away.

The lock file carries nothing, and a lock needs only a descriptor open for
reading, so anyone may read it (LOCK_FILE_MODE, whatever the umask): a
save killed while run by another user (root, or a second user of a shared
folder) leaves a lock the player can still take. A name that cannot be
opened as a lock at all (another user's unreadable file, a link) is
cleared as a stale temporary is, once; where the folder refuses that, the
save is refused. -1 when the lock cannot be made or taken.
*/
constexpr mode_t LOCK_FILE_MODE = S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH;

int Lock_Save(const std::string &lock)
{
    int cleared = 0;
    for (;;) {
        const int fd = open(lock.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, LOCK_FILE_MODE);
        if (fd < 0) {
            if ((errno != EACCES && errno != ELOOP) || cleared || unlink(lock.c_str()) != 0)
                return -1;
            cleared = 1;
            continue;
        }
        struct stat st{};
        if (fstat(fd, &st) == 0 && st.st_uid == geteuid() && (st.st_mode & 07777) != LOCK_FILE_MODE)
            (void)fchmod(fd, LOCK_FILE_MODE);
        int r;
        while ((r = flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
        }
        if (r == 0 && Is_At(fd, lock))
            return fd;
        close(fd);
        if (r != 0)
            return -1;
    }
}

void Unlock_Save(int lock_fd, const std::string &lock)
{
    // While still held, so no waiter takes a lock on a name already gone;
    // only our own file, should another have cleared the name meanwhile.
    if (Is_At(lock_fd, lock))
        unlink(lock.c_str());
    close(lock_fd);
}

// The temporary for a save that holds the lock: anything at its name was
// left by a killed save.
int Open_Save_Temp(const std::string &tmp, mode_t mode)
{
    if (unlink(tmp.c_str()) != 0 && errno != ENOENT)
        return -1;
    return open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
}

// Root saving a player's file gives it back to the player; anyone else
// cannot, and the file stays theirs as the old one was.
void Keep_Owner(int fd, const struct stat &old)
{
    struct stat made{};
    if (fstat(fd, &made) != 0 || (made.st_uid == old.st_uid && made.st_gid == old.st_gid))
        return;
    if (fchown(fd, old.st_uid, old.st_gid) != 0)
        return;
}

int Write_All(int fd, const void *data, size_t size)
{
    const auto *p = static_cast<const uint8_t *>(data);
    while (size > 0) {
        const ssize_t n = write(fd, p, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return 0;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return 1;
}

}  // namespace

std::string Map_Path(std::string_view game_path)
{
    // Separators first: '\' -> '/', runs of separators collapse to one.
    std::string p;
    p.reserve(game_path.size());
    for (char c : game_path) {
        if (c == '\\')
            c = '/';
        if (c == '/' && !p.empty() && p.back() == '/')
            continue;
        p.push_back(c);
    }
    if (p.empty() || Path_Exists(p))
        return p;

    // Case-insensitive fallback, one component at a time.
    std::string out;
    size_t start = 0;
    if (p[0] == '/') {
        out = "/";
        start = 1;
    }
    while (start <= p.size()) {
        size_t end = p.find('/', start);
        if (end == std::string::npos)
            end = p.size();
        std::string comp = p.substr(start, end - start);
        if (!comp.empty()) {
            std::string dir = out;
            std::string candidate = dir + comp;
            if (!Path_Exists(candidate)) {
                std::string folded = Find_Folded(dir, comp);
                if (!folded.empty())
                    candidate = dir + folded;
            }
            out = candidate;
            if (end < p.size())
                out.push_back('/');
        }
        start = end + 1;
    }
    return out;
}

FILE *Open_File(const char *game_path, const char *mode)
{
    if (!game_path || !mode)
        return nullptr;
    std::string path = Map_Path(game_path);
    FILE *f;
    if (mode[0] == 'r' && !std::strchr(mode, 'b') && !std::strchr(mode, '+'))
        f = Open_Text_Read(path);
    else
        f = std::fopen(path.c_str(), mode);
    Register_Stream(f);
    return f;
}

int Close_File(FILE *f)
{
    if (!f)
        return EOF;
    Unregister_Stream(f);
    return std::fclose(f);
}

int Close_All_Files()
{
    std::vector<FILE *> open;
    {
        std::lock_guard<std::mutex> lock(s_stream_lock);
        open.assign(Streams().begin(), Streams().end());
        Streams().clear();
    }
    for (FILE *f : open)
        std::fclose(f);
    return static_cast<int>(open.size());
}

FILE *Open_Temp_File()
{
    char name[] = "quillane_tmp_XXXXXX";
    int fd = mkstemp(name);
    if (fd < 0)
        return nullptr;
    FILE *f = fdopen(fd, "w+b");
    if (!f) {
        close(fd);
        unlink(name);
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(s_stream_lock);
    if (!s_temp_names)
        s_temp_names = new std::vector<std::string>();
    s_temp_names->push_back(name);
    Streams().insert(f);
    return f;
}

int Remove_Temp_Files()
{
    std::vector<std::string> names;
    {
        std::lock_guard<std::mutex> lock(s_stream_lock);
        if (s_temp_names)
            names.swap(*s_temp_names);
    }
    int n = 0;
    for (const std::string &name : names)
        n += unlink(name.c_str()) == 0;
    return n;
}

int File_Exists(const char *game_path)
{
    struct stat st{};
    return game_path && stat(Map_Path(game_path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

int Remove_File(const char *game_path)
{
    return game_path && std::remove(Map_Path(game_path).c_str()) == 0;
}

int Read_Whole_File(const char *game_path, std::vector<uint8_t> &out, size_t max_size)
{
    out.clear();
    if (!game_path)
        return 0;
    FILE *f = std::fopen(Map_Path(game_path).c_str(), "rb");
    if (!f)
        return 0;
    uint8_t buf[65536];
    size_t n;
    int ok = 1;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        if (out.size() + n > max_size) {
            ok = 0;
            break;
        }
        out.insert(out.end(), buf, buf + n);
    }
    if (std::ferror(f))
        ok = 0;
    std::fclose(f);
    if (!ok)
        out.clear();
    return ok;
}

/*
Write_File_Replace

The new content goes to "<file>.tmp" beside the file and is renamed over it
once written whole, so a crash never leaves half a file and a reader sees
either the old content or the new. Saves of one file from several
processes take turns (Lock_Save), so none is lost to another. The names
are the same for every save of that file, so a save killed half-way
leaves files that the next save clears away; the "<file>.tmp<pid>" names
that earlier builds left are cleared away too.
*/
int Write_File_Replace(const char *game_path, const void *data, size_t size)
{
    if (!game_path)
        return 0;
    std::string target;
    if (!Resolve_Links(Map_Path(game_path), target))
        return 0;
    const std::string dir = Folder_Of(target);
    struct stat dir_st{};
    if (stat(dir.c_str(), &dir_st) != 0 || !May_Rewrite(dir, dir_st))
        return 0;
    const std::string lock = target + ".lock";
    const int lock_fd = Lock_Save(lock);
    if (lock_fd < 0)
        return 0;
    // The file as the last save left it.
    struct stat old{};
    const int exists = lstat(target.c_str(), &old) == 0;
    if (exists && (!S_ISREG(old.st_mode) || !May_Rewrite(target, old))) {
        Unlock_Save(lock_fd, lock);
        return 0;
    }

    Remove_Old_Temporaries(dir, target.substr(target.rfind('/') + 1));
    const std::string tmp = target + ".tmp";
    // A new file gets the usual mode (the umask applies); a replaced one keeps its own.
    const int fd = Open_Save_Temp(tmp, exists ? S_IRUSR | S_IWUSR : 0666);
    int ok = fd >= 0 && Write_All(fd, data, size) && fsync(fd) == 0;
    if (ok && exists) {
        Keep_Owner(fd, old);
        ok = fchmod(fd, old.st_mode & 07777) == 0;
    }
    ok = ok && rename(tmp.c_str(), target.c_str()) == 0;
    if (fd >= 0) {
        if (!ok)
            unlink(tmp.c_str());
        close(fd);
    }
    Unlock_Save(lock_fd, lock);
    return ok;
}
