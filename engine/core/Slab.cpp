#include "engine/core/Slab.h"

namespace engine {

void Slab::Grow() {
    const std::size_t most = std::max<std::size_t>(1, kMaxChunkBytes / _slotSize);
    const std::size_t slots = std::min(std::max(_carved, kMinChunkSlots), most);
    const std::size_t bytes = slots * _slotSize;
    _next = static_cast<unsigned char*>(::operator new(bytes, std::align_val_t{kChunkAlignment}));
    _end = _next + bytes;
    _carved += slots;
}

}  // namespace engine
