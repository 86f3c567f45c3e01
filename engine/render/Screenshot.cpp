// PNG screenshots of the back buffer. The only translation unit that compiles
// stb_image_write's implementation.

#include "engine/core/LogSink.h"
#include "engine/render/GlHeaders.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine {

// Reads the window's back buffer into memory, flips it into PNG row order with opaque alpha and
// writes the file, logging the outcome and returning false if the write fails. It has to run
// before the swap, after which the back buffer's contents are undefined.
bool Renderer::SaveScreenshot(const std::string& path) {
    int w = _window.DrawableWidth(), h = _window.DrawableHeight();
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    // Framebuffer 0 is the window itself; an offscreen target may still be bound for reading.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    // Rows must be packed tightly to fit the vector: at an alignment of 8, a 3-pixel row of 12
    // bytes would be padded to 16.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL's rows start at the bottom; PNG's at the top. The window has no meaningful alpha.
    std::vector<std::uint8_t> flipped(pixels.size());
    std::size_t row = static_cast<std::size_t>(w) * 4;
    for (int y = 0; y < h; ++y) {
        // With h = 3, output row 0 comes from GL row 2.
        const std::uint8_t* src = pixels.data() + static_cast<std::size_t>(h - 1 - y) * row;
        std::uint8_t* dst = flipped.data() + static_cast<std::size_t>(y) * row;
        for (std::size_t i = 0; i < row; i += 4) {
            dst[i] = src[i], dst[i + 1] = src[i + 1], dst[i + 2] = src[i + 2], dst[i + 3] = 255;
        }
    }
    if (!stbi_write_png(path.c_str(), w, h, 4, flipped.data(), static_cast<int>(row))) {
        LogSink::Error("Renderer: cannot write screenshot " + path);
        return false;
    }
    LogSink::Info("Renderer: screenshot saved to " + path);
    return true;
}

}  // namespace engine
