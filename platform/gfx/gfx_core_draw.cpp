// gfx_core_draw.cpp -- the device core: vertex format, streams, indices and the draw calls
#include "platform/gfx/gfx_local.h"

#include <cstring>

namespace {

// Keeps the device's vertex format, vertex streams and index buffer, and checks draw calls against
// that state before they reach the backend. The setters refuse bad arguments before they change
// anything, so a refused call leaves the earlier state in place. Each draw fills a Gfx_Draw_Call,
// puts it through Check_Draw and its own range tests, then hands it to Count_Draw and Backend_Draw
// in that order. The draws from user memory also unbind stream 0 afterwards, and the indexed one
// the index buffer too.
uint32_t Read_Index(const uint8_t *indices, Gfx_Format format, uint32_t i)
{
    if (format == GFX_FMT_INDEX32) {
        uint32_t v;
        // Copying the bytes works at any address; index data passed in by pointer need not be
        // aligned for uint32_t.
        std::memcpy(&v, indices + static_cast<size_t>(i) * 4, 4);
        return v;
    }
    // A format other than INDEX32 is read as 16-bit, so callers must settle the format first.
    uint16_t v;
    std::memcpy(&v, indices + static_cast<size_t>(i) * 2, 2);
    return v;
}

// The largest of count indices starting at first.
uint32_t Max_Index_Of(const uint8_t *indices, Gfx_Format format, uint32_t first, uint32_t count)
{
    // An empty run also gives 0, so a result of 0 does not prove that vertex 0 is used.
    uint32_t largest = 0;
    for (uint32_t i = 0; i < count; i++) {
        const uint32_t v = Read_Index(indices, format, first + i);
        largest = v > largest ? v : largest;
    }
    return largest;
}

}  // namespace

// Scans the whole buffer once per revision and answers from the cache until a writing lock is
// undone. Draws from an unchanged buffer therefore share one scan.
uint32_t Gfx_Core_Index_Buffer::Max_Index()
{
    // Pairs with the release increment in Gfx_Core_Buffer_Data::Unlock. The revision is read
    // before the scan and that same value is stored after it: if the data changes meanwhile, the
    // cache carries the older number and the next call scans again.
    const uint32_t current = data.revision.load(std::memory_order_acquire);
    if (current == max_index_revision)
        return max_index;
    max_index = Max_Index_Of(data.bytes.data(), desc.Format, 0, Index_Count());
    max_index_revision = current;
    return max_index;
}

Gfx_Result Gfx_Core_Device::SetFVF(uint32_t fvf)
{
    // Meshes set their format again before every subset: the layout of the
    // format already set stands.
    if (fvf != state.fvf) {
        const Gfx_Vertex_Layout layout = Decode_Fvf(fvf);
        // Zero is accepted even when it decodes to no valid layout. Check_Draw tests layout.valid,
        // so draws are refused for as long as such a layout is set.
        if (fvf != 0 && !layout.valid)
            return Refuse("SetFVF");
        state.fvf = fvf;
        state.layout = layout;
    }
    if (log_on)
        Log_Call("SetFVF 0x%x", fvf);
    return GFX_OK;
}

Gfx_Result Gfx_Core_Device::GetFVF(uint32_t *fvf)
{
    if (!fvf)
        return Refuse("GetFVF");
    *fvf = state.fvf;
    return GFX_OK;
}

Gfx_Result Gfx_Core_Device::SetStreamSource(uint32_t stream, Gfx_Vertex_Buffer *buffer, uint32_t offset,
                                            uint32_t stride)
{
    // The buffer bound already is the device's: no cast for it.
    Gfx_Core_Vertex_Buffer *bound = stream < GFX_MAX_STREAMS ? state.stream[stream].buffer : nullptr;
    auto *b = buffer == bound ? bound : dynamic_cast<Gfx_Core_Vertex_Buffer *>(buffer);
    // The stream number is tested before state.stream is indexed below. An offset equal to the
    // buffer size is accepted here, though no vertex fits behind it and the draws then refuse.
    if (stream >= GFX_MAX_STREAMS || stream >= caps.MaxStreams || (buffer && !Owns(b)) ||
        stride > caps.MaxStreamStride || (b && offset > b->desc.Size))
        return Refuse("SetStreamSource");
    Gfx_Core_Stream &s = state.stream[stream];
    Gfx_Bind(s.buffer, b);
    // A null buffer zeroes offset and stride whatever was passed, so an unbound stream has one
    // form only.
    s.offset = b ? offset : 0;
    s.stride = b ? stride : 0;
    if (log_on) {
        if (b)
            Log_Call("SetStreamSource %u vb#%u %u %u", stream, b->id, offset, stride);
        else
            Log_Call("SetStreamSource %u null", stream);
    }
    return GFX_OK;
}

// Hands out the bound buffer with a reference added, which the caller must release; an unbound
// stream gives null, 0 and 0.
Gfx_Result Gfx_Core_Device::GetStreamSource(uint32_t stream, Gfx_Vertex_Buffer **buffer, uint32_t *offset,
                                            uint32_t *stride)
{
    if (!buffer || !offset || !stride || stream >= GFX_MAX_STREAMS)
        return Refuse("GetStreamSource");
    const Gfx_Core_Stream &s = state.stream[stream];
    *buffer = s.buffer;
    if (*buffer)
        (*buffer)->AddRef();
    *offset = s.offset;
    *stride = s.stride;
    return GFX_OK;
}

