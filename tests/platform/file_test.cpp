// file_test.cpp -- game paths, text-mode reads, the stream registry and whole-file writes
#include "platform/file.h"

#include "support/work_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sched.h>
#include <sys/mman.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

namespace {

std::string Read_All(FILE *f)
{
    std::string s;
    int c;
    while ((c = std::fgetc(f)) != EOF)
        s.push_back(static_cast<char>(c));
    return s;
}

struct Path_Case {
    const char *name;
    const char *game_path;
    const char *expected;
};

// The folder holds "Gra/Hit.png" and "Sozai/Se/a.wav".
const Path_Case PATH_CASES[] = {
    {"Backslashes", "Gra\\Hit.png", "Gra/Hit.png"},
    {"DoubledBackslash", "Sozai\\Se\\\\a.wav", "Sozai/Se/a.wav"},
    {"DoubledSlash", "Gra//Hit.png", "Gra/Hit.png"},
    {"CaseFolded", "gra\\HIT.PNG", "Gra/Hit.png"},
    {"CaseFoldedFolderOnly", "SOZAI\\se\\a.wav", "Sozai/Se/a.wav"},
    {"MissingKeepsSeparatorsMended", "Gra\\\\None.png", "Gra/None.png"},
    {"MissingFolderKept", "Nope\\x.dat", "Nope/x.dat"},
};

class MapPath : public testing::TestWithParam<Path_Case> {};

TEST_P(MapPath, MapsGamePath)
{
    Scoped_Work_Dir dir;
    dir.write("Gra/Hit.png", "x");
    dir.write("Sozai/Se/a.wav", "y");
    EXPECT_EQ(Map_Path(GetParam().game_path), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Paths, MapPath, testing::ValuesIn(PATH_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

struct Text_Case {
    const char *name;
    std::string raw;
    std::string text;     // what a text-mode read yields
};

const Text_Case TEXT_CASES[] = {
    {"CrLfBecomesLf", "a\r\nb\r\n", "a\nb\n"},
    {"LoneCrKept", "a\rb", "a\rb"},
    {"CtrlZEndsData", std::string("ab\x1A" "cd", 5), "ab"},
    {"CrBeforeCtrlZ", std::string("a\r\x1A\n", 4), "a\r"},
    {"Empty", "", ""},
};

class TextModeRead : public testing::TestWithParam<Text_Case> {};

TEST_P(TextModeRead, TranslatesLikeWindows)
{
    Scoped_Work_Dir dir;
    dir.write("t.txt", GetParam().raw);
    FILE *f = Open_File("t.txt", "r");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(Read_All(f), GetParam().text);
    EXPECT_EQ(Close_File(f), 0);

    FILE *b = Open_File("t.txt", "rb");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(Read_All(b), GetParam().raw);
    Close_File(b);
}

INSTANTIATE_TEST_SUITE_P(Bytes, TextModeRead, testing::ValuesIn(TEXT_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

TEST(OpenFile, TextReadSupportsScanfAndSeek)
{
    Scoped_Work_Dir dir;
    dir.write("n.txt", "label\r\n42\r\n");
    FILE *f = Open_File("n.txt", "r");
    ASSERT_NE(f, nullptr);
    char word[16] = {};
    int n = 0;
    ASSERT_EQ(std::fscanf(f, "%15s %d", word, &n), 2);
    EXPECT_STREQ(word, "label");
    EXPECT_EQ(n, 42);
    std::rewind(f);
    EXPECT_EQ(std::fgetc(f), 'l');
    Close_File(f);
}

TEST(OpenFile, TextReadTranslatesAsItReads)
{
    // The stream reads its file as the reader asks, not whole at the open:
    // bytes added after the first read still arrive, so a reader that stops
    // at its own size limit never holds the rest of a huge file.
    Scoped_Work_Dir dir;
    dir.write("grow.txt", "ab\r");
    FILE *f = Open_File("grow.txt", "r");
    ASSERT_NE(f, nullptr);
    std::setvbuf(f, nullptr, _IONBF, 0);
    EXPECT_EQ(std::fgetc(f), 'a');
    FILE *more = std::fopen("grow.txt", "ab");
    ASSERT_NE(more, nullptr);
    std::fputs("\ncd\x1A" "ef", more);
    std::fclose(more);
    EXPECT_EQ(Read_All(f), "b\ncd");

    // Positions count translated bytes, forwards and back.
    ASSERT_EQ(std::fseek(f, 3, SEEK_SET), 0);
    EXPECT_EQ(std::fgetc(f), 'c');
    ASSERT_EQ(std::fseek(f, 0, SEEK_END), 0);
    EXPECT_EQ(std::ftell(f), 5);
    ASSERT_EQ(std::fseek(f, 1, SEEK_SET), 0);
    EXPECT_EQ(Read_All(f), "b\ncd");
    EXPECT_NE(std::fseek(f, 9, SEEK_SET), 0);
    Close_File(f);
}

TEST(OpenFile, MissingFileGivesNull)
{
    Scoped_Work_Dir dir;
    EXPECT_EQ(Open_File("none.txt", "r"), nullptr);
    EXPECT_EQ(Open_File(nullptr, "r"), nullptr);
    EXPECT_EQ(Close_File(nullptr), EOF);
}

TEST(CloseAllFiles, ClosesOnlyStreamsStillOpen)
{
    Scoped_Work_Dir dir;
    Close_All_Files();
    dir.write("a.txt", "a");
    FILE *a = Open_File("a.txt", "r");
    FILE *b = Open_File("b.txt", "w");
    FILE *c = Open_File("a.txt", "rb");
    ASSERT_TRUE(a && b && c);
    Close_File(c);
    EXPECT_EQ(Close_All_Files(), 2);
    EXPECT_EQ(Close_All_Files(), 0);
}

TEST(RemoveTempFiles, RemovesWhatOpenTempFileMade)
{
    Scoped_Work_Dir dir;
    Remove_Temp_Files();
    FILE *t = Open_Temp_File();
    ASSERT_NE(t, nullptr);
    std::fputs("x", t);
    Close_File(t);
    EXPECT_EQ(Remove_Temp_Files(), 1);
    EXPECT_EQ(Remove_Temp_Files(), 0);
}

TEST(ReadWholeFile, RefusesOversizedFileInsteadOfCutting)
{
    Scoped_Work_Dir dir;
    dir.write("d.bin", std::string(100, 'z'));
    std::vector<uint8_t> data;
    EXPECT_EQ(Read_Whole_File("d.bin", data, 100), 1);
    EXPECT_EQ(data.size(), 100u);
    EXPECT_EQ(Read_Whole_File("d.bin", data, 99), 0);
    EXPECT_TRUE(data.empty());
    EXPECT_EQ(Read_Whole_File("missing.bin", data, 100), 0);
}

TEST(WriteFileReplace, ReplacesWholeAndLeavesNoTemporary)
{
    Scoped_Work_Dir dir;
    dir.write("o.dat", "old content that is longer");
    ASSERT_EQ(Write_File_Replace("o.dat", "new", 3), 1);
    EXPECT_EQ(dir.read("o.dat"), "new");
    int files = 0;
    for (auto &e : std::filesystem::directory_iterator(dir.path())) {
        (void)e;
        files++;
    }
    EXPECT_EQ(files, 1);
    EXPECT_EQ(Write_File_Replace("no_such_folder/o.dat", "x", 1), 0);
}

// A forked child, killed and reaped however the test ends.
struct Child {
    pid_t pid = -1;
    Child() = default;
    Child(const Child &) = delete;
    Child &operator=(const Child &) = delete;
    ~Child()
    {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
};

// Waits up to ms for the child's end: its wait status, or -1 while it still runs.
int Wait_For_End(Child &c, int ms)
{
    if (c.pid <= 0)
        return -1;
    for (int waited = 0;; waited += 10) {
        int status = 0;
        if (waitpid(c.pid, &status, WNOHANG) == c.pid) {
            c.pid = -1;
            return status;
        }
        if (waited >= ms)
            return -1;
        poll(nullptr, 0, 10);
    }
}

// Well past any real save, also on a loaded machine: reached only by a save that hangs.
constexpr int HANG_MS = 20000;

// The uid a second user's save runs as, when the tests run as root.
constexpr uid_t PLAYER_UID = 65534;

// In a forked child: becomes the player, with no group of root's left.
int Become_Player()
{
    return setgroups(0, nullptr) == 0 && setgid(PLAYER_UID) == 0 && setuid(PLAYER_UID) == 0;
}

// A process that holds the lock on "name" (making the file) until killed.
void Hold_Lock(Child &holder, const char *name)
{
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    holder.pid = fork();
    ASSERT_GE(holder.pid, 0);
    if (holder.pid == 0) {
        const int fd = open(name, O_RDONLY | O_CREAT, 0600);
        const char held = fd >= 0 && flock(fd, LOCK_EX) == 0 ? 'y' : 'n';
        if (write(ready[1], &held, 1) != 1)
            _exit(1);
        for (;;)
            pause();
    }
    char held = 0;
    const ssize_t n = read(ready[0], &held, 1);
    close(ready[0]);
    close(ready[1]);
    ASSERT_EQ(n, 1);
    ASSERT_EQ(held, 'y');
}

std::vector<std::string> Names_In(const std::string &folder)
{
    std::vector<std::string> names;
    for (auto &e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// "o.dat" holding "old", with its save lock held by a child process until
// the test kills it or ends.
class HeldSaveLock : public testing::Test {
protected:
    void SetUp() override
    {
        dir.write("o.dat", "old");
        Hold_Lock(holder, "o.dat.saving");
    }

    Scoped_Work_Dir dir;
    Child holder;
};

TEST_F(HeldSaveLock, WaitsForASaveUnderWayAndOutlivesItsKilledWriter)
{
    // A process holds the file's save lock and is killed before it lets go:
    // a save meanwhile waits instead of giving up, then goes ahead once the
    // kernel has dropped the dead process's lock, and clears its lock file.

    Child saver;
    saver.pid = fork();
    ASSERT_GE(saver.pid, 0);
    if (saver.pid == 0)
        _exit(Write_File_Replace("o.dat", "new", 3) == 1 ? 0 : 1);
    // Well past any wait with a few tries: a save waits as long as the one
    // under way takes, up to its limit of 30 s.
    EXPECT_EQ(Wait_For_End(saver, 2500), -1) << "the save stopped waiting";
    EXPECT_EQ(dir.read("o.dat"), "old");

    kill(holder.pid, SIGKILL);
    ASSERT_EQ(waitpid(holder.pid, nullptr, 0), holder.pid);
    holder.pid = -1;
    const int status = Wait_For_End(saver, HANG_MS);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_EQ(dir.read("o.dat"), "new");
    EXPECT_EQ(Names_In(dir.path()), std::vector<std::string>{"o.dat"});
}

TEST_F(HeldSaveLock, RefusesWithAMessageWhenTheWaitReachesItsLimit)
{
    // The lock is never broken: the save gives up, says why on stderr, and
    // the holder's lock stays where it is.
    int err[2];
    ASSERT_EQ(pipe(err), 0);
    Child saver;
    saver.pid = fork();
    ASSERT_GE(saver.pid, 0);
    if (saver.pid == 0) {
        dup2(err[1], 2);
        Set_Save_Wait_Limit(200);
        _exit(Write_File_Replace("o.dat", "new", 3));
    }
    close(err[1]);
    const int status = Wait_For_End(saver, HANG_MS);
    fcntl(err[0], F_SETFL, O_NONBLOCK);   // a saver that hangs still holds its end
    char text[512] = {};
    const ssize_t n = read(err[0], text, sizeof text - 1);
    close(err[0]);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the save was not refused: " << status;
    EXPECT_GT(n, 0);
    EXPECT_NE(std::string(text).find("o.dat\" refused"), std::string::npos) << text;
    EXPECT_EQ(dir.read("o.dat"), "old");
    EXPECT_TRUE(dir.exists("o.dat.saving"));
}

// What the process did with a signal before the save began to wait.
enum Earlier_Disposition { EARLIER_DEFAULT, EARLIER_HANDLER, EARLIER_IGNORED };

struct Stop_Case {
    const char *name;
    int sig;
    Earlier_Disposition earlier;
};

const Stop_Case STOP_CASES[] = {
    {"TermByDefaultEndsTheProcess", SIGTERM, EARLIER_DEFAULT},
    {"TermGoesToTheEarlierHandler", SIGTERM, EARLIER_HANDLER},
    {"IntGoesToTheEarlierHandler", SIGINT, EARLIER_HANDLER},
    {"IgnoredIntLeavesTheWaitAlone", SIGINT, EARLIER_IGNORED},
};

volatile sig_atomic_t s_signals_seen = 0;

void Count_Signal(int)
{
    s_signals_seen = s_signals_seen + 1;
}

void PrintTo(const Stop_Case &c, std::ostream *os)
{
    *os << c.name;
}

class SaveWaitSignal : public HeldSaveLock, public testing::WithParamInterface<Stop_Case> {};

TEST_P(SaveWaitSignal, EndsTheWaitAsTheEarlierDispositionSays)
{
    // The signal is sent until the saver ends, so one sent before the wait
    // began (which the earlier disposition takes as usual) does not matter.
    const Stop_Case &c = GetParam();
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    Child saver;
    saver.pid = fork();
    ASSERT_GE(saver.pid, 0);
    if (saver.pid == 0) {
        if (c.earlier == EARLIER_HANDLER)
            signal(c.sig, Count_Signal);   // restarting calls, as SDL's and the trace's handlers
        else if (c.earlier == EARLIER_IGNORED)
            signal(c.sig, SIG_IGN);
        if (write(ready[1], "y", 1) != 1)
            _exit(30);
        const int saved = Write_File_Replace("o.dat", "new", 3);
        _exit(saved ? 10 : s_signals_seen > 0 ? 0 : 20);
    }
    char set = 0;
    const ssize_t n = read(ready[0], &set, 1);
    close(ready[0]);
    close(ready[1]);
    ASSERT_EQ(n, 1);
    int status = -1;
    for (int sent = 0; sent < HANG_MS / 50 && status == -1; sent++) {
        kill(saver.pid, c.sig);
        status = Wait_For_End(saver, 50);
        if (c.earlier == EARLIER_IGNORED && sent == 10 && holder.pid > 0) {
            EXPECT_EQ(status, -1) << "an ignored signal ended the wait";
            kill(holder.pid, SIGKILL);
            waitpid(holder.pid, nullptr, 0);
            holder.pid = -1;
        }
    }
    switch (c.earlier) {
    case EARLIER_DEFAULT:
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.sig) << "status " << status;
        break;
    case EARLIER_HANDLER:
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        break;
    case EARLIER_IGNORED:
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 10) << "status " << status;
        break;
    }
    EXPECT_EQ(dir.read("o.dat"), c.earlier == EARLIER_IGNORED ? "new" : "old");
}

INSTANTIATE_TEST_SUITE_P(Signals, SaveWaitSignal, testing::ValuesIn(STOP_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

void Replace_Lock_Name()
{
    ASSERT_EQ(rename("o.dat.saving", "o.dat.was-mine"), 0);
    std::FILE *f = std::fopen("o.dat.saving", "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("another's", f);
    std::fclose(f);
}

TEST(WriteFileReplace, LetsGoWithoutRemovingALockNameThatIsNotItsOwn)
{
    // Whatever took the lock's name while the save held it is not the save's
    // to remove.
    Scoped_Work_Dir dir;
    dir.write("o.dat", "old");
    Set_Save_Hold_Hook(Replace_Lock_Name);
    const int saved = Write_File_Replace("o.dat", "new", 3);
    Set_Save_Hold_Hook(nullptr);
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(dir.read("o.dat"), "new");
    EXPECT_EQ(dir.read("o.dat.saving"), "another's");
}

// How a save finds its lock while it holds it: for the file's owner and
// others, and whether another user may open it.
int s_lock_mode = -1;
int s_opened_by_other = -1;

void Look_At_Lock()
{
    struct stat st{};
    s_lock_mode = stat("o.dat.saving", &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
    const pid_t other = fork();
    if (other == 0)
        _exit(Become_Player() ? open("o.dat.saving", O_RDONLY) >= 0 : 2);
    int status = 0;
    s_opened_by_other = other > 0 && waitpid(other, &status, 0) == other && WIFEXITED(status) ? WEXITSTATUS(status) : 3;
}

// A save of "o.dat" in folder, by a child under umask mask, that looks at
// its lock while it holds it (Look_At_Lock). exited is 0 when the child
// hung or crashed.
struct Looked_Save {
    int exited = 0;
    int saved = 0;
    int lock_mode = -1;
    int opened_by_other = -1;
};

Looked_Save Save_Looking_At_Lock(const char *folder, mode_t mask)
{
    int out[2];
    if (pipe(out) != 0)
        return {};
    Child saver;
    saver.pid = fork();
    if (saver.pid == 0) {
        umask(mask);
        if (chdir(folder) != 0)
            _exit(3);
        Set_Save_Hold_Hook(Look_At_Lock);
        const int seen[3] = {Write_File_Replace("o.dat", "new", 3), s_lock_mode, s_opened_by_other};
        _exit(write(out[1], seen, sizeof seen) == static_cast<ssize_t>(sizeof seen) ? 0 : 1);
    }
    close(out[1]);
    Looked_Save looked;
    int seen[3];
    const int status = saver.pid > 0 ? Wait_For_End(saver, HANG_MS) : -1;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && read(out[0], seen, sizeof seen) == sizeof seen)
        looked = {1, seen[0], seen[1], seen[2]};
    close(out[0]);
    return looked;
}

TEST(WriteFileReplace, AUserWhoCannotWriteTheFolderCannotHoldItUp)
{
    // Root's folder, root's save under the usual umask; the player may read
    // but not write the folder. The player cannot open the lock (to hold it),
    // and holding what an earlier build left (a lock any user could open)
    // holds the save up no more.
    if (geteuid() != 0)
        GTEST_SKIP() << "a second user needs the tests to run as root";
    Scoped_Work_Dir dir;
    ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
    dir.write("o.dat", "old");
    dir.write("o.dat.lock", "");
    ASSERT_EQ(chmod("o.dat.lock", 0644), 0);
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    Child other;
    other.pid = fork();
    ASSERT_GE(other.pid, 0);
    if (other.pid == 0) {
        const int fd = Become_Player() ? open("o.dat.lock", O_RDONLY) : -1;
        const char held = fd >= 0 && flock(fd, LOCK_EX) == 0 ? 'y' : 'n';
        if (write(ready[1], &held, 1) != 1)
            _exit(1);
        for (;;)
            pause();
    }
    char held = 0;
    ASSERT_EQ(read(ready[0], &held, 1), 1);
    close(ready[0]);
    close(ready[1]);
    ASSERT_EQ(held, 'y');

    const Looked_Save looked = Save_Looking_At_Lock(".", 022);
    ASSERT_EQ(looked.exited, 1) << "the save hung";
    EXPECT_EQ(looked.saved, 1) << "the save was refused";
    EXPECT_EQ(looked.opened_by_other, 0) << "the player could open the lock";
    EXPECT_EQ(dir.read("o.dat"), "new");
}

TEST(WriteFileReplace, GivesTheLockItsModeBeforeItAppears)
{
    // Under root's usual umask a lock would be root's alone; the player's
    // group may write this folder, so the lock is theirs to read from the
    // first moment it is there. Others may not write it and get nothing.
    if (geteuid() != 0)
        GTEST_SKIP() << "a second user needs the tests to run as root";
    Scoped_Work_Dir dir;
    ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
    dir.write("saves/o.dat", "old");
    ASSERT_EQ(chown("saves", 0, PLAYER_UID), 0);
    ASSERT_EQ(chmod("saves", 0775), 0);
    const Looked_Save looked = Save_Looking_At_Lock("saves", 077);
    ASSERT_EQ(looked.exited, 1) << "the save hung";
    EXPECT_EQ(looked.saved, 1);
    EXPECT_EQ(looked.lock_mode, 0640);
    EXPECT_EQ(looked.opened_by_other, 1) << "the player could not open the lock";
}

// What saves, this build's killed ones or earlier builds', leave in a folder.
struct Leftover_Case {
    const char *name;
    bool needs_root;                      // the leftovers are another user's
    mode_t folder_mode;                   // the player's folder "saves", as the player's save finds it
    bool folder_is_roots;                 // else the player's own
    void (*leave)(const std::string &);   // leaves them in that folder
    bool saved;                           // whether the player's save lands
    std::vector<std::string> names;       // what the folder holds afterwards
};

// A save by root, under a umask that keeps others out, killed while it
// holds the lock.
void Leave_Lock_Of_Killed_Root_Save(const std::string &folder)
{
    const pid_t saver = fork();
    ASSERT_GE(saver, 0);
    if (saver == 0) {
        umask(077);
        Set_Save_Hold_Hook([] { raise(SIGKILL); });
        const std::string path = folder + "/o.dat";
        Write_File_Replace(path.c_str(), "root", 4);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(saver, &status, 0), saver);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    ASSERT_TRUE(std::filesystem::exists(folder + "/o.dat.saving"));
}

void Make_File(const std::string &path, mode_t mode)
{
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, mode);
    ASSERT_GE(fd, 0) << path;
    close(fd);
}

// Root's, as earlier builds made them under root's umask.
void Leave_Root_Lock_Of_Earlier_Build(const std::string &folder)
{
    Make_File(folder + "/o.dat.lock", 0600);
    Make_File(folder + "/o.dat.tmp", 0600);
}

void Leave_Symlink_As_Lock(const std::string &folder)
{
    ASSERT_EQ(symlink("../elsewhere.txt", (folder + "/o.dat.saving").c_str()), 0);
}

void Leave_Hard_Link_As_Lock(const std::string &folder)
{
    ASSERT_EQ(link((folder + "/../elsewhere.txt").c_str(), (folder + "/o.dat.saving").c_str()), 0);
}

void Leave_Names_Of_Killed_Saves(const std::string &folder)
{
    for (const char *name : {"o.dat.lock", "o.dat.tmp", "o.dat.tmp4242", "o.dat.tmp.Ab3xYz", "o.dat.saving.Qq9kLm"})
        Make_File(folder + "/" + name, 0600);
    Make_File(folder + "/o.dat.tmpnotes", 0600);   // the player's, not a save's
}

const Leftover_Case LEFTOVER_CASES[] = {
    {"KilledRootSaveInThePlayersFolder", true, 0755, false, Leave_Lock_Of_Killed_Root_Save, true, {"o.dat"}},
    // Root's lock name stays: the sticky bit keeps it from the player.
    {"KilledRootSaveInASharedStickyFolder", true, 01777, true, Leave_Lock_Of_Killed_Root_Save, true,
     {"o.dat", "o.dat.saving"}},
    {"RootLockOfAnEarlierBuild", true, 0755, false, Leave_Root_Lock_Of_Earlier_Build, true, {"o.dat"}},
    {"RootLockOfAnEarlierBuildInAStickyFolder", true, 01777, true, Leave_Root_Lock_Of_Earlier_Build, true,
     {"o.dat", "o.dat.lock", "o.dat.tmp"}},
    // Nothing a save makes: it is not the save's to remove, so the save is refused.
    {"SymlinkAtTheLockName", false, 0755, false, Leave_Symlink_As_Lock, false, {"o.dat", "o.dat.saving"}},
    {"HardLinkAtTheLockName", false, 0755, false, Leave_Hard_Link_As_Lock, true, {"o.dat"}},
    {"NamesOfKilledSaves", false, 0755, false, Leave_Names_Of_Killed_Saves, true, {"o.dat", "o.dat.tmpnotes"}},
};

void PrintTo(const Leftover_Case &c, std::ostream *os)
{
    *os << c.name;
}

class Leftovers : public testing::TestWithParam<Leftover_Case> {};

TEST_P(Leftovers, PlayersSaveGetsPastThem)
{
    const Leftover_Case &c = GetParam();
    const bool as_root = geteuid() == 0;
    if ((c.needs_root || c.folder_is_roots) && !as_root)
        GTEST_SKIP() << "a second user needs the tests to run as root";
    // The player's folder "saves" holds the file; a link's target lies
    // outside it and must stay as it was.
    Scoped_Work_Dir dir;
    dir.write("elsewhere.txt", "not the lock");
    ASSERT_EQ(chmod("elsewhere.txt", 0600), 0);
    dir.write("saves/o.dat", "old");
    const std::string folder = dir.path() + "/saves";
    if (as_root) {
        ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
        const uid_t owner = c.folder_is_roots ? 0 : PLAYER_UID;
        ASSERT_EQ(chown(folder.c_str(), owner, owner), 0);
        ASSERT_EQ(chown((folder + "/o.dat").c_str(), PLAYER_UID, PLAYER_UID), 0);
        ASSERT_EQ(chown((dir.path() + "/elsewhere.txt").c_str(), PLAYER_UID, PLAYER_UID), 0);
    }
    ASSERT_EQ(chmod(folder.c_str(), c.folder_mode), 0);
    c.leave(folder);
    if (HasFatalFailure())
        return;

    // The player's save, in a child so that root can become the player.
    Child player;
    player.pid = fork();
    ASSERT_GE(player.pid, 0);
    if (player.pid == 0) {
        if (as_root && !Become_Player())
            _exit(2);
        Set_Save_Wait_Limit(300);
        _exit(Write_File_Replace("saves/o.dat", "new", 3) == 1 ? 0 : 1);
    }
    const int status = Wait_For_End(player, HANG_MS);
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), c.saved ? 0 : 1);
    EXPECT_EQ(dir.read("saves/o.dat"), c.saved ? "new" : "old");
    EXPECT_EQ(Names_In(folder), c.names);
    EXPECT_EQ(dir.read("elsewhere.txt"), "not the lock");
    struct stat st{};
    ASSERT_EQ(stat("elsewhere.txt", &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

INSTANTIATE_TEST_SUITE_P(Leavers, Leftovers, testing::ValuesIn(LEFTOVER_CASES),
                         [](const auto &i) { return std::string(i.param.name); });

// Work folders in memory where the system has it, while this lives: every
// save syncs its file, and on a disk thousands of them take half a minute
// without racing any harder.
struct Memory_Tmpdir {
    std::string kept;
    bool had;
    Memory_Tmpdir()
    {
        const char *tmpdir = std::getenv("TMPDIR");
        had = tmpdir != nullptr;
        kept = had ? tmpdir : "";
        if (std::filesystem::is_directory("/dev/shm"))
            setenv("TMPDIR", "/dev/shm", 1);
    }
    ~Memory_Tmpdir()
    {
        if (had)
            setenv("TMPDIR", kept.c_str(), 1);
        else
            unsetenv("TMPDIR");
    }
};

// What writer w writes on its save n: a line naming both, repeated to a
// length that changes from save to save, so a read that mixes two saves or
// stops short of one never matches what its first line names.
std::string Race_Content(int writer, int save)
{
    char line[32];
    std::snprintf(line, sizeof line, "writer %d save %05d\n", writer, save);
    std::string s;
    const size_t size = 20 + static_cast<size_t>(save * 37 % 3000);
    while (s.size() < size)
        s += line;
    return s;
}

int Is_Whole_Race_Content(const std::vector<uint8_t> &data)
{
    const std::string s(data.begin(), data.end());
    int writer = 0;
    int save = 0;
    return std::sscanf(s.c_str(), "writer %d save %d", &writer, &save) == 2 && s == Race_Content(writer, save);
}

TEST(WriteFileReplace, RacingSavesOfOneFileAllLandWhole)
{
    // Four processes save the same file back to back while this one reads it:
    // no save may be refused for the other's being under way, no read may
    // see anything but one save's whole content, and the folder ends up
    // holding the file alone.
    constexpr int WRITERS = 4;
    constexpr int SAVES = 2000;
    Memory_Tmpdir in_memory;
    Scoped_Work_Dir dir;
    dir.write("race.dat", Race_Content(0, 0));

    pid_t writers[WRITERS] = {};
    for (int w = 0; w < WRITERS; w++) {
        writers[w] = fork();
        ASSERT_GE(writers[w], 0);
        if (writers[w] == 0) {
            int refused = 0;
            for (int n = 1; n <= SAVES; n++) {
                const std::string text = Race_Content(w + 1, n);
                refused += Write_File_Replace("race.dat", text.data(), text.size()) != 1;
            }
            _exit(std::min(refused, 100));
        }
    }

    int reads = 0;
    int broken_reads = 0;
    int running = WRITERS;
    int refused = 0;
    while (running > 0) {
        std::vector<uint8_t> data;
        reads++;
        broken_reads += !Read_Whole_File("race.dat", data, 1 << 16) || !Is_Whole_Race_Content(data);
        for (pid_t &pid : writers) {
            int status = 0;
            if (pid > 0 && waitpid(pid, &status, WNOHANG) == pid) {
                pid = 0;
                running--;
                refused += WIFEXITED(status) ? WEXITSTATUS(status) : 100;
            }
        }
    }

    EXPECT_EQ(refused, 0) << "saves refused";
    EXPECT_EQ(broken_reads, 0) << "of " << reads << " reads";
    std::vector<uint8_t> last;
    ASSERT_EQ(Read_Whole_File("race.dat", last, 1 << 16), 1);
    const std::string last_text(last.begin(), last.end());
    int last_is_a_final_save = 0;
    for (int w = 1; w <= WRITERS; w++)
        last_is_a_final_save |= last_text == Race_Content(w, SAVES);
    EXPECT_TRUE(last_is_a_final_save);
    EXPECT_EQ(Names_In(dir.path()), std::vector<std::string>{"race.dat"});
}

// Saves holding the lock at once, counted across processes.
struct Holder_Count {
    std::atomic<int> holders;
    std::atomic<int> overlaps;
};

Holder_Count *s_holder_count;

void Count_Holder()
{
    if (s_holder_count->holders.fetch_add(1) > 0)
        s_holder_count->overlaps.fetch_add(1);
    // The holder stays a moment, as a real save's write does.
    for (int i = 0; i < 20; i++)
        sched_yield();
    s_holder_count->holders.fetch_sub(1);
}

TEST(WriteFileReplace, SavesOfTwoUsersNeverHoldTheLockAtOnce)
{
    // Root, under its usual umask 077, and the player save one file in the
    // player's folder, two processes each, back to back: no two saves may
    // hold the lock at once, and none may be refused.
    if (geteuid() != 0)
        GTEST_SKIP() << "a second user needs the tests to run as root";
    constexpr int RACERS = 4;
    constexpr int SAVES = 500;
    Memory_Tmpdir in_memory;
    Scoped_Work_Dir dir;
    ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
    dir.write("saves/race.dat", Race_Content(0, 0));
    ASSERT_EQ(chown("saves", PLAYER_UID, PLAYER_UID), 0);
    ASSERT_EQ(chown("saves/race.dat", PLAYER_UID, PLAYER_UID), 0);
    void *shared = mmap(nullptr, sizeof(Holder_Count), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(shared, MAP_FAILED);
    s_holder_count = new (shared) Holder_Count{};

    Child racers[RACERS];
    for (int r = 0; r < RACERS; r++) {
        racers[r].pid = fork();
        ASSERT_GE(racers[r].pid, 0);
        if (racers[r].pid == 0) {
            if (r % 2 == 0)
                umask(077);
            else if (!Become_Player())
                _exit(100);
            Set_Save_Hold_Hook(Count_Holder);
            int refused = 0;
            for (int n = 1; n <= SAVES; n++) {
                const std::string text = Race_Content(r + 1, n);
                refused += Write_File_Replace("saves/race.dat", text.data(), text.size()) != 1;
            }
            _exit(std::min(refused, 100));
        }
    }
    // Waiters look at the lock every few milliseconds, so on a loaded
    // machine the two thousand saves can take many seconds.
    int refused = 0;
    for (Child &racer : racers) {
        const int status = Wait_For_End(racer, 6 * HANG_MS);
        refused += WIFEXITED(status) ? WEXITSTATUS(status) : 100;
    }
    EXPECT_EQ(s_holder_count->overlaps.load(), 0) << "saves that held the lock at once";
    EXPECT_EQ(refused, 0) << "saves refused";
    EXPECT_EQ(Names_In(dir.path() + "/saves"), std::vector<std::string>{"race.dat"});
    munmap(shared, sizeof(Holder_Count));
}

}  // namespace
