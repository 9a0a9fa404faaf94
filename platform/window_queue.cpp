// window_queue.cpp -- the message queue, timers, the pump calls and the per-frame hook
#include "platform/window_local.h"

#include <atomic>
#include <cstdio>

#include "platform/clock.h"
#include "platform/env.h"

namespace {

// As many posted messages as a desktop queue holds; a full queue refuses posts.
inline constexpr int QUEUE_MAX = 4096;
inline constexpr int TIMER_MAX = 32;

// A slot is free when used is 0. A timer is known by window and id together, and due is the clock
// time in milliseconds from which it fires.
struct Timer_Rec {
    int used;
    Window_Handle window;
    uintptr_t id;
    unsigned period;
    uint64_t due;
};

// Get_Window_Lock hands out this same mutex. It is not recursive, so code that holds it must not
// call Post_Message, Set_Timer or anything else that takes it.
constinit std::mutex s_lock;
constinit Window_Message s_queue[QUEUE_MAX] = {};
constinit int s_head = 0;    // oldest message
// Message i, counted from the oldest, sits at (s_head + i) % QUEUE_MAX for i below s_count.
constinit int s_count = 0;
// Quitting is a flag, not a queue entry, so a full queue cannot refuse it; a second post only
// replaces the code.
constinit int s_quit_posted = 0;
constinit int s_quit_code = 0;
constinit Timer_Rec s_timers[TIMER_MAX] = {};
constinit uintptr_t s_next_thread_timer = 0x7000;
// Is 1 only around the blocking backend call, so posts wake the backend only when a wait may be in
// progress.
constinit std::atomic<int> s_waiting = 0;
constinit int s_frame_count = 0;
constinit std::atomic<int> s_headless_close = 0;   // a headless run closed for want of a person

// A null window accepts messages of every window, and 0, 0 accepts every number; otherwise both
// bounds are inclusive.
bool Matches(const Window_Message &m, Window_Handle window, unsigned min, unsigned max)
{
    if (window && m.window != window)
        return false;
    if (min == 0 && max == 0)
        return true;
    return m.message >= min && m.message <= max;
}

// The caller holds s_lock, and pos counts from the oldest message. With four messages and pos 1,
// messages 2 and 3 move to 1 and 2 and the count becomes 3.
void Remove_At(int pos)
{
    // Close the gap, keeping the order of the others.
    for (int i = pos; i < s_count - 1; i++)
        s_queue[(s_head + i) % QUEUE_MAX] = s_queue[(s_head + i + 1) % QUEUE_MAX];
    s_count--;
}

// The next message for the filter: posted ones first, then WM_QUIT, then a due timer.
int Take_Message(Window_Message *msg, Window_Handle window, unsigned min, unsigned max, int remove)
{
    std::lock_guard<std::mutex> lock(s_lock);
    for (int i = 0; i < s_count; i++) {
        const Window_Message &m = s_queue[(s_head + i) % QUEUE_MAX];
        if (!Matches(m, window, min, max))
            continue;
        // Copied before the removal, because m refers to the slot that Remove_At overwrites.
        if (msg)
            *msg = m;
        if (remove)
            Remove_At(i);
        return 1;
    }
    // The filter is not applied here: WM_QUIT reaches any caller for whom no posted message
    // matches.
    if (s_quit_posted) {
        if (msg)
            *msg = Window_Message{nullptr, WM_QUIT, static_cast<uintptr_t>(s_quit_code), 0, Get_Time_Ms()};
        if (remove)
            s_quit_posted = 0;
        return 1;
    }
    uint64_t now = Get_Time_Ms();
    for (Timer_Rec &t : s_timers) {
        if (!t.used || now < t.due)
            continue;
        Window_Message m{t.window, WM_TIMER, t.id, 0, now};
        if (!Matches(m, window, min, max))
            continue;
        if (msg)
            *msg = m;
        // Counted from now, not from the old due time, so missed periods are not made up: period
        // 100, due at 1000, taken at 1350 gives one message and the next at 1450. A peek without
        // removal leaves the timer due.
        if (remove)
            t.due = now + t.period;
        return 1;
    }
    return 0;
}

// Milliseconds until the next timer is due (0: one is due), -1 without timers.
int64_t Get_Next_Timer_Wait()
{
    std::lock_guard<std::mutex> lock(s_lock);
    uint64_t now = Get_Time_Ms();
    int64_t best = -1;
    for (const Timer_Rec &t : s_timers) {
        if (!t.used)
            continue;
        // Compared before subtracting, since the unsigned difference would wrap for an overdue
        // timer.
        int64_t wait = t.due > now ? static_cast<int64_t>(t.due - now) : 0;
        if (best < 0 || wait < best)
            best = wait;
    }
    return best;
}

// One wait for something new. 0 when nothing can ever arrive.
int Wait_Once()
{
    int64_t wait = Get_Next_Timer_Wait();
    if (wait >= 0 && Is_Virtual_Clock()) {
        // Virtual time only moves when someone moves it: jump to the timer.
        Backend_Pump_Events();
        if (wait > 0)
            Advance_Virtual_Clock(static_cast<uint64_t>(wait));
        return 1;
    }
    s_waiting.store(1, std::memory_order_release);
    int result = Backend_Wait_Events(wait < 0 ? -1 : static_cast<int>(wait));
    s_waiting.store(0, std::memory_order_release);
    // With a timer running, a wait that timed out still counts as success, because the timer will
    // supply a message.
    return result || wait >= 0;
}

}  // namespace

