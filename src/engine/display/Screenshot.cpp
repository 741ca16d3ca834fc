/*
 * Encodes an RGBA buffer as a PNG and streams it into a file, keeping disk errors that the stb
 * encoder has no way to report. WritePng hands a PngSink through the encoder to WriteChunk, and
 * the first error kept there outlasts encoding, flush and close, so success is decided once at the
 * end. Failures leave through Fail, which sets the message, logs it and returns false.
 */
#include "engine/display/Screenshot.h"

#include <stb_image_write.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/base/Log.h"

namespace engine {
namespace {

struct PngSink {
    std::FILE* file = nullptr;
    int error = 0;  // errno of the first failed write
};

void WriteChunk(void* context, void* data, int size) {
    auto* sink = static_cast<PngSink*>(context);
    if (sink->error != 0 || size <= 0) return;
    const size_t wanted = static_cast<size_t>(size);
    // A short write may leave errno at 0, so EIO stands in; otherwise the sink would still look
    // successful.
    if (std::fwrite(data, 1, wanted, sink->file) != wanted) sink->error = errno != 0 ? errno : EIO;
}

bool Fail(const std::string& path, const std::string& why, std::string& error) {
    error = "could not write '" + path + "': " + why;
    Log::Error("Screenshot " + error);
    return false;
}

}  // namespace

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba, std::string& error) {
    error.clear();
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4)
        return Fail(path, "no pixels to write", error);
    PngSink sink;
    sink.file = std::fopen(path.c_str(), "wb");
    if (!sink.file) return Fail(path, std::strerror(errno), error);
    // Only a regular file is ours to remove after a failure: never a device such as /dev/full.
    struct stat info {};
    const bool regular = ::fstat(fileno(sink.file), &info) == 0 && S_ISREG(info.st_mode);
    // Cleared so that a write failure is not blamed on a value left by an earlier call.
    errno = 0;
    const bool encoded = stbi_write_png_to_func(WriteChunk, &sink, width, height, 4, rgba.data(), width * 4) != 0;
    // Writes are buffered, so a full disk may show only at the flush or the close.
    if (sink.error == 0 && std::fflush(sink.file) != 0) sink.error = errno != 0 ? errno : EIO;
    if (std::fclose(sink.file) != 0 && sink.error == 0) sink.error = errno != 0 ? errno : EIO;
    if (encoded && sink.error == 0) return true;
    if (regular) std::remove(path.c_str());
    return Fail(path, encoded ? std::strerror(sink.error) : "the image could not be encoded", error);
}

}  // namespace engine
