// work_dir.h -- a fresh working folder for one test; the game reads and writes relative paths
#pragma once

#include <string>

class Scoped_Work_Dir {
public:
    Scoped_Work_Dir();    // makes a new empty folder and changes into it
    ~Scoped_Work_Dir();   // changes back and removes the folder
    Scoped_Work_Dir(const Scoped_Work_Dir &) = delete;
    Scoped_Work_Dir &operator=(const Scoped_Work_Dir &) = delete;

    const std::string &path() const { return path_; }
    // Writes a file (creating its folders) below the working folder.
    void write(const std::string &name, const std::string &content) const;
    // The whole content of a file below the working folder ("" when missing).
    std::string read(const std::string &name) const;
    bool exists(const std::string &name) const;

private:
    std::string path_;
    std::string previous_;
};
