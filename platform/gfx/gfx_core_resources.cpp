// gfx_core_resources.cpp -- CPU-backed surfaces, textures, buffers and shaders of the device core
#include "platform/gfx/gfx_local.h"

#include <algorithm>
#include <cstring>

// Holds surfaces, textures, cube textures and buffers in CPU memory, and counts them in a registry
// that links them to their device. Textures own their level surfaces, and those levels pass AddRef
// and Release on to the texture. Writes raise a revision number on the surface or buffer, and on
// the owning texture as well, which lets a reader notice that a cached result is out of date. A
// whole-surface fill is only noted down and reaches the pixels when Cpu_Pixels is called. The CPU
// stretch builds on the same fill and pixel access.
uint32_t Gfx_Core_Registry::Object_Created(Gfx_Core_Kind kind, int default_pool)
{
    live[kind].fetch_add(1);
    if (default_pool)
        live_default_pool.fetch_add(1);
    return next_id.fetch_add(1);
}

void Gfx_Core_Registry::Object_Destroyed(Gfx_Core_Kind kind, int counted, int default_pool,
                                         const Gfx_Backend_Slot &slot)
{
    // Device-owned surfaces pass counted as 0 because their constructor never raised the counts;
    // lowering them here would unbalance the totals.
    if (counted) {
        live[kind].fetch_sub(1);
        if (default_pool)
            live_default_pool.fetch_sub(1);
    }
    // The mutex stays held through the backend call, and std::mutex is not recursive.
    // Backend_Object_Destroyed must therefore not destroy another registered object or call an
    // object's GetDevice on the same thread.
    std::lock_guard<std::mutex> lock(mutex);
    if (device)
        device->Backend_Object_Destroyed(kind, slot);
}

namespace {

// Shared by the GetDevice methods. On success the caller owns a reference to the device; once the
// registry has no device the output is null and the call fails.
Gfx_Result Get_Registry_Device(const Gfx_Registry_Ref &registry, Gfx_Device **device)
{
    if (!device)
        return GFX_ERR_INVALID_CALL;
    // Reading the pointer and adding the reference happen under one lock, the same one
    // Object_Destroyed takes to use the device.
    std::lock_guard<std::mutex> lock(registry->mutex);
    *device = registry->device;
    if (!*device)
        return GFX_ERR_INVALID_CALL;
    (*device)->AddRef();
    return GFX_OK;
}

uint32_t Level_Size(uint32_t size, uint32_t level)
{
    // Shifting a 32-bit value by 32 or more is undefined, hence the test. Sizes round down and
    // stop at 1: 5 gives 5, 2, 1, 1.
    const uint32_t s = level < 32 ? size >> level : 0;
    return s ? s : 1;
}

}  // namespace

// ---------------------------------------------------------------------------
// Surfaces

Gfx_Core_Surface::Gfx_Core_Surface(Gfx_Registry_Ref registry_in, Gfx_Unknown *container_in,
                                   std::atomic<uint32_t> *container_revision_in, const Gfx_Surface_Desc &desc_in,
                                   int device_owned_in, int cleared)
    : registry(std::move(registry_in)),
      container(container_in),
      container_revision(container_revision_in),
      desc(desc_in),
      pitch(static_cast<int>(desc_in.Width) * Gfx_Format_Bytes(desc_in.Format)),
      device_owned(device_owned_in)
{
    // Only a free-standing surface is counted and numbered here. A texture level gets the id of
    // its texture from the texture's constructor, and a device-owned surface is left out of the
    // counts.
    if (!container && !device_owned)
        id = registry->Object_Created(GFX_CORE_SURFACE, desc.Pool == GFX_POOL_DEFAULT);
    // Plain texture levels hold their pixels from the start; render targets
    // and depth surfaces only when something needs them on the CPU side.
    const int on_demand = (desc.Usage & (GFX_USAGE_RENDERTARGET | GFX_USAGE_DEPTHSTENCIL)) || device_owned;
    const size_t size = static_cast<size_t>(pitch) * desc.Height;
    // The pixel store stays empty here, and Cpu_Pixels sizes it on first use. Code that reads
    // pixels directly must go through Cpu_Pixels first.
    if (on_demand)
        return;
    if (cleared)
        pixels.assign(size, 0);
    else
        pixels.resize(size);
}

Gfx_Core_Surface::~Gfx_Core_Surface()
{
    // A level of a texture reports nothing, as the texture reports itself once for all its levels.
    // A device-owned surface is still reported, uncounted, so that the backend hears of its slot.
    if (!container)
        registry->Object_Destroyed(GFX_CORE_SURFACE, !device_owned, desc.Pool == GFX_POOL_DEFAULT, backend);
}

