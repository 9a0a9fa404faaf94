// desktop.h -- start and stop of the desktop platform (SDL) by the programs' entries
#pragma once

/*
Start_Desktop_Platform

Starts SDL's video (and, with a desktop, its controllers) and installs the
desktop's message box. With QUILLANE_HEADLESS=1 the video driver is SDL's
"dummy" (unless SDL_VIDEODRIVER names another) and no controller of the
machine is opened, so headless runs see only scripted pads. Sound starts its
own SDL subsystem. 0 when SDL cannot start; the reason is printed.

Outside headless mode a video driver that SDL fell back to on its own
("offscreen" or "dummy", not named in SDL_VIDEODRIVER) shows nothing to a
person: it counts as no display, and a message box that only a person
could answer is then a desktop failure.
*/
int Start_Desktop_Platform();
void Stop_Desktop_Platform();

/*
Report_Desktop_Failure

The desktop cannot serve the program: no display, a message box that cannot
be shown, no window, no OpenGL context. The first report is printed to
stderr as one line; the program's entry then ends with a non-zero status,
whatever path the program took out. A box that a person answered with
Cancel is no failure.
*/
void Report_Desktop_Failure(const char *format, ...) __attribute__((format(printf, 1, 2)));
int Get_Desktop_Failure();   // 1 once a failure was reported

// What the one line says when there is no display: with SDL's video
// started, scripted answers let the program run without one too.
#define NO_DISPLAY_WAYS "run on a desktop, under \"xvfb-run -a\", or with SDL_VIDEODRIVER=offscreen"
inline constexpr const char *NO_DISPLAY_ADVICE = NO_DISPLAY_WAYS;
inline constexpr const char *NO_DISPLAY_BOX_ADVICE = NO_DISPLAY_WAYS ", or answer the questions with QUILLANE_MSGBOX";
#undef NO_DISPLAY_WAYS

/*
Run_Desktop_Program

The whole entry of a desktop program: starts the platform, takes the
QUILLANE_FAST clock and the QUILLANE_INPUT script, runs program and stops the
platform. Returns the process status: 1 when the platform cannot start, a
desktop failure was reported or a headless run was closed for want of a
person (Expect_Window_Close), 2 for an input script that cannot be loaded
(its line on stderr), else what program returned.
*/
int Run_Desktop_Program(int (*program)());
