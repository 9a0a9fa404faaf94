// file.cpp -- game paths, Windows text-mode reads and the registry of the game's own streams
#include "platform/file.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_set>

#include "platform/clock.h"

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

int Is_At(int fd, const std::string &path)
{
    struct stat open_st{};
    struct stat name_st{};
    return fstat(fd, &open_st) == 0 && lstat(path.c_str(), &name_st) == 0 && open_st.st_dev == name_st.st_dev &&
           open_st.st_ino == name_st.st_ino;
}

constexpr char UNIQUE_CHARS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr size_t UNIQUE_LENGTH = 6;
constexpr int UNIQUE_TRIES = 100;

// "." and six letters or digits: what Create_Unique adds to a name.
int Is_Unique_Suffix(std::string_view s)
{
    return s.size() == 1 + UNIQUE_LENGTH && s[0] == '.' &&
           s.find_first_not_of(UNIQUE_CHARS, 1) == std::string_view::npos;
}

// A new file at base plus a suffix nobody else has, made with O_EXCL, so
// two saves never share one. Its name goes to made.
int Create_Unique(const std::string &base, int flags, mode_t mode, std::string &made)
{
    static std::atomic<uint64_t> counter{0};
    for (int attempt = 0; attempt < UNIQUE_TRIES; attempt++) {
        uint64_t v = 0;
        if (getrandom(&v, sizeof v, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof v)) {
            struct timespec t{};
            clock_gettime(CLOCK_MONOTONIC, &t);
            v = (static_cast<uint64_t>(t.tv_nsec) ^ (static_cast<uint64_t>(getpid()) << 32)) +
                counter.fetch_add(1) * 0x9E3779B97F4A7C15ull;
        }
        std::string name = base + ".";
        for (size_t i = 0; i < UNIQUE_LENGTH; i++, v /= sizeof UNIQUE_CHARS - 1)
            name.push_back(UNIQUE_CHARS[v % (sizeof UNIQUE_CHARS - 1)]);
        const int fd = open(name.c_str(), flags | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0) {
            made = name;
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}

// What saves of file "name" leave when killed, or left in earlier builds:
// "<name>.lock" and "<name>.tmp" (earlier builds), "<name>.tmp<digits>"
// (older ones, by process id), and this build's temporaries and
// not yet linked locks, "<name>.tmp.XXXXXX" and "<name>.saving.XXXXXX".
int Is_Save_Leftover(std::string_view entry, const std::string &name)
{
    if (entry.size() <= name.size() || entry.substr(0, name.size()) != name)
        return 0;
    const std::string_view rest = entry.substr(name.size());
    if (rest == ".lock" || rest == ".tmp")
        return 1;
    if (rest.substr(0, 7) == ".saving")
        return Is_Unique_Suffix(rest.substr(7));
    if (rest.substr(0, 4) != ".tmp")
        return 0;
    const std::string_view after = rest.substr(4);
    return Is_Unique_Suffix(after) || after.find_first_not_of("0123456789") == std::string_view::npos;
}

// Run by the holder of the lock, so no other save is making any of them.
// Where the folder does not let this user remove another's (a sticky
// folder), they stay, holding nobody up.
void Remove_Save_Leftovers(const std::string &dir, const std::string &name)
{
    DIR *d = opendir(dir.c_str());
    if (!d)
        return;
    while (dirent *e = readdir(d)) {
        if (!Is_Save_Leftover(e->d_name, name))
            continue;
        const std::string path = dir + "/" + e->d_name;
        struct stat st{};
        if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
            unlink(path.c_str());
    }
    closedir(d);
}

constexpr int SAVE_WAIT_LIMIT_MS = 30000;   // a real save takes milliseconds
// A look at a held lock costs one call, so a waiter looks often and takes
// the lock soon after its save ends; a name that is no lock is looked at
// less often, as each look tries to make a lock too.
constexpr int SAVE_WAIT_STEP_MS = 1;
constexpr int NO_LOCK_WAIT_STEP_MS = 10;

constinit int s_save_wait_limit_ms = SAVE_WAIT_LIMIT_MS;
using Save_Hold_Hook = void (*)();
constinit Save_Hold_Hook s_save_hold_hook = nullptr;

// The signals that end a save's wait; the first that came, 0 for none.
constexpr int STOP_SIGNALS[] = {SIGINT, SIGTERM};
constexpr size_t STOP_SIGNAL_COUNT = sizeof STOP_SIGNALS / sizeof STOP_SIGNALS[0];
constinit std::atomic<int> s_stop_signal{0};

struct Stop_Signals {
    int caught;                                   // 1 while On_Stop_Signal is in place
    int replaced[STOP_SIGNAL_COUNT];
    struct sigaction earlier[STOP_SIGNAL_COUNT];
};

void On_Stop_Signal(int sig)
{
    int none = 0;
    s_stop_signal.compare_exchange_strong(none, sig);
}

// A signal that the process ignores stays ignored.
void Catch_Stop_Signals(Stop_Signals &s)
{
    s_stop_signal.store(0);
    struct sigaction action = {};
    action.sa_handler = On_Stop_Signal;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < STOP_SIGNAL_COUNT; i++) {
        struct sigaction &earlier = s.earlier[i];
        s.replaced[i] = sigaction(STOP_SIGNALS[i], nullptr, &earlier) == 0 &&
                        ((earlier.sa_flags & SA_SIGINFO) || earlier.sa_handler != SIG_IGN) &&
                        sigaction(STOP_SIGNALS[i], &action, nullptr) == 0;
    }
    s.caught = 1;
}

// The signal that came meanwhile, 0 for none.
int Restore_Stop_Signals(Stop_Signals &s)
{
    if (!s.caught)
        return 0;
    for (size_t i = 0; i < STOP_SIGNAL_COUNT; i++) {
        if (s.replaced[i])
            sigaction(STOP_SIGNALS[i], &s.earlier[i], nullptr);
    }
    s.caught = 0;
    return s_stop_signal.exchange(0);
}

/*
Give_Lock_Its_Form

Who may open a lock is who may write its folder: they are the ones who may
wait on it, and take it over once its save is killed. Root's lock goes to
the folder's owner, so a killed root save leaves a lock the player can
take; another user's goes to the folder's group where they are in it. Read
for the group only where the group may write the folder and the lock is
the group's, for others only where anyone may (a shared folder as /tmp):
a user who cannot write the folder cannot open the lock, so cannot hold
up a save by holding it.
*/
void Give_Lock_Its_Form(int fd, const struct stat &dir)
{
    // Where the folder keeps no owners or modes (FAT), these fail, and every
    // file there is alike anyway.
    if (geteuid() == 0) {
        if (fchown(fd, dir.st_uid, dir.st_gid) != 0)
            return;
    } else if (fchown(fd, static_cast<uid_t>(-1), dir.st_gid) != 0) {
        // Not in the folder's group: the lock stays in this user's.
    }
    struct stat st{};
    if (fstat(fd, &st) != 0)
        return;
    mode_t mode = S_IRUSR | S_IWUSR;
    if ((dir.st_mode & S_IWGRP) && st.st_gid == dir.st_gid)
        mode |= S_IRGRP;
    if (dir.st_mode & S_IWOTH)
        mode |= S_IROTH;
    if (fchmod(fd, mode) != 0)
        return;
}

/*
Make_Lock

A new lock is made whole under a name of its own, held, given its form, and
only then linked to the lock's name, so it never shows there with any
other owner or mode nor free for another to take. The link fails where a
lock is there already. Where the folder has no hard links (as FAT), the
lock is made at its name and given its form there; the folder's modes are
then all one anyway. 1: held, fd set; 0: a lock is there, or was (wait
for it, or try again); -1: no lock can be made here.
*/
int Make_Lock(const std::string &lock, const struct stat &dir, int &fd)
{
    std::string own;
    fd = Create_Unique(lock, O_RDONLY, S_IRUSR | S_IWUSR, own);
    if (fd < 0)
        return -1;
    int linked = 0;
    int link_errno = 0;
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
        Give_Lock_Its_Form(fd, dir);
        linked = link(own.c_str(), lock.c_str()) == 0;
        link_errno = errno;
    }
    unlink(own.c_str());
    if (linked && Is_At(fd, lock))
        return 1;
    close(fd);
    fd = -1;
    if (!linked && link_errno == EPERM) {
        fd = open(lock.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
        if (fd < 0)
            return errno == EEXIST ? 0 : -1;
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
            Give_Lock_Its_Form(fd, dir);
            return 1;
        }
        close(fd);
        fd = -1;
        return 0;
    }
    // ENOENT: the holder of the lock cleared our own name as a leftover.
    return linked || link_errno == EEXIST || link_errno == ENOENT ? 0 : -1;
}

