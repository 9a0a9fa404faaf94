// handles.h -- opaque handles the platform hands to the game
#pragma once

struct Window_Rec;
using Window_Handle = Window_Rec *;   // the game window; null before it exists
using Instance_Handle = void *;       // the program instance (kept for the shape of start-up)