std::mutex &Get_Window_Lock()
{
    return s_lock;
}

int Peek_Message(Window_Message *msg, Window_Handle window, unsigned min, unsigned max, unsigned flags)
{
    Backend_Pump_Events();
    return Take_Message(msg, window, min, max, (flags & PM_REMOVE) ? 1 : 0);
}

int Get_Message(Window_Message *msg, Window_Handle window, unsigned min, unsigned max)
{
    Window_Message m{};
    Backend_Pump_Events();
    // Loops because what ended the wait may not pass the caller's filter.
    while (!Take_Message(&m, window, min, max, 1)) {
        if (!Wait_Once())
            return -1;   // no desktop, no timer: waiting would never end
    }
    if (msg)
        *msg = m;
    return m.message == WM_QUIT ? 0 : 1;
}

int Translate_Message(const Window_Message *)
{
    return 0;
}

intptr_t Dispatch_Message(const Window_Message *msg)
{
    if (!msg || !msg->window)
        return 0;
    Window_Proc proc = Get_Window_Proc(msg->window);
    return proc ? proc(msg->window, msg->message, msg->wparam, msg->lparam) : 0;
}

int Wait_Message()
{
    Backend_Pump_Events();
    // Looks without removing, so the message stays for the next Peek_Message or Get_Message.
    if (Take_Message(nullptr, nullptr, 0, 0, 0))
        return 1;
    return Wait_Once();
}

int Post_Message(Window_Handle window, unsigned msg, uintptr_t wparam, intptr_t lparam)
{
    {
        std::lock_guard<std::mutex> lock(s_lock);
        // Checked under the same lock as the insertion, so the window cannot be marked dead in
        // between. A null window is accepted.
        if (window && !Is_Window_Alive_Locked(window))
            return 0;
        if (s_count >= QUEUE_MAX)
            return 0;
        s_queue[(s_head + s_count) % QUEUE_MAX] = Window_Message{window, msg, wparam, lparam, Get_Time_Ms()};
        s_count++;
    }
    // The lock is released by now, so a woken pump can take it at once.
    if (s_waiting.load(std::memory_order_acquire))
        Backend_Wake();
    return 1;
}

void Post_Quit_Message(int exit_code)
{
    {
        std::lock_guard<std::mutex> lock(s_lock);
        s_quit_posted = 1;
        s_quit_code = exit_code;
    }
    if (s_waiting.load(std::memory_order_acquire))
        Backend_Wake();
}

