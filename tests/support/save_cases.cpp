// save_cases.cpp -- the ways a settings file can stand when a save replaces it
#include "support/save_cases.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

// Builds a settings file's starting state in the current folder, records the folder as a map from
// relative path to entry, and works out the map a successful save should leave. Prepare_Save_Case
// returns the record from before the save, Expect_Saved edits a copy of it, and Read_Save_Folder
// gives the real outcome to set against either through Describe. Paths are relative, so the
// current folder must stay the same throughout; Finish_Save_Case comes last.
const Save_Case SAVE_CASES[8] = {
    {"RegularFile", SAVE_REGULAR, true, true},
    {"ReadOnlyFile", SAVE_READ_ONLY, false, true},
    {"LinkToFile", SAVE_LINK, true, true},
    {"LinkToReadOnlyFile", SAVE_LINK_TO_READ_ONLY, false, true},
    {"DanglingLink", SAVE_DANGLING_LINK, true, false},
    {"LinkLoop", SAVE_LINK_LOOP, false, false},
    {"ReadOnlyFolder", SAVE_READ_ONLY_FOLDER, false, true},
    {"StaleTemporary", SAVE_STALE_TEMPORARY, true, true},
};

namespace {

// Serves both as a path from the working folder and as the link's text; the two agree because the
// link stands in that folder.
constexpr const char *LINK_TARGET = "store/real.dat";
constexpr const char *DANGLING_TARGET = "store/made.dat";
constexpr const char *OLD_TEMPORARY_SUFFIX = ".tmp4242";   // an earlier build named it by process id

void Put(const std::string &name, const std::string &text, unsigned mode)
{
    std::ofstream(name, std::ios::binary) << text;
    // The stream is closed by now, so even mode 0444 can be given after writing, and chmod is not
    // subject to the umask.
    chmod(name.c_str(), mode);
}

std::string Slurp(const std::filesystem::path &p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Where the saved text lands.
const char *Target_Of(const Save_Case &c, const std::string &file)
{
    switch (c.setup) {
    case SAVE_LINK:
    case SAVE_LINK_TO_READ_ONLY:
        return LINK_TARGET;
    case SAVE_DANGLING_LINK:
        return DANGLING_TARGET;
    default:
        // Points into file's own text, so the result must not outlive that string.
        return file.c_str();
    }
}

}  // namespace

Save_Folder Read_Save_Folder()
{
    Save_Folder out;
    for (const auto &e : std::filesystem::recursive_directory_iterator(".")) {
        // Turns "./store/real.dat" into "store/real.dat", the form in which Target_Of names it.
        const std::string name = e.path().lexically_relative(".").string();
        struct stat st{};
        // lstat describes the link itself, so dangling and looping links can be recorded too.
        lstat(e.path().c_str(), &st);
        Save_Entry entry{'f', static_cast<unsigned>(st.st_mode & 07777), {}};
        if (S_ISLNK(st.st_mode)) {
            entry.kind = 'l';
            entry.mode = 0;
            entry.data = std::filesystem::read_symlink(e.path()).string();
        } else if (S_ISDIR(st.st_mode)) {
            entry.kind = 'd';
        } else {
            entry.data = Slurp(e.path());
        }
        out[name] = entry;
    }
    return out;
}

Save_Folder Prepare_Save_Case(const Save_Case &c, const std::string &file, const std::string &old_text)
{
    switch (c.setup) {
    case SAVE_REGULAR:
    case SAVE_READ_ONLY_FOLDER:
        Put(file, old_text, 0640);
        break;
    case SAVE_READ_ONLY:
        Put(file, old_text, 0444);
        break;
    case SAVE_LINK:
    case SAVE_LINK_TO_READ_ONLY:
        std::filesystem::create_directory("store");
        Put(LINK_TARGET, old_text, c.setup == SAVE_LINK ? 0640 : 0444);
        std::filesystem::create_symlink(LINK_TARGET, file);
        break;
    case SAVE_DANGLING_LINK:
        std::filesystem::create_directory("store");
        std::filesystem::create_symlink(DANGLING_TARGET, file);
        break;
    case SAVE_LINK_LOOP:
        // The two links name each other, so following either never reaches a file.
        std::filesystem::create_symlink("loop.dat", file);
        std::filesystem::create_symlink(file, "loop.dat");
        break;
    case SAVE_STALE_TEMPORARY:
        Put(file, old_text, 0640);
        Put(file + ".tmp", "half a file", 0444);
        Put(file + OLD_TEMPORARY_SUFFIX, "half a file", 0600);
        Put(file + ".lock", "", 0600);
        break;
    }
    Save_Folder before = Read_Save_Folder();
    // Comes last, because no file could be created in the folder afterwards. The folder itself is
    // not an entry, so the record still holds.
    if (c.setup == SAVE_READ_ONLY_FOLDER)
        chmod(".", 0555);
    return before;
}

Save_Folder Expect_Saved(const Save_Case &c, Save_Folder before, const std::string &file, const std::string &new_text)
{
    const std::string target = Target_Of(c, file);
    if (c.setup == SAVE_DANGLING_LINK) {
        // The mask can only be read by setting it, so it is put back at once. It belongs to the
        // whole process: no other thread should create files in between.
        const mode_t mask = umask(0);
        umask(mask);
        // A new file gets 0666 less the mask: with 022 that is 0644.
        before[target] = {'f', static_cast<unsigned>(0666 & ~mask), {}};
    }
    // Only the content changes; the mode and, in the link cases, the link's own entry stay as they
    // were.
    before[target].data = new_text;
    before.erase(file + ".tmp");
    before.erase(file + OLD_TEMPORARY_SUFFIX);
    before.erase(file + ".lock");
    return before;
}

void Finish_Save_Case()
{
    chmod(".", 0700);
}

std::string Describe(const Save_Folder &folder, const std::string &old_text, const std::string &new_text)
{
    std::ostringstream s;
    for (const auto &[name, e] : folder) {
        s << name << " " << e.kind << " " << std::oct << e.mode << std::dec << " ";
        // Tested first, so equal old and new texts are both shown as the old one.
        if (e.kind == 'f' && e.data == old_text) {
            s << "<old text>\n";
            continue;
        }
        if (e.kind == 'f' && e.data == new_text) {
            s << "<new text>\n";
            continue;
        }
        s << "\"";
        // Unsigned, so that byte 0xE9 prints as \xe9 and not as a negative number widened to int.
        for (unsigned char c : e.data) {
            if (c == '\n')
                s << "\\n";
            else if (c < 0x20 || c >= 0x7F)
                s << "\\x" << std::hex << static_cast<int>(c) << std::dec;
            else
                s << c;
        }
        s << "\"\n";
    }
    return s.str();
}