Gfx_Result Gfx_Core_Device::SetIndices(Gfx_Index_Buffer *buffer)
{
    // The cast gives null for an index buffer of another implementation; buffer itself is tested
    // next, so that case is not mistaken for an unbind.
    auto *b = buffer == state.indices ? state.indices : dynamic_cast<Gfx_Core_Index_Buffer *>(buffer);
    if (buffer && !Owns(b))
        return Refuse("SetIndices");
    Gfx_Bind(state.indices, b);
    if (log_on) {
        if (b)
            Log_Call("SetIndices ib#%u", b->id);
        else
            Log_Call("SetIndices null");
    }
    return GFX_OK;
}

Gfx_Result Gfx_Core_Device::GetIndices(Gfx_Index_Buffer **buffer)
{
    if (!buffer)
        return Refuse("GetIndices");
    *buffer = state.indices;
    if (*buffer)
        (*buffer)->AddRef();
    return GFX_OK;
}

// What every draw needs: a scene, a known primitive type and count, and a
// vertex format whose vertices fit in the stride they are read with.
Gfx_Result Gfx_Core_Device::Check_Draw(const Gfx_Draw_Call &call, uint32_t stride)
{
    const Gfx_Vertex_Layout &layout = state.layout;
    // The stride may exceed the layout but not fall short of it: with a 32-byte layout, 40 passes
    // and 28 fails. The bare error is returned so that each draw can refuse under its own name.
    if (!state.in_scene || call.vertex_count == 0 || call.primitive_count > caps.MaxPrimitiveCount ||
        !layout.valid || stride < static_cast<uint32_t>(layout.stride))
        return GFX_ERR_INVALID_CALL;
    return GFX_OK;
}

// Runs only for draws that passed their checks, since call.type indexes the tables directly. For
// indexed draws vertex_count is the number of indices read, so shared vertices count once per use.
void Gfx_Core_Device::Count_Draw(const Gfx_Draw_Call &call)
{
    stats.draw_calls[call.type]++;
    stats.primitives[call.type] += call.primitive_count;
    stats.vertices[call.type] += call.vertex_count;
    stats.draw_calls_total++;
    const Gfx_Core_Surface *depth = state.depth_stencil;
    // Counts draws with stencil enabled while no depth surface is bound or its format has no
    // stencil bits.
    if (state.render[GFX_RS_STENCILENABLE] && (!depth || Gfx_Format_Stencil_Bits(depth->desc.Format) == 0))
        stats.stencil_draws_without_stencil++;
}

Gfx_Result Gfx_Core_Device::DrawPrimitive(Gfx_Primitive_Type type, uint32_t start_vertex, uint32_t prim_count)
{
    Gfx_Draw_Call call = {};
    call.type = type;
    call.primitive_count = prim_count;
    call.vertex_count = Gfx_Primitive_Vertex_Count(type, prim_count);
    call.start_vertex = start_vertex;
    const Gfx_Core_Stream &s = state.stream[0];
    // The end of the last vertex must lie within the buffer. Offset 64, start 10, 6 vertices and
    // stride 32 end at 64 + 16 * 32 = 576 bytes. The cast makes the sum and product 64-bit, so
    // large arguments cannot wrap to a small value.
    if (!s.buffer || s.stride == 0 || Gfx_Failed(Check_Draw(call, s.stride)) ||
        s.offset + (static_cast<uint64_t>(start_vertex) + call.vertex_count) * s.stride > s.buffer->desc.Size)
        return Refuse("DrawPrimitive");
    Count_Draw(call);
    Backend_Draw(call);
    if (log_on)
        Log_Call("DrawPrimitive %s %u %u", Gfx_Primitive_Name(type), start_vertex, prim_count);
    return GFX_OK;
}