// Calls the procedure directly on the caller's thread, past the queue and any messages waiting
// there.
intptr_t Send_Message(Window_Handle window, unsigned msg, uintptr_t wparam, intptr_t lparam)
{
    Window_Proc proc = Get_Window_Proc(window);
    return proc ? proc(window, msg, wparam, lparam) : 0;
}

intptr_t Def_Window_Proc(Window_Handle window, unsigned msg, uintptr_t, intptr_t)
{
    if (msg == WM_CLOSE)
        Destroy_Window(window);
    return 0;
}

uintptr_t Set_Timer(Window_Handle window, uintptr_t id, unsigned period_ms, void *)
{
    std::lock_guard<std::mutex> lock(s_lock);
    if (window && !Is_Window_Alive_Locked(window))
        return 0;
    // The caller's id is ignored without a window, so each such call makes a new timer, while a
    // window's repeated id restarts the existing one.
    if (!window)
        id = s_next_thread_timer++;
    if (period_ms < TIMER_MIN_PERIOD_MS)
        period_ms = TIMER_MIN_PERIOD_MS;
    Timer_Rec *slot = nullptr;
    // The search goes on past a free slot, because a later one may hold this very timer: with slot
    // 0 free and the timer in slot 3, slot 3 is reused and no duplicate arises.
    for (Timer_Rec &t : s_timers) {
        if (t.used && t.window == window && t.id == id) {
            slot = &t;
            break;
        }
        if (!t.used && !slot)
            slot = &t;
    }
    if (!slot)
        return 0;
    *slot = Timer_Rec{1, window, id, period_ms, Get_Time_Ms() + period_ms};
    // 0 means failure, so a window timer with id 0 reports 1; its record keeps id 0, which is what
    // Kill_Timer compares.
    return id ? id : 1;
}

int Kill_Timer(Window_Handle window, uintptr_t id)
{
    std::lock_guard<std::mutex> lock(s_lock);
    for (Timer_Rec &t : s_timers) {
        if (t.used && t.window == window && t.id == id) {
            t = Timer_Rec{};
            return 1;
        }
    }
    return 0;
}

void Drop_Window_Messages(Window_Handle window)
{
    std::lock_guard<std::mutex> lock(s_lock);
    // i stays put after a removal, since the next message has moved into that position.
    for (int i = 0; i < s_count;) {
        if (s_queue[(s_head + i) % QUEUE_MAX].window == window)
            Remove_At(i);
        else
            i++;
    }
    for (Timer_Rec &t : s_timers)
        if (t.used && t.window == window)
            t = Timer_Rec{};
}

void Reset_Message_Queue()
{
    std::lock_guard<std::mutex> lock(s_lock);
    s_head = 0;
    s_count = 0;
    s_quit_posted = 0;
    s_quit_code = 0;
    for (Timer_Rec &t : s_timers)
        t = Timer_Rec{};
    s_frame_count = 0;
    s_headless_close = 0;
}

// ---------------------------------------------------------------------------

void Begin_Platform_Frame()
{
    s_frame_count++;
    Advance_Input_Script();
    int frames = Get_Platform_Env().frames;
    // Equality posts the close once: with frames at 3, only the third call does. A count of 0 sets
    // no limit.
    if (frames > 0 && s_frame_count == frames) {
        Window_Rec *main = Get_Main_Window_Rec();
        if (main)
            Post_Message(main, WM_CLOSE, 0, 0);
    }
}

int Get_Platform_Frame_Count()
{
    return s_frame_count;
}

void Expect_Window_Close(Window_Handle window)
{
    if (!Get_Platform_Env().headless)
        return;
    // exchange returns the old value, so the notice is printed once, while every call posts
    // WM_CLOSE.
    if (!s_headless_close.exchange(1)) {
        std::fprintf(stderr, "headless run: the program waits for a person to close its window; it is closed, "
                             "and the run fails\n");
        std::fflush(stderr);
    }
    Post_Message(window, WM_CLOSE, 0, 0);
}

int Get_Headless_Close()
{
    return s_headless_close;
}
