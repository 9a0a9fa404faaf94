// read_texel.h -- one texel of a lockable surface as A8R8G8B8, for the device tests of both backends
#pragma once

#include "platform/gfx/device.h"

#include <cstdint>

// 0xDEADBEEF when the surface cannot be locked.
inline uint32_t Read_Texel(Gfx_Surface *surface, int x, int y)
{
    Gfx_Surface_Desc desc = {};
    surface->GetDesc(&desc);
    Gfx_Locked_Rect lock = {};
    if (Gfx_Failed(surface->LockRect(&lock, nullptr, GFX_LOCK_READONLY)))
        return 0xDEADBEEF;
    uint32_t argb = 0;
    Gfx_Unpack_Argb(desc.Format, static_cast<uint8_t *>(lock.pBits) + y * lock.Pitch + x * Gfx_Format_Bytes(desc.Format),
                    &argb);
    surface->UnlockRect();
    return argb;
}
