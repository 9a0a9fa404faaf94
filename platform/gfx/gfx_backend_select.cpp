// gfx_backend_select.cpp -- which backend makes the Direct3D object, and small device queries
#include "platform/gfx/device.h"

#include <atomic>

#include "platform/env.h"
#include "platform/record/record_gfx.h"

namespace {

// Picks which backend builds the Direct3D object. Factories are registered by kind in an atomic
// table that is constant-initialised, so registration may run from static initialisers. Creation
// asks for the kind, GL unless headless or unregistered, then calls its factory; only the recorder
// has a built-in fallback.
constinit std::atomic<Gfx_Backend_Factory> s_backend_factory[GFX_BACKEND_COUNT] = {};

}  // namespace

void Register_Gfx_Backend(Gfx_Backend_Kind kind, Gfx_Backend_Factory factory)
{
    if (kind >= 0 && kind < GFX_BACKEND_COUNT)
        s_backend_factory[kind].store(factory);
}

Gfx_Backend_Kind Choose_Gfx_Backend()
{
    if (Get_Platform_Env().headless || !s_backend_factory[GFX_BACKEND_GL].load())
        return GFX_BACKEND_RECORD;
    return GFX_BACKEND_GL;
}

Gfx_Direct3D *Create_Direct3D(uint32_t sdk_version)
{
    if (sdk_version != GFX_SDK_VERSION)
        return nullptr;
    const Gfx_Backend_Kind kind = Choose_Gfx_Backend();
    const Gfx_Backend_Factory factory = s_backend_factory[kind].load();
    if (factory)
        return factory();
    return kind == GFX_BACKEND_RECORD ? Create_Record_Direct3D() : nullptr;
}

int Gfx_Depth_Has_Stencil(Gfx_Device *device)
{
    Gfx_Surface *depth = nullptr;
    if (!device || Gfx_Failed(device->GetDepthStencilSurface(&depth)) || !depth)
        return 0;
    Gfx_Surface_Desc desc = {};
    depth->GetDesc(&desc);
    // GetDepthStencilSurface added a reference for the caller, which has to be given back here.
    depth->Release();
    return Gfx_Format_Stencil_Bits(desc.Format) > 0;
}
