// handles.h -- opaque handles the platform hands to the game, and the release of its counted objects
#pragma once

struct Window_Rec;
using Window_Handle = Window_Rec *;   // the game window; null before it exists
using Instance_Handle = void *;       // the program instance (kept for the shape of start-up)

// Releases an object when there is one and forgets it.
template <class T>
void Release_Object(T *&object)
{
    if (object) {
        object->Release();
        object = nullptr;
    }
}
