// trace_buffer.cpp -- trace files written from memory in bulk, kept whole when the process exits or is ended by a signal
#include "platform/trace_buffer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace {

constexpr size_t TRACE_BUFFER_BYTES = 256 * 1024;
constexpr int TRACE_SIGNALS[] = {SIGINT, SIGTERM};
constexpr size_t TRACE_SIGNAL_COUNT = std::size(TRACE_SIGNALS);

}  // namespace

/*
Trace_Buffer

The bytes not yet in the file are bytes[0, used), and they belong at
file_pos in the file: every write puts them there with pwrite, so the same
bytes written twice (by a signal's handler, then by the flush it
interrupted) leave the file as written once. writer holds the thread that
is writing the buffer out or moving it on, so that a handler running on
another thread waits rather than write bytes that are being replaced.
*/
struct Trace_Buffer {
    std::atomic<int> open;     // 1 while fd is the trace's file
    int fd;
    std::atomic<int> writer;   // thread id, 0 when none
    std::atomic<uint64_t> file_pos;
    std::atomic<size_t> used;
    char bytes[TRACE_BUFFER_BYTES];
};

namespace {

constinit Trace_Buffer s_traces[TRACE_BUFFER_MAX] = {};
constinit int s_open_count = 0;
constinit int s_exit_hooked = 0;
constinit struct sigaction s_earlier[TRACE_SIGNAL_COUNT] = {};

int Current_Thread()
{
    return static_cast<int>(syscall(SYS_gettid));
}

// All n bytes at offset, unless the file refuses them.
void Write_At(int fd, const char *p, size_t n, uint64_t offset)
{
    while (n > 0) {
        const ssize_t done = pwrite(fd, p, n, static_cast<off_t>(offset));
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            return;
        p += done;
        n -= static_cast<size_t>(done);
        offset += static_cast<uint64_t>(done);
    }
}

// Takes the buffer for this thread. 0 when this thread has it already: a
// handler that interrupted its own thread's flush, which writes the same
// bytes to the same place.
int Claim(Trace_Buffer &t, int self)
{
    int expected = 0;
    while (!t.writer.compare_exchange_weak(expected, self, std::memory_order_acquire)) {
        if (expected == self)
            return 0;
        expected = 0;
    }
    return 1;
}

void Release(Trace_Buffer &t, int claimed)
{
    if (claimed)
        t.writer.store(0, std::memory_order_release);
}

// What is buffered, to its place in the file; the buffer claimed.
void Write_Out(Trace_Buffer &t)
{
    const size_t used = t.used.load(std::memory_order_acquire);
    if (t.open.load(std::memory_order_acquire) && used > 0)
        Write_At(t.fd, t.bytes, used, t.file_pos.load(std::memory_order_acquire));
}

// Writes the buffer out and empties it. used drops to 0 before file_pos
// moves on, so a handler that comes in between writes nothing.
void Drain(Trace_Buffer &t)
{
    const int claimed = Claim(t, Current_Thread());
    Write_Out(t);
    const size_t used = t.used.load(std::memory_order_acquire);
    t.used.store(0, std::memory_order_release);
    t.file_pos.store(t.file_pos.load(std::memory_order_acquire) + used, std::memory_order_release);
    Release(t, claimed);
}

// The signal goes on to what handled it before: a handler is called, an
// ignored signal stays ignored, and the default comes back and is raised
// again, so the process still ends by the signal once this handler returns.
void Pass_On(int sig, siginfo_t *info, void *context)
{
    for (size_t i = 0; i < TRACE_SIGNAL_COUNT; i++) {
        if (TRACE_SIGNALS[i] != sig)
            continue;
        const struct sigaction &earlier = s_earlier[i];
        if (earlier.sa_flags & SA_SIGINFO) {
            if (earlier.sa_sigaction)
                earlier.sa_sigaction(sig, info, context);
        } else if (earlier.sa_handler == SIG_DFL) {
            sigaction(sig, &earlier, nullptr);
            raise(sig);
        } else if (earlier.sa_handler != SIG_IGN) {
            earlier.sa_handler(sig);
        }
        return;
    }
}

// Only async-signal-safe calls: atomics, pwrite, the thread id, sigaction, raise.
void On_Trace_Signal(int sig, siginfo_t *info, void *context)
{
    const int saved_errno = errno;
    const int self = Current_Thread();
    for (Trace_Buffer &t : s_traces) {
        if (!t.open.load(std::memory_order_acquire))
            continue;
        const int claimed = Claim(t, self);
        Write_Out(t);
        Release(t, claimed);
    }
    Pass_On(sig, info, context);
    errno = saved_errno;
}

void Install_Signal_Handlers()
{
    struct sigaction action = {};
    action.sa_sigaction = On_Trace_Signal;
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (int sig : TRACE_SIGNALS)
        sigaddset(&action.sa_mask, sig);
    for (size_t i = 0; i < TRACE_SIGNAL_COUNT; i++)
        sigaction(TRACE_SIGNALS[i], &action, &s_earlier[i]);
}

// Only where the handler is still ours: one installed later stays.
void Restore_Signal_Handlers()
{
    for (size_t i = 0; i < TRACE_SIGNAL_COUNT; i++) {
        struct sigaction current = {};
        sigaction(TRACE_SIGNALS[i], nullptr, &current);
        if ((current.sa_flags & SA_SIGINFO) && current.sa_sigaction == On_Trace_Signal)
            sigaction(TRACE_SIGNALS[i], &s_earlier[i], nullptr);
    }
}

void Close_All_Trace_Buffers()
{
    for (Trace_Buffer &t : s_traces)
        Close_Trace_Buffer(&t);
}

}  // namespace