Gfx_Result Gfx_Core_Device::DrawIndexedPrimitive(Gfx_Primitive_Type type, int32_t base_vertex, uint32_t min_index,
                                                 uint32_t num_vertices, uint32_t start_index, uint32_t prim_count)
{
    Gfx_Draw_Call call = {};
    call.type = type;
    call.primitive_count = prim_count;
    // For an indexed draw this is the number of indices to read, while num_vertices is the size of
    // the vertex range they refer to.
    call.vertex_count = Gfx_Primitive_Vertex_Count(type, prim_count);
    call.indexed = 1;
    call.base_vertex = base_vertex;
    call.min_index = min_index;
    call.num_vertices = num_vertices;
    call.start_index = start_index;
    const Gfx_Core_Stream &s = state.stream[0];
    Gfx_Core_Index_Buffer *ib = state.indices;
    if (!s.buffer || s.stride == 0 || !ib || num_vertices == 0 || Gfx_Failed(Check_Draw(call, s.stride)) ||
        static_cast<uint64_t>(start_index) + call.vertex_count > ib->Index_Count())
        return Refuse("DrawIndexedPrimitive");
    // Every index the draw reads, moved by base_vertex, must name a vertex of
    // the buffer: the cheap test on the buffer's largest index first, the
    // indices of this draw only when that one fails.
    const int64_t capacity = (static_cast<int64_t>(s.buffer->desc.Size) - s.offset) / s.stride;
    // Signed 64-bit, because base_vertex may be negative: base -5 with min_index 3 gives -2 and is
    // refused.
    const int64_t first = static_cast<int64_t>(base_vertex) + min_index;
    if (first < 0 || first + num_vertices > capacity)
        return Refuse("DrawIndexedPrimitive");
    // With a capacity of 28 and base 10, a largest index of 17 passes at once; 18 leads to the
    // scan, because the index may belong to another subset of the buffer.
    if (base_vertex + static_cast<int64_t>(ib->Max_Index()) >= capacity) {
        const uint32_t largest = Max_Index_Of(ib->data.bytes.data(), ib->desc.Format, start_index, call.vertex_count);
        if (base_vertex + static_cast<int64_t>(largest) >= capacity || base_vertex + static_cast<int64_t>(largest) < 0)
            return Refuse("DrawIndexedPrimitive");
    }
    Count_Draw(call);
    Backend_Draw(call);
    if (log_on)
        Log_Call("DrawIndexedPrimitive %s %d %u %u %u %u", Gfx_Primitive_Name(type), base_vertex, min_index,
                 num_vertices, start_index, prim_count);
    return GFX_OK;
}

// Draws from the caller's memory, whose size is not known here: vertices must hold at least
// vertex_count * stride bytes.
Gfx_Result Gfx_Core_Device::DrawPrimitiveUP(Gfx_Primitive_Type type, uint32_t prim_count, const void *vertices,
                                            uint32_t stride)
{
    Gfx_Draw_Call call = {};
    call.type = type;
    call.primitive_count = prim_count;
    call.vertex_count = Gfx_Primitive_Vertex_Count(type, prim_count);
    call.user_pointer = 1;
    call.user_vertices = vertices;
    call.user_stride = stride;
    if (!vertices || stride == 0 || Gfx_Failed(Check_Draw(call, stride)))
        return Refuse("DrawPrimitiveUP");
    Count_Draw(call);
    Backend_Draw(call);
    // Stream 0 is left unbound after the draw, so a later DrawPrimitive is refused until
    // SetStreamSource is called again. A refused call returns earlier and keeps the binding.
    Gfx_Core_Stream &s = state.stream[0];
    Gfx_Bind<Gfx_Core_Vertex_Buffer>(s.buffer, nullptr);
    s.offset = s.stride = 0;
    if (log_on)
        Log_Call("DrawPrimitiveUP %s %u %u", Gfx_Primitive_Name(type), prim_count, stride);
    return GFX_OK;
}

Gfx_Result Gfx_Core_Device::DrawIndexedPrimitiveUP(Gfx_Primitive_Type type, uint32_t min_index,
                                                   uint32_t num_vertices, uint32_t prim_count, const void *indices,
                                                   Gfx_Format index_format, const void *vertices, uint32_t stride)
{
    Gfx_Draw_Call call = {};
    call.type = type;
    call.primitive_count = prim_count;
    call.vertex_count = Gfx_Primitive_Vertex_Count(type, prim_count);
    call.indexed = 1;
    call.user_pointer = 1;
    call.min_index = min_index;
    call.num_vertices = num_vertices;
    call.user_vertices = vertices;
    call.user_stride = stride;
    call.user_indices = indices;
    call.user_index_format = index_format;
    // These tests come before the scan below, which reads vertex_count indices through the pointer
    // and takes any format but INDEX32 as 16-bit.
    if (!vertices || !indices || stride == 0 || num_vertices == 0 ||
        (index_format != GFX_FMT_INDEX16 && index_format != GFX_FMT_INDEX32) || Gfx_Failed(Check_Draw(call, stride)))
        return Refuse("DrawIndexedPrimitiveUP");
    // The vertex array holds min_index + num_vertices vertices; no index may pass it.
    const uint32_t largest = Max_Index_Of(static_cast<const uint8_t *>(indices), index_format, 0, call.vertex_count);
    // With min_index 10 and num_vertices 20 the largest index allowed is 29; the 64-bit sum cannot
    // wrap.
    if (static_cast<uint64_t>(largest) >= static_cast<uint64_t>(min_index) + num_vertices)
        return Refuse("DrawIndexedPrimitiveUP");
    Count_Draw(call);
    Backend_Draw(call);
    Gfx_Core_Stream &s = state.stream[0];
    Gfx_Bind<Gfx_Core_Vertex_Buffer>(s.buffer, nullptr);
    s.offset = s.stride = 0;
    Gfx_Bind<Gfx_Core_Index_Buffer>(state.indices, nullptr);
    if (log_on)
        Log_Call("DrawIndexedPrimitiveUP %s %u %u %u %s %u", Gfx_Primitive_Name(type), min_index, num_vertices,
                 prim_count, Gfx_Format_Name(index_format), stride);
    return GFX_OK;
}
