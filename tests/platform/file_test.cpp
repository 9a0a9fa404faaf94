// file_test.cpp -- game paths, text-mode reads, the stream registry and whole-file writes
#include "platform/file.h"

#include "support/work_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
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

TEST(WriteFileReplace, WaitsForASaveUnderWayAndOutlivesItsKilledWriter)
{
    // A process holds the file's save lock and is killed before it lets go:
    // a save meanwhile waits instead of giving up, then goes ahead once the
    // kernel has dropped the dead process's lock, and clears its lock file.
    Scoped_Work_Dir dir;
    dir.write("o.dat", "old");
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        const int fd = open("o.dat.lock", O_RDONLY | O_CREAT, 0600);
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

    const pid_t saver = fork();
    ASSERT_GE(saver, 0);
    if (saver == 0)
        _exit(Write_File_Replace("o.dat", "new", 3) == 1 ? 0 : 1);
    // Well past any wait with a few tries and a give-up: a save waits as
    // long as the one under way takes.
    int status = 0;
    for (int waited_ms = 0; waited_ms < 2500; waited_ms += 250) {
        poll(nullptr, 0, 250);
        ASSERT_EQ(waitpid(saver, &status, WNOHANG), 0) << "the save stopped waiting after " << waited_ms << " ms";
    }
    EXPECT_EQ(dir.read("o.dat"), "old");

    kill(holder, SIGKILL);
    ASSERT_EQ(waitpid(holder, &status, 0), holder);
    ASSERT_EQ(waitpid(saver, &status, 0), saver);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(dir.read("o.dat"), "new");
    EXPECT_FALSE(dir.exists("o.dat.lock"));
    EXPECT_FALSE(dir.exists("o.dat.tmp"));
}

// A lock file that a save run by someone else left behind.
struct Left_Lock_Case {
    const char *name;
    bool needs_root;                      // the lock is another user's
    void (*leave)(const std::string &);   // leaves the lock in that folder
};

// The uid the player's save runs as when the lock is root's.
constexpr uid_t PLAYER_UID = 65534;

// A save by root, under a umask that keeps others out, killed while it
// holds the lock (retried until the kill lands inside one).
void Leave_Lock_Of_Killed_Root_Save(const std::string &folder)
{
    const std::string big(1 << 20, 'r');
    const std::string lock = folder + "/o.dat.lock";
    for (int attempt = 0; attempt < 50 && !std::filesystem::exists(lock); attempt++) {
        const pid_t saver = fork();
        ASSERT_GE(saver, 0);
        if (saver == 0) {
            umask(077);
            const std::string path = folder + "/o.dat";
            for (;;)
                Write_File_Replace(path.c_str(), big.data(), big.size());
        }
        while (!std::filesystem::exists(lock))
            sched_yield();
        kill(saver, SIGKILL);
        int status = 0;
        waitpid(saver, &status, 0);
    }
    ASSERT_TRUE(std::filesystem::exists(lock));
}

void Leave_Unreadable_Root_Lock(const std::string &folder)
{
    const int fd = open((folder + "/o.dat.lock").c_str(), O_RDONLY | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(fd, 0);
    close(fd);
}

void Leave_Link_As_Lock(const std::string &folder)
{
    ASSERT_EQ(symlink("../elsewhere.txt", (folder + "/o.dat.lock").c_str()), 0);
}

const Left_Lock_Case LEFT_LOCK_CASES[] = {
    {"KilledSaveOfAnotherUser", true, Leave_Lock_Of_Killed_Root_Save},
    {"UnreadableLockOfAnotherUser", true, Leave_Unreadable_Root_Lock},
    {"LinkAtTheLockName", false, Leave_Link_As_Lock},
};

class LeftLock : public testing::TestWithParam<Left_Lock_Case> {};

TEST_P(LeftLock, SaveClearsItAndLands)
{
    const Left_Lock_Case &c = GetParam();
    const bool as_root = geteuid() == 0;
    if (c.needs_root && !as_root)
        GTEST_SKIP() << "a lock of another user needs the tests to run as root";
    // The player's folder "saves" holds the file; a link's target lies
    // outside it and must stay untouched.
    Scoped_Work_Dir dir;
    dir.write("elsewhere.txt", "not the lock");
    dir.write("saves/o.dat", "old");
    const std::string folder = dir.path() + "/saves";
    c.leave(folder);
    if (HasFatalFailure())
        return;
    if (as_root) {
        ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
        ASSERT_EQ(chown(folder.c_str(), PLAYER_UID, PLAYER_UID), 0);
        ASSERT_EQ(chown((folder + "/o.dat").c_str(), PLAYER_UID, PLAYER_UID), 0);
    }

    // The player's save, in a child so that root can become the player.
    const pid_t player = fork();
    ASSERT_GE(player, 0);
    if (player == 0) {
        if (as_root && (setgid(PLAYER_UID) != 0 || setuid(PLAYER_UID) != 0))
            _exit(2);
        _exit(Write_File_Replace("saves/o.dat", "new", 3) == 1 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(player, &status, 0), player);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the save was refused";
    EXPECT_EQ(dir.read("saves/o.dat"), "new");
    std::vector<std::string> names;
    for (auto &e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"o.dat"});
    EXPECT_EQ(dir.read("elsewhere.txt"), "not the lock");
}

INSTANTIATE_TEST_SUITE_P(Leavers, LeftLock, testing::ValuesIn(LEFT_LOCK_CASES),
                         [](const testing::TestParamInfo<Left_Lock_Case> &i) { return std::string(i.param.name); });

TEST(WriteFileReplace, RefusesWhereTheFolderKeepsTheLeftLock)
{
    // The cleared name is the folder's to give: where the folder does not let
    // the player remove another user's unreadable lock (a sticky shared
    // folder), the save is refused and the lock stays.
    if (geteuid() != 0)
        GTEST_SKIP() << "a lock of another user needs the tests to run as root";
    Scoped_Work_Dir dir;
    dir.write("saves/o.dat", "old");
    const std::string folder = dir.path() + "/saves";
    Leave_Unreadable_Root_Lock(folder);
    ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
    ASSERT_EQ(chmod(folder.c_str(), 01777), 0);
    ASSERT_EQ(chown((folder + "/o.dat").c_str(), PLAYER_UID, PLAYER_UID), 0);
    const pid_t player = fork();
    ASSERT_GE(player, 0);
    if (player == 0) {
        if (setgid(PLAYER_UID) != 0 || setuid(PLAYER_UID) != 0)
            _exit(2);
        _exit(Write_File_Replace("saves/o.dat", "new", 3));
    }
    int status = 0;
    ASSERT_EQ(waitpid(player, &status, 0), player);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the save did not refuse";
    EXPECT_EQ(dir.read("saves/o.dat"), "old");
    EXPECT_TRUE(dir.exists("saves/o.dat.lock"));
}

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
    // In memory where the system has it: every save syncs its file, and on a
    // disk 4,000 of them take half a minute without racing any harder.
    const char *tmpdir = std::getenv("TMPDIR");
    const std::string kept_tmpdir = tmpdir ? tmpdir : "";
    if (std::filesystem::is_directory("/dev/shm"))
        setenv("TMPDIR", "/dev/shm", 1);
    Scoped_Work_Dir dir;
    if (tmpdir)
        setenv("TMPDIR", kept_tmpdir.c_str(), 1);
    else
        unsetenv("TMPDIR");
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
    std::vector<std::string> names;
    for (auto &e : std::filesystem::directory_iterator(dir.path()))
        names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"race.dat"});
}

}  // namespace