Trace_Buffer *Open_Trace_Buffer(const char *path)
{
    Trace_Buffer *t = nullptr;
    for (Trace_Buffer &slot : s_traces)
        if (!t && !slot.open.load(std::memory_order_acquire))
            t = &slot;
    if (!t || !path)
        return nullptr;
    const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return nullptr;
    t->fd = fd;
    t->used.store(0);
    t->file_pos.store(0);
    t->writer.store(0);
    if (s_open_count++ == 0)
        Install_Signal_Handlers();
    if (!s_exit_hooked) {
        s_exit_hooked = 1;
        std::atexit(Close_All_Trace_Buffers);
    }
    t->open.store(1, std::memory_order_release);
    return t;
}

void Append_Trace_Buffer(Trace_Buffer *trace, const char *text, size_t n)
{
    if (!trace || !trace->open.load(std::memory_order_relaxed))
        return;
    Trace_Buffer &t = *trace;
    size_t used = t.used.load(std::memory_order_relaxed);
    if (used + n > TRACE_BUFFER_BYTES) {
        Drain(t);
        used = 0;
    }
    if (n > TRACE_BUFFER_BYTES) {
        // Too long to buffer: straight to the file, after what came before.
        const int claimed = Claim(t, Current_Thread());
        Write_At(t.fd, text, n, t.file_pos.load());
        t.file_pos.store(t.file_pos.load() + n, std::memory_order_release);
        Release(t, claimed);
        return;
    }
    std::memcpy(t.bytes + used, text, n);
    t.used.store(used + n, std::memory_order_release);
}

void Flush_Trace_Buffer(Trace_Buffer *trace)
{
    if (trace && trace->open.load(std::memory_order_relaxed))
        Drain(*trace);
}

void Close_Trace_Buffer(Trace_Buffer *trace)
{
    if (!trace || !trace->open.load(std::memory_order_acquire))
        return;
    Drain(*trace);
    const int claimed = Claim(*trace, Current_Thread());
    trace->open.store(0, std::memory_order_release);
    Release(*trace, claimed);
    close(trace->fd);
    if (--s_open_count == 0)
        Restore_Signal_Handlers();
}
