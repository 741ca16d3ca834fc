#include "engine/display/Screenshot.h"

#include <stb_image_write.h>

#include "engine/base/Log.h"

namespace engine {

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) {
        Log::Error("Screenshot '" + path + "': no pixels to write.");
        return false;
    }
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        Log::Error("Screenshot '" + path + "' could not be written; check that the folder exists and is writable.");
        return false;
    }
    return true;
}

}  // namespace engine
