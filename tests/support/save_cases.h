// save_cases.h -- the ways a settings file can stand when a save replaces it, and the folder as it
// must be afterwards
#pragma once

#include <map>
#include <ostream>
#include <string>

// How the saved file stands before the save.
enum Save_Setup {
    SAVE_REGULAR,
    SAVE_READ_ONLY,            // mode 0444
    SAVE_LINK,                 // a link to a file in a subfolder
    SAVE_LINK_TO_READ_ONLY,
    SAVE_DANGLING_LINK,        // a link to a file not there yet
    SAVE_LINK_LOOP,
    SAVE_READ_ONLY_FOLDER,     // the working folder at 0555
    SAVE_STALE_TEMPORARY,      // what killed saves left: temporaries of this build's name and an
                               // older one, and this build's lock file
};

struct Save_Case {
    const char *name;
    Save_Setup setup;
    bool writable;   // a save may replace the content
    bool readable;   // the file can be read before the save
};

extern const Save_Case SAVE_CASES[8];

// One entry of the folder: kind ('f' file, 'd' folder, 'l' link), mode bits,
// and the content or the link's text.
struct Save_Entry {
    char kind;
    unsigned mode;
    std::string data;
};
using Save_Folder = std::map<std::string, Save_Entry>;

// Lays the case out in the working folder (the current folder), with file
// holding old_text, and returns the folder as it must be when nothing is
// written.
Save_Folder Prepare_Save_Case(const Save_Case &c, const std::string &file, const std::string &old_text);

// The folder as it must be once the save wrote new_text.
Save_Folder Expect_Saved(const Save_Case &c, Save_Folder before, const std::string &file, const std::string &new_text);

// Everything below the working folder; links are not followed.
Save_Folder Read_Save_Folder();

// Gives the working folder its write permission back, so it can be removed.
void Finish_Save_Case();

// One line an entry, what the tests compare: the content escaped, or named
// when it is the old or the new text.
std::string Describe(const Save_Folder &folder, const std::string &old_text, const std::string &new_text);

inline void PrintTo(const Save_Case &c, std::ostream *os)
{
    *os << c.name;
}
