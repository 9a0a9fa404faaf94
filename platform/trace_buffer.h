// trace_buffer.h -- trace files written from memory in bulk, kept whole when the process exits or is ended by a signal
#pragma once

#include <cstddef>

struct Trace_Buffer;

/*
Open_Trace_Buffer

A trace file whose lines gather in memory and reach the file only when
Flush_Trace_Buffer asks, when the buffer is full, at Close_Trace_Buffer,
at the process's exit, and when SIGINT or SIGTERM arrives: the handler
writes what is buffered (async-signal-safe, from the buffer itself) and
then hands the signal on to whatever handled it before, so a desktop
that closes the program on Ctrl-C still does, and a default disposition
still ends the process by the signal. The file is emptied at open.
nullptr when the file cannot be made or TRACE_BUFFER_MAX are open.
*/
inline constexpr int TRACE_BUFFER_MAX = 4;
Trace_Buffer *Open_Trace_Buffer(const char *path);

// Appends n bytes; a caller that appends whole lines gets whole lines in
// the file, whenever the process ends. One thread at a time per buffer.
void Append_Trace_Buffer(Trace_Buffer *trace, const char *text, size_t n);
void Flush_Trace_Buffer(Trace_Buffer *trace);
// Flushes and closes; the signals' earlier handling comes back with the last one closed.
void Close_Trace_Buffer(Trace_Buffer *trace);
