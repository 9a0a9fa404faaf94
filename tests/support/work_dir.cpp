// work_dir.cpp -- a fresh working folder for one test
#include "support/work_dir.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

// The current folder belongs to the whole process, so it is stored before the change and two of
// these objects must nest, not overlap.
Scoped_Work_Dir::Scoped_Work_Dir()
{
    previous_ = std::filesystem::current_path().string();
    std::string tmpl = (std::filesystem::temp_directory_path() / "quillane_test_XXXXXX").string();
    // mkdtemp replaces the six X characters in place, which is why it gets the string's own
    // writable buffer.
    char *made = mkdtemp(tmpl.data());
    path_ = made ? made : tmpl;
    std::filesystem::current_path(path_);
}

Scoped_Work_Dir::~Scoped_Work_Dir()
{
    // Going back comes first, so the folder being removed is no longer the current one; the
    // error_code overloads report failures without throwing from the destructor.
    std::error_code ec;
    std::filesystem::current_path(previous_, ec);
    std::filesystem::remove_all(path_, ec);
}

void Scoped_Work_Dir::write(const std::string &name, const std::string &content) const
{
    std::filesystem::path p = std::filesystem::path(path_) / name;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out << content;
}

std::string Scoped_Work_Dir::read(const std::string &name) const
{
    std::ifstream in(std::filesystem::path(path_) / name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool Scoped_Work_Dir::exists(const std::string &name) const
{
    return std::filesystem::exists(std::filesystem::path(path_) / name);
}
