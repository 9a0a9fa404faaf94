// demo_data.cpp -- one demo data set per build, generated once and copied into the tests and benchmarks that need one
#include "support/demo_data.h"

#include "support/process.h"
#include "support/split_lines.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace {

// Several test processes run at once: one generates, the others wait on the lock.
class Folder_Lock {
public:
    // O_CREAT lets whichever process comes first make the lock file. O_CLOEXEC keeps the
    // descriptor out of the generator started under the lock: an inherited copy would hold the
    // lock for as long as that program had it open.
    explicit Folder_Lock(const std::string &path) : fd_(open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644))
    {
        if (fd_ >= 0)
            flock(fd_, LOCK_EX);
    }
    // Closing the descriptor drops the lock; the lock file itself stays for the next process.
    ~Folder_Lock()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    // Two copies would close the same descriptor twice.
    Folder_Lock(const Folder_Lock &) = delete;
    Folder_Lock &operator=(const Folder_Lock &) = delete;

private:
    int fd_;
};

// What tells one build of the generator from the next.
std::string Generator_Stamp()
{
    // The stamp is the binary's size and modification time down to the nanosecond, so a rebuilt
    // generator gets a new one. It is empty when the binary cannot be found.
    struct stat st{};
    if (stat(MAKE_DEMO_DATA_BINARY, &st) != 0)
        return {};
    std::ostringstream s;
    s << st.st_size << ' ' << st.st_mtim.tv_sec << ' ' << st.st_mtim.tv_nsec;
    return s.str();
}

// A file that cannot be opened reads as empty text, which is how a missing stamp shows up.
std::string Read_Text(const std::string &path)
{
    std::ifstream in(path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The shared set, generated when missing or older than the generator.
int Ensure_Demo_Data(const std::string &dir)
{
    const std::string stamp_path = dir + "/.generator-stamp";
    const std::string stamp = Generator_Stamp();
    // Must come before the comparison: an empty stamp would equal the empty text of a missing
    // stamp file, and a set that was never made would pass as ready.
    if (stamp.empty())
        return 0;
    if (Read_Text(stamp_path) == stamp)
        return 1;
    std::error_code ec;
    // The old set goes entirely, so files that the new generator no longer writes do not linger.
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir, ec);
    if (ec || Run_Program({MAKE_DEMO_DATA_BINARY, dir}) != 0)
        return 0;
    // Written last, so a failed or interrupted generation leaves no stamp and the next call starts
    // over.
    std::ofstream(stamp_path) << stamp;
    return 1;
}

}  // namespace

int Copy_Demo_Data(const std::string &dest)
{
    const std::string dir = TEST_DATA_DIR;
    // The lock file lies beside the folder, since regeneration deletes the folder's content. It is
    // held until the return, so no other process can replace the set during the copy.
    Folder_Lock lock(dir + ".lock");
    if (!Ensure_Demo_Data(dir))
        return 0;
    std::error_code ec;
    for (const auto &entry : std::filesystem::directory_iterator(dir, ec)) {
        if (entry.path().filename() == ".generator-stamp")
            continue;
        std::filesystem::copy(entry.path(), std::filesystem::path(dest) / entry.path().filename(),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing,
                              ec);
        if (ec)
            return 0;
    }
    // Also catches a folder that could not be listed, for which the loop body never runs.
    return ec ? 0 : 1;
}

std::string With_Custom_Entries(const std::string &custom, std::initializer_list<std::pair<int, int>> entries)
{
    std::vector<std::string> lines = Split_Lines(custom);
    for (const auto &[entry, value] : entries) {
        if (entry < 0 || static_cast<size_t>(entry) >= lines.size())
            return "";
        std::string &line = lines[static_cast<size_t>(entry)];
        // The last colon is the separator, so a label may contain colons itself. With {1, 5}, the
        // lines "A:0" and "B:3" become "A:0" and "B:5".
        const size_t colon = line.rfind(':');
        if (colon == std::string::npos)
            return "";
        line = line.substr(0, colon + 1) + std::to_string(value);
    }
    std::string text;
    for (const std::string &l : lines)
        text += l + "\n";
    return text;
}
