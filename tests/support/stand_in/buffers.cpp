// The stand-in's view of the clients' buffers: each one followed from its
// making on, and a shared-memory buffer's pixels read as a picture.
#include <wayland-server-protocol.h>

#include <cstring>
#include <utility>

#include "support/stand_in/state.h"

namespace xtest::stand_in {
namespace {

// Follows each wl_buffer a watched client makes and reads shared-memory buffers as pictures.
// watch_buffers() hooks a client's resource creation; every new buffer then gets a record with a
// destroy listener, and this callback clears the pointers to the buffer when it goes. The record
// stays in the state's list with a null buffer. That same listener is how record_of() gets from a
// buffer back to its record.
void buffer_destroyed(wl_listener* listener, void*) {
    BufferRecord* record = wl_container_of(listener, record, destroyed);
    wl_list_remove(&record->destroyed.link);
    for (Surface* s : record->state->surfaces) {
        if (s->pending_buffer == record->buffer) s->pending_buffer = nullptr;
        if (s->held == record->buffer) s->held = nullptr;
    }
    record->buffer = nullptr;
}

void resource_made(wl_listener* listener, void* data) {
    auto* resource = static_cast<wl_resource*>(data);
    // The listener hears of all the client's new resources, surfaces and the like included; only
    // buffers get a record.
    if (std::strcmp(wl_resource_get_class(resource), wl_buffer_interface.name) != 0) return;
    Watch* watch = wl_container_of(listener, watch, listener);
    State* st = watch->state;
    auto record = std::make_unique<BufferRecord>();
    record->state = st;
    record->buffer = resource;
    record->destroyed.notify = buffer_destroyed;
    wl_resource_add_destroy_listener(resource, &record->destroyed);
    // The list owns the record through a pointer, so its address holds when the list grows;
    // libwayland keeps the address of the listener inside it.
    st->buffers.push_back(std::move(record));
}

// Reads a shm buffer's rows; `each` gets the row's pixels and its index.
template <typename Each>
bool rows_of(wl_resource* buffer, int& width, int& height, Each each) {
    // Null for a buffer that is not shared memory, whose pixels cannot be read this way.
    wl_shm_buffer* shm = wl_shm_buffer_get(buffer);
    if (shm == nullptr) return false;
    width = wl_shm_buffer_get_width(shm);
    height = wl_shm_buffer_get_height(shm);
    const std::int32_t stride = wl_shm_buffer_get_stride(shm);
    // Between begin and end, libwayland handles the fault raised if the client has shrunk the
    // memory behind the buffer.
    wl_shm_buffer_begin_access(shm);
    const auto* data = static_cast<const unsigned char*>(wl_shm_buffer_get_data(shm));
    bool all = true;
    for (int y = 0; y < height && all; ++y) {
        // The stride counts bytes, not pixels, and may exceed width * 4, so the step is made
        // before the cast.
        all = each(reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride), y);
    }
    wl_shm_buffer_end_access(shm);
    return true;
}

}  // namespace

void State::watch_buffers(wl_client* client) {
    // Kept with the state: clients end before it does.
    auto watch = std::make_unique<Watch>();
    watch->state = this;
    watch->listener.notify = resource_made;
    wl_client_add_resource_created_listener(client, &watch->listener);
    watches.push_back(std::move(watch));
}

BufferRecord* State::record_of(wl_resource* buffer) {
    // libwayland finds a listener by its callback, so a buffer without buffer_destroyed on it has
    // no record.
    wl_listener* listener = wl_resource_get_destroy_listener(buffer, buffer_destroyed);
    if (listener == nullptr) return nullptr;
    BufferRecord* record = wl_container_of(listener, record, destroyed);
    return record;
}

bool read_pixels(wl_resource* buffer, Image& into) {
    Image image;
    const bool read = rows_of(buffer, image.width, image.height, [&](const std::uint32_t* row, int) {
        for (int x = 0; x < image.width; ++x) image.pixels.push_back(row[x] & 0xFFFFFFu);
        return true;
    });
    if (!read) return false;
    // `into` is replaced only after a full read; on failure it keeps its old picture.
    into = std::move(image);
    return true;
}

bool same_pixels(wl_resource* buffer, const Image& image) {
    int width = 0, height = 0;
    bool same = true;
    const bool read = rows_of(buffer, width, height, [&](const std::uint32_t* row, int y) {
        // Sizes are compared before any pixel, so at() is not asked beyond the image; the first
        // difference ends the reading. The mask drops the top byte, which is not part of the
        // colour.
        same = width == image.width && height == image.height;
        for (int x = 0; x < width && same; ++x) same = (row[x] & 0xFFFFFFu) == image.at(x, y);
        return same;
    });
    return read && same;
}

}  // namespace xtest::stand_in