// The lock at its name, open for waiting on; -1 when none. no_lock then
// gives why what is there is none (0: the name was free again).
int Open_Lock(const std::string &lock, int &no_lock)
{
    no_lock = 0;
    const int fd = open(lock.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT)
            no_lock = errno;
        return -1;
    }
    struct stat st{};
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
        return fd;
    close(fd);
    no_lock = EISDIR;
    return -1;
}

void Unlock_Save(int lock_fd, const std::string &lock)
{
    // While still held, so no waiter takes a lock on a name already gone;
    // only our own file, should another have cleared the name meanwhile.
    if (Is_At(lock_fd, lock))
        unlink(lock.c_str());
    close(lock_fd);
}

/*
Lock_Save

Only one save of a file runs at a time, whichever process or user makes
it: a save holds the lock on "<file>.saving" from before it writes its
temporary until after the rename. The holder of the lock on the file at
that name owns the save and is the only one to remove the name, which it
does as it lets go; a save that got the lock of a file no longer at the
name starts again. Nothing else ever removes or changes what is at the
name, so two saves can never both hold it. A killed save's lock goes with
its process, and the next save takes its file over.

A save that finds the lock held waits for it, or for a name that is no
lock it can open to go, for at most SAVE_WAIT_LIMIT_MS: a hung save
cannot stop the game from quitting. SIGINT and SIGTERM end the wait too:
the save is refused, and the signal goes to what handled it before, as if
it came just after. Saves run on the main thread. -1 when refused.
*/
int Lock_Save(const std::string &lock, const struct stat &dir, const std::string &target)
{
    Stop_Signals stop{};
    const int64_t deadline = Get_Real_Time_Ms() + s_save_wait_limit_ms;
    int fd = -1;
    int held = 0;
    int no_lock = 0;
    int failed = 0;
    for (;;) {
        int wait = 1;
        if (fd < 0) {
            const int made = Make_Lock(lock, dir, fd);
            if (made != 0) {
                held = made > 0;
                failed = !held;
                break;
            }
            fd = Open_Lock(lock, no_lock);
            wait = fd >= 0 || no_lock != 0;   // else gone meanwhile: make one at once
        }
        if (fd >= 0) {
            if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
                if (Is_At(fd, lock)) {
                    held = 1;
                    break;
                }
                close(fd);
                fd = -1;
                wait = 0;
            } else if (errno != EWOULDBLOCK) {
                failed = 1;
                break;
            }
        }
        if (!stop.caught)
            Catch_Stop_Signals(stop);
        if (s_stop_signal.load() != 0 || Get_Real_Time_Ms() >= deadline)
            break;
        if (wait)
            poll(nullptr, 0, fd >= 0 ? SAVE_WAIT_STEP_MS : NO_LOCK_WAIT_STEP_MS);
    }
    const int sig = Restore_Stop_Signals(stop);
    if (held && sig == 0)
        return fd;
    if (held)
        Unlock_Save(fd, lock);
    else if (fd >= 0)
        close(fd);
    if (sig != 0) {
        raise(sig);
    } else if (!failed) {
        const double limit_s = s_save_wait_limit_ms / 1000.0;
        if (no_lock != 0)
            std::fprintf(stderr, "save of \"%s\" refused: \"%s\" is no lock it can open (%s), and stayed %g s\n",
                         target.c_str(), lock.c_str(), std::strerror(no_lock), limit_s);
        else
            std::fprintf(stderr, "save of \"%s\" refused: another save held \"%s\" for %g s\n", target.c_str(),
                         lock.c_str(), limit_s);
    }
    return -1;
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

