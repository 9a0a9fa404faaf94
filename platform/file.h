// file.h -- game paths, Windows text-mode reads and the registry of the game's own streams
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// Turns a game path ("Gra\\Hit.png") into a path of this system: backslashes
// become slashes, doubled separators collapse, and a component that does not
// exist as written is looked up case-insensitively in its folder. A path
// that exists nowhere comes back with only the separators mended.
std::string Map_Path(std::string_view game_path);

// fopen of a game path. Modes as the C library's; a read without 'b' is a
// Windows text-mode read: CR LF becomes LF and a 0x1A byte ends the data.
// Every stream opened here is registered until Close_File closes it.
FILE *Open_File(const char *game_path, const char *mode);
int Close_File(FILE *f);                 // 0 on success, EOF on failure or null

// Closes every registered stream still open and returns how many it closed.
int Close_All_Files();

// A temporary stream, removed by Remove_Temp_Files (and at close).
FILE *Open_Temp_File();
int Remove_Temp_Files();                 // returns how many it removed

int File_Exists(const char *game_path);  // 1 when a regular file is there
int Remove_File(const char *game_path);  // 1 when removed

// Reads a whole file in binary. 0 when it cannot be opened or read, or when
// it holds more than max_size bytes (the data is then not cut).
int Read_Whole_File(const char *game_path, std::vector<uint8_t> &out, size_t max_size);

// Writes data as the whole new content of a file: first to a temporary
// beside it ("<file>.tmp.XXXXXX"), then renamed over the old file, so a
// crash never leaves half a file. The file keeps its mode (and owner, where
// that can be kept); a link is followed and its target replaced. A file or
// folder whose owner has no write permission is left as it is, also for
// root: 0, nothing written. Saves of one file take turns: a save waits while
// another one, in any process, is under way ("<file>.saving" beside the file
// marks it and goes when that save is done), for at most 30 s; SIGINT or
// SIGTERM ends the wait. 1 on success.
int Write_File_Replace(const char *game_path, const void *data, size_t size);

// Test seams. The longest wait for another save (ms; 0: the usual 30 s),
// and a call made while a save holds its file's lock (nullptr: none).
void Set_Save_Wait_Limit(int ms);
void Set_Save_Hold_Hook(void (*hook)());