uint32_t Gfx_Core_Surface::AddRef()
{
    // A reference to a level is a reference to the whole texture, so holding one level keeps its
    // siblings alive too.
    return container ? container->AddRef() : ++refs;
}

uint32_t Gfx_Core_Surface::Release()
{
    if (container)
        return container->Release();
    // The new count is kept in a local because the object, refs included, may be gone by the
    // return.
    const uint32_t n = --refs;
    if (n == 0)
        delete this;
    return n;
}

Gfx_Result Gfx_Core_Surface::GetDevice(Gfx_Device **device)
{
    return Get_Registry_Device(registry, device);
}

Gfx_Result Gfx_Core_Surface::GetDesc(Gfx_Surface_Desc *out)
{
    if (!out)
        return GFX_ERR_INVALID_CALL;
    *out = desc;
    return GFX_OK;
}

namespace {

// Writes one colour into every texel of a rectangle already clipped to the surface.
void Write_Rect(Gfx_Core_Surface &s, const Gfx_Rect &r, uint32_t argb)
{
    const int bytes = Gfx_Format_Bytes(s.desc.Format);
    uint8_t texel[4] = {};
    if (bytes == 0 || Gfx_Format_Is_Depth(s.desc.Format) || !Gfx_Pack_Argb(s.desc.Format, argb, texel))
        return;
    for (int y = r.top; y < r.bottom; y++) {
        uint8_t *row = s.pixels.data() + static_cast<size_t>(y) * s.pitch;
        for (int x = r.left; x < r.right; x++)
            std::memcpy(row + static_cast<size_t>(x) * bytes, texel, bytes);
    }
}

}  // namespace

// The way to the pixels for reading or writing: it allocates the store if needed and carries out a
// noted fill. The pointer stays good only while the store is not resized.
uint8_t *Gfx_Core_Surface::Cpu_Pixels()
{
    const size_t size = static_cast<size_t>(pitch) * desc.Height;
    // A store created here starts as zeros, which is what a render target never filled or written
    // will show.
    if (pixels.size() != size)
        pixels.assign(size, 0);
    if (fill_pending) {
        fill_pending = 0;
        Write_Rect(*this, {0, 0, static_cast<int32_t>(desc.Width), static_cast<int32_t>(desc.Height)}, fill_color);
    }
    return pixels.data();
}

void Gfx_Core_Surface::Fill(const Gfx_Rect *rect, uint32_t argb)
{
    const int32_t width = static_cast<int32_t>(desc.Width), height = static_cast<int32_t>(desc.Height);
    Gfx_Rect r = rect ? *rect : Gfx_Rect{0, 0, width, height};
    // Clips to the surface: on a 64 by 64 surface, left -8 and right 100 become 0 and 64. A
    // rectangle wholly outside ends up with left >= right or top >= bottom and is dropped below.
    r = {std::max(0, r.left), std::max(0, r.top), std::min(width, r.right), std::min(height, r.bottom)};
    if (r.left >= r.right || r.top >= r.bottom || Gfx_Format_Is_Depth(desc.Format) || Gfx_Format_Bytes(desc.Format) == 0)
        return;
    // A fill of the whole surface replaces all earlier contents, so the colour alone is enough,
    // and a later full fill simply overwrites it without touching a pixel.
    if (r.left == 0 && r.top == 0 && r.right == width && r.bottom == height) {
        fill_pending = 1;
        fill_color = argb;
    } else {
        // An earlier noted fill must reach the pixels before the rectangle is written; carried out
        // later, it would wipe the rectangle.
        Cpu_Pixels();
        Write_Rect(*this, r, argb);
    }
    Mark_Changed();
}

// Raises the surface's own revision and, for a texture level, the texture's too, so a user of the
// texture need not look at each level.
void Gfx_Core_Surface::Mark_Changed()
{
    revision.fetch_add(1, std::memory_order_release);
    if (container_revision)
        container_revision->fetch_add(1, std::memory_order_release);
}

