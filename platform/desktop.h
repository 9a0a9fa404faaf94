// desktop.h -- start and stop of the desktop platform (SDL) by the programs' entries
#pragma once

/*
Start_Desktop_Platform

Starts SDL's video (and, with a desktop, its controllers) and installs the
desktop's message box. With QUILLANE_HEADLESS=1 the video driver is SDL's
"dummy" (unless SDL_VIDEODRIVER names another) and no controller of the
machine is opened, so headless runs see only scripted pads. Sound starts its
own SDL subsystem. 0 when SDL cannot start; the reason is printed.
*/
int Start_Desktop_Platform();
void Stop_Desktop_Platform();
