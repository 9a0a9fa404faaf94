// gl_bench.h -- what the OpenGL benchmarks share: the window their devices draw for (made by main)
#pragma once

#include "platform/handles.h"

inline constexpr int GL_BENCH_WIDTH = 640;
inline constexpr int GL_BENCH_HEIGHT = 480;

extern Window_Handle g_Gl_Bench_Window;