Gfx_Result Gfx_Core_Surface::LockRect(Gfx_Locked_Rect *out, const Gfx_Rect *rect, uint32_t flags)
{
    const int bytes = Gfx_Format_Bytes(desc.Format);
    // One lock at a time: a second LockRect fails until UnlockRect. Depth formats cannot be locked
    // at all.
    if (!out || locked || bytes == 0 || Gfx_Format_Is_Depth(desc.Format) || !Gfx_Check_Rect(rect, desc.Width, desc.Height))
        return GFX_ERR_INVALID_CALL;
    if ((desc.Usage & GFX_USAGE_RENDERTARGET) || device_owned) {
        Gfx_Core_Device *device = nullptr;
        {
            std::lock_guard<std::mutex> lock(registry->mutex);
            device = registry->device;
        }
        // Comes before Cpu_Pixels, so that whatever the backend changes in this surface is there
        // when the base pointer is taken.
        if (device)
            device->Backend_Read_Back(this);
    }
    uint8_t *base = Cpu_Pixels();
    const int left = rect ? rect->left : 0;
    const int top = rect ? rect->top : 0;
    out->Pitch = pitch;
    // Points at the rectangle's first texel, while Pitch remains that of the full surface. With
    // 4-byte texels and pitch 256, left 3 and top 2 give 2 * 256 + 3 * 4 = 524 bytes.
    out->pBits = base + static_cast<size_t>(top) * pitch + static_cast<size_t>(left) * bytes;
    locked = 1;
    lock_flags = flags;
    return GFX_OK;
}

Gfx_Result Gfx_Core_Surface::UnlockRect()
{
    if (!locked)
        return GFX_ERR_INVALID_CALL;
    locked = 0;
    // The flags come from the matching LockRect. A read-only lock leaves the revisions alone, so
    // nothing is taken as changed.
    if (!(lock_flags & GFX_LOCK_READONLY))
        Mark_Changed();
    return GFX_OK;
}

// ---------------------------------------------------------------------------
// Textures

Gfx_Core_Texture::Gfx_Core_Texture(Gfx_Registry_Ref registry_in, uint32_t width, uint32_t height, uint32_t level_count,
                                   uint32_t usage_in, Gfx_Format format, Gfx_Pool pool_in, int cleared)
    : registry(std::move(registry_in)), usage(usage_in), pool(pool_in)
{
    id = registry->Object_Created(GFX_CORE_TEXTURE, pool == GFX_POOL_DEFAULT);
    // Each level halves both sides on their own: 64 by 16 runs 32 by 8, 16 by 4, 8 by 2, 4 by 1.
    // The levels hold a plain pointer to this texture and to its revision, not a counted
    // reference, which would keep the texture alive for ever.
    for (uint32_t i = 0; i < level_count; i++) {
        const Gfx_Surface_Desc desc = {format, GFX_RTYPE_SURFACE, usage, pool, GFX_MULTISAMPLE_NONE, 0,
                                       Level_Size(width, i), Level_Size(height, i)};
        levels.push_back(std::make_unique<Gfx_Core_Surface>(registry, this, &revision, desc, 0, cleared));
        levels.back()->id = id;
        levels.back()->level = i;
    }
}

Gfx_Core_Texture::~Gfx_Core_Texture()
{
    // The levels go first, while the registry and the revision they point to still exist.
    levels.clear();
    registry->Object_Destroyed(GFX_CORE_TEXTURE, 1, pool == GFX_POOL_DEFAULT, backend);
}

Gfx_Result Gfx_Core_Texture::GetDevice(Gfx_Device **device)
{
    return Get_Registry_Device(registry, device);
}

Gfx_Result Gfx_Core_Texture::GetLevelDesc(uint32_t level, Gfx_Surface_Desc *desc)
{
    if (level >= levels.size())
        return GFX_ERR_INVALID_CALL;
    return levels[level]->GetDesc(desc);
}

// The reference added goes to the texture, through the level's AddRef; the caller releases it
// through the surface. A level out of range leaves null in the output.
Gfx_Result Gfx_Core_Texture::GetSurfaceLevel(uint32_t level, Gfx_Surface **surface)
{
    if (!surface)
        return GFX_ERR_INVALID_CALL;
    *surface = nullptr;
    if (level >= levels.size())
        return GFX_ERR_INVALID_CALL;
    *surface = levels[level].get();
    (*surface)->AddRef();
    return GFX_OK;
}

Gfx_Result Gfx_Core_Texture::LockRect(uint32_t level, Gfx_Locked_Rect *locked, const Gfx_Rect *rect, uint32_t flags)
{
    if (level >= levels.size())
        return GFX_ERR_INVALID_CALL;
    return levels[level]->LockRect(locked, rect, flags);
}

Gfx_Result Gfx_Core_Texture::UnlockRect(uint32_t level)
{
    if (level >= levels.size())
        return GFX_ERR_INVALID_CALL;
    return levels[level]->UnlockRect();
}

