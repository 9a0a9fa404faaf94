// gfx_local.h -- shared by the files of the graphics layer only
#pragma once

#include <string>

#include "platform/gfx/gfx_backend.h"

// Names of objects in the call log: "texture#3", "texture#3/1" (level 1),
// "cube#4/2/0" (face 2, level 0), "surface#5", "backbuffer", "autodepth",
// "vb#6", "ib#7", "vs#8", "ps#9", "null".
std::string Gfx_Surface_Log_Name(const Gfx_Core_Surface *surface);
std::string Gfx_Texture_Log_Name(Gfx_Base_Texture *texture);
const char *Gfx_Transform_Log_Name(uint32_t state, char *buffer, size_t size);

// Points a binding at object, moving the device's reference from the old one.
template <class T>
void Gfx_Bind(T *&slot, T *object)
{
    if (object)
        object->AddRef();
    if (slot)
        slot->Release();
    slot = object;
}
