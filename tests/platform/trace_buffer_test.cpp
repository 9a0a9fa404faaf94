// trace_buffer_test.cpp -- trace files written from memory: what reaches the file, and when
#include "platform/trace_buffer.h"
#include "support/work_dir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

void Append(Trace_Buffer *t, const std::string &text)
{
    Append_Trace_Buffer(t, text.data(), text.size());
}

// Nothing reaches the file before a flush; a flush writes what came so far,
// and what comes after it lands behind it.
TEST(TraceBuffer, WritesOnFlushAndClose)
{
    Scoped_Work_Dir dir;
    Trace_Buffer *t = Open_Trace_Buffer("trace.txt");
    ASSERT_NE(t, nullptr);
    Append(t, "a\n");
    EXPECT_EQ(dir.read("trace.txt"), "");
    Flush_Trace_Buffer(t);
    EXPECT_EQ(dir.read("trace.txt"), "a\n");
    Append(t, "b\n");
    Flush_Trace_Buffer(t);
    Flush_Trace_Buffer(t);
    Append(t, "c\n");
    Close_Trace_Buffer(t);
    EXPECT_EQ(dir.read("trace.txt"), "a\nb\nc\n");
}

// Lines far beyond what the buffer holds, and one line longer than the
// whole buffer, all come out once and in order.
TEST(TraceBuffer, KeepsOrderPastAFullBuffer)
{
    Scoped_Work_Dir dir;
    dir.write("trace.txt", "the last run's lines\n");
    Trace_Buffer *t = Open_Trace_Buffer("trace.txt");
    ASSERT_NE(t, nullptr);
    std::string expected;
    for (int i = 0; i < 30000; i++) {
        const std::string line = "frame=" + std::to_string(i) + " sum=0123456789abcdef\n";
        Append(t, line);
        expected += line;
        if (i == 20000) {
            const std::string long_line = std::string(600 * 1024, 'x') + "\n";
            Append(t, long_line);
            expected += long_line;
        }
    }
    Close_Trace_Buffer(t);
    EXPECT_TRUE(dir.read("trace.txt") == expected);
}

// A file that cannot be made gives no trace; writing to no trace does nothing.
TEST(TraceBuffer, NoFileNoTrace)
{
    Scoped_Work_Dir dir;
    Trace_Buffer *t = Open_Trace_Buffer("no_such_folder/trace.txt");
    EXPECT_EQ(t, nullptr);
    Append(t, "a\n");
    Flush_Trace_Buffer(t);
    Close_Trace_Buffer(t);
    EXPECT_FALSE(dir.exists("no_such_folder/trace.txt"));
}

}  // namespace