Gfx_Core_Cube_Texture::Gfx_Core_Cube_Texture(Gfx_Registry_Ref registry_in, uint32_t edge, uint32_t levels,
                                             uint32_t usage_in, Gfx_Format format, Gfx_Pool pool_in)
    : registry(std::move(registry_in)), level_count(levels), usage(usage_in), pool(pool_in)
{
    id = registry->Object_Created(GFX_CORE_CUBE_TEXTURE, pool == GFX_POOL_DEFAULT);
    // Stores all levels of face 0, then all of face 1, and so on; Face_Level depends on this
    // order.
    for (uint32_t face = 0; face < GFX_CUBEMAP_FACE_COUNT; face++) {
        for (uint32_t i = 0; i < levels; i++) {
            const Gfx_Surface_Desc desc = {format, GFX_RTYPE_SURFACE, usage, pool, GFX_MULTISAMPLE_NONE, 0,
                                           Level_Size(edge, i), Level_Size(edge, i)};
            surfaces.push_back(std::make_unique<Gfx_Core_Surface>(registry, this, &revision, desc, 0));
            Gfx_Core_Surface &s = *surfaces.back();
            s.id = id;
            s.level = i;
            s.face = face;
            s.in_cube = 1;
        }
    }
}

Gfx_Core_Cube_Texture::~Gfx_Core_Cube_Texture()
{
    surfaces.clear();
    registry->Object_Destroyed(GFX_CORE_CUBE_TEXTURE, 1, pool == GFX_POOL_DEFAULT, backend);
}

Gfx_Result Gfx_Core_Cube_Texture::GetDevice(Gfx_Device **device)
{
    return Get_Registry_Device(registry, device);
}

Gfx_Core_Surface *Gfx_Core_Cube_Texture::Face_Level(uint32_t face, uint32_t level)
{
    if (face >= GFX_CUBEMAP_FACE_COUNT || level >= level_count)
        return nullptr;
    // With 3 levels per face, face 2 level 1 is entry 2 * 3 + 1 = 7.
    return surfaces[face * level_count + level].get();
}

Gfx_Result Gfx_Core_Cube_Texture::GetLevelDesc(uint32_t level, Gfx_Surface_Desc *desc)
{
    // Face 0 speaks for the others, since the constructor gives every face the same sizes and
    // format.
    Gfx_Core_Surface *s = Face_Level(0, level);
    return s ? s->GetDesc(desc) : GFX_ERR_INVALID_CALL;
}

Gfx_Result Gfx_Core_Cube_Texture::GetCubeMapSurface(Gfx_Cubemap_Face face, uint32_t level, Gfx_Surface **surface)
{
    if (!surface)
        return GFX_ERR_INVALID_CALL;
    *surface = Face_Level(face, level);
    if (!*surface)
        return GFX_ERR_INVALID_CALL;
    (*surface)->AddRef();
    return GFX_OK;
}

Gfx_Result Gfx_Core_Cube_Texture::LockRect(Gfx_Cubemap_Face face, uint32_t level, Gfx_Locked_Rect *locked,
                                           const Gfx_Rect *rect, uint32_t flags)
{
    Gfx_Core_Surface *s = Face_Level(face, level);
    return s ? s->LockRect(locked, rect, flags) : GFX_ERR_INVALID_CALL;
}

Gfx_Result Gfx_Core_Cube_Texture::UnlockRect(Gfx_Cubemap_Face face, uint32_t level)
{
    Gfx_Core_Surface *s = Face_Level(face, level);
    return s ? s->UnlockRect() : GFX_ERR_INVALID_CALL;
}

// ---------------------------------------------------------------------------
// Buffers

Gfx_Result Gfx_Core_Buffer_Data::Lock(uint32_t offset, uint32_t size, void **data, uint32_t flags)
{
    if (!data)
        return GFX_ERR_INVALID_CALL;
    *data = nullptr;
    const uint64_t end = size == 0 ? bytes.size() : static_cast<uint64_t>(offset) + size;
    // The sum is 64-bit, so offset 0xFFFFFFF0 with size 0x20 cannot wrap round to 0x10. The offset
    // needs its own test because with size 0 the end is always the buffer's size.
    if (offset > bytes.size() || end > bytes.size())
        return GFX_ERR_INVALID_CALL;
    lock_count++;
    if (!(flags & GFX_LOCK_READONLY))
        lock_wrote = 1;
    *data = bytes.data() + offset;
    return GFX_OK;
}

Gfx_Result Gfx_Core_Buffer_Data::Unlock()
{
    if (lock_count == 0)
        return GFX_ERR_INVALID_CALL;
    // The revision rises once, when the last lock is undone, if any of the nested locks could
    // write. A read-only lock inside a writing one does not hide the write.
    if (--lock_count == 0 && lock_wrote) {
        lock_wrote = 0;
        revision.fetch_add(1, std::memory_order_release);
    }
    return GFX_OK;
}

