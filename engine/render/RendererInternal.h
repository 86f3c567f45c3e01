#pragma once
// Helpers shared by the renderer's source files.

#include "engine/render/GlHeaders.h"

#include <cstddef>

namespace engine::gl {

// Streams `bytes` into a buffer that is re-specified every frame: orphaning the old
// storage lets the driver keep drawing from it while the new data goes in.
inline void StreamData(GLenum target, GLuint buffer, std::size_t& capacity, const void* data, std::size_t bytes) {
    glBindBuffer(target, buffer);
    if (bytes > capacity) capacity = bytes + bytes / 2;
    glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    if (bytes) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

inline const void* Offset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

}  // namespace engine::gl