void Set_Save_Wait_Limit(int ms)
{
    s_save_wait_limit_ms = ms > 0 ? ms : SAVE_WAIT_LIMIT_MS;
}

void Set_Save_Hold_Hook(void (*hook)())
{
    s_save_hold_hook = hook;
}

/*
Write_File_Replace

The new content goes to a temporary beside the file ("<file>.tmp.XXXXXX",
a name of its own) and is renamed over it once written whole, so a crash
never leaves half a file and a reader sees either the old content or the
new. Saves of one file from several processes take turns (Lock_Save), so
none is lost to another. The holder of the lock clears what killed saves
left, and what earlier builds left under their names.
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
    const std::string lock = target + ".saving";
    const int lock_fd = Lock_Save(lock, dir_st, target);
    if (lock_fd < 0)
        return 0;
    if (s_save_hold_hook)
        s_save_hold_hook();
    // The file as the last save left it.
    struct stat old{};
    const int exists = lstat(target.c_str(), &old) == 0;
    if (exists && (!S_ISREG(old.st_mode) || !May_Rewrite(target, old))) {
        Unlock_Save(lock_fd, lock);
        return 0;
    }

    Remove_Save_Leftovers(dir, target.substr(target.rfind('/') + 1));
    std::string tmp;
    // A new file gets the usual mode (the umask applies); a replaced one keeps its own.
    const int fd = Create_Unique(target + ".tmp", O_WRONLY, exists ? S_IRUSR | S_IWUSR : 0666, tmp);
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