template <class Interface, class Desc, Gfx_Core_Kind Kind>
Gfx_Core_Buffer<Interface, Desc, Kind>::Gfx_Core_Buffer(Gfx_Registry_Ref registry_in, const Desc &desc_in)
    : registry(std::move(registry_in)), desc(desc_in)
{
    // Contents start as zeros, so an index buffer that was never written names only vertex 0.
    data.bytes.assign(desc.Size, 0);
    id = registry->Object_Created(Kind, desc.Pool == GFX_POOL_DEFAULT);
}

template <class Interface, class Desc, Gfx_Core_Kind Kind>
Gfx_Core_Buffer<Interface, Desc, Kind>::~Gfx_Core_Buffer()
{
    registry->Object_Destroyed(Kind, 1, desc.Pool == GFX_POOL_DEFAULT, backend);
}

template <class Interface, class Desc, Gfx_Core_Kind Kind>
Gfx_Result Gfx_Core_Buffer<Interface, Desc, Kind>::GetDevice(Gfx_Device **device)
{
    return Get_Registry_Device(registry, device);
}

template <class Interface, class Desc, Gfx_Core_Kind Kind>
Gfx_Result Gfx_Core_Buffer<Interface, Desc, Kind>::Lock(uint32_t offset, uint32_t size, void **out, uint32_t flags)
{
    return data.Lock(offset, size, out, flags);
}

template <class Interface, class Desc, Gfx_Core_Kind Kind>
Gfx_Result Gfx_Core_Buffer<Interface, Desc, Kind>::Unlock()
{
    return data.Unlock();
}

template <class Interface, class Desc, Gfx_Core_Kind Kind>
Gfx_Result Gfx_Core_Buffer<Interface, Desc, Kind>::GetDesc(Desc *out)
{
    if (!out)
        return GFX_ERR_INVALID_CALL;
    *out = desc;
    return GFX_OK;
}

// The template bodies live in this source file, so other sources can link only against the kinds
// instantiated here; a new kind of buffer needs its own line.
template class Gfx_Core_Buffer<Gfx_Vertex_Buffer, Gfx_Vertex_Buffer_Desc, GFX_CORE_VERTEX_BUFFER>;
template class Gfx_Core_Buffer<Gfx_Index_Buffer, Gfx_Index_Buffer_Desc, GFX_CORE_INDEX_BUFFER>;

// ---------------------------------------------------------------------------
// Copies between CPU copies

void Stretch_Surface_On_Cpu(Gfx_Core_Surface *source, const Gfx_Rect &s, Gfx_Core_Surface *dest, const Gfx_Rect &d)
{
    const Gfx_Format src_format = source->desc.Format, dst_format = dest->desc.Format;
    uint8_t texel[4] = {};
    uint32_t argb = 0;
    // Packing into the source format and back gives the colour the pixels would have held, with
    // any precision that format loses. A fill of the whole destination then stays a noted fill
    // there too.
    if (source->fill_pending) {
        // A surface that was only cleared copies as one colour, as the source format holds it.
        Gfx_Pack_Argb(src_format, source->fill_color, texel);
        Gfx_Unpack_Argb(src_format, texel, &argb);
        dest->Fill(&d, argb);
        return;
    }
    // Both rectangles must lie inside their surfaces from here on, as nothing below clips them.
    // The destination's noted fill is carried out first, which keeps the texels outside the
    // rectangle right.
    const uint8_t *src = source->Cpu_Pixels();
    uint8_t *dst = dest->Cpu_Pixels();
    const int src_bytes = Gfx_Format_Bytes(src_format), dst_bytes = Gfx_Format_Bytes(dst_format);
    const int64_t sw = s.right - s.left, sh = s.bottom - s.top;
    const int64_t dw = d.right - d.left, dh = d.bottom - d.top;
    for (int64_t y = 0; y < dh; y++) {
        // Takes the nearest source texel, rounding down, with no blending: 2 rows stretched to 4
        // read rows 0, 0, 1, 1, and 4 shrunk to 2 read rows 0 and 2. An empty destination never
        // enters the loops, so there is no division by zero.
        const int64_t sy = s.top + y * sh / dh;
        for (int64_t x = 0; x < dw; x++) {
            const int64_t sx = s.left + x * sw / dw;
            // Every texel passes through ARGB, which lets the two surfaces differ in format.
            Gfx_Unpack_Argb(src_format, src + sy * source->pitch + sx * src_bytes, &argb);
            Gfx_Pack_Argb(dst_format, argb, dst + (d.top + y) * dest->pitch + (d.left + x) * dst_bytes);
        }
    }
    dest->Mark_Changed();
}
