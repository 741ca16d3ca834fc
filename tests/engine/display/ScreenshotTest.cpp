// PNG writing checks every step: a full disk or a write cut short is an error, and leaves
// no partial file behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <stb_image.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/display/Screenshot.h"
#include "support/TempDir.h"

using engine::WritePng;

namespace {

// Noise does not compress, so the file is about as large as the pixels.
std::vector<uint8_t> Noise(int width, int height) {
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    uint32_t x = 12345;
    for (auto& b : rgba) {
        x = x * 1664525u + 1013904223u;
        b = static_cast<uint8_t>(x >> 24);
    }
    return rgba;
}

bool IsCharacterDevice(const char* path) {
    struct stat info {};
    return ::stat(path, &info) == 0 && S_ISCHR(info.st_mode);
}

}  // namespace

TEST(ScreenshotTest, WrittenPixelsReadBack) {
    testing_support::TempDir dir;
    const std::string path = dir / "shot.png";
    const auto rgba = Noise(5, 3);
    std::string error = "stale";
    ASSERT_TRUE(WritePng(path, 5, 3, rgba, error)) << error;
    EXPECT_TRUE(error.empty());
    int w = 0, h = 0, channels = 0;
    unsigned char* read = stbi_load(path.c_str(), &w, &h, &channels, 4);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(w, 5);
    EXPECT_EQ(h, 3);
    EXPECT_TRUE(std::equal(rgba.begin(), rgba.end(), read)) << "top row first, every channel";
    stbi_image_free(read);
}

TEST(ScreenshotTest, FailedWritesAreErrorsNamingTheFileAndWhy) {
    testing_support::TempDir dir;
    struct Case {
        std::string path;
        int size;  // a small image fails at the flush, a large one in the writes
        const char* why;
    };
    const Case cases[] = {
        {"/dev/full", 2, "No space"},
        {"/dev/full", 512, "No space"},
        {dir / "missing/shot.png", 2, "No such file"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(WritePng(c.path, c.size, c.size, Noise(c.size, c.size), error)) << c.path;
        EXPECT_NE(error.find(c.path), std::string::npos) << error;
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
    }
    ASSERT_TRUE(IsCharacterDevice("/dev/full")) << "a device written to is never removed";
    std::string error;
    EXPECT_FALSE(WritePng(dir / "empty.png", 4, 4, {}, error));
    EXPECT_FALSE(std::filesystem::exists(dir / "empty.png"));
}

TEST(ScreenshotTest, AWriteCutShortRemovesThePartialFile) {
    testing_support::TempDir dir;
    const std::string path = dir / "shot.png";
    // A file size limit stands in for a disk that fills up mid-write.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 4096;
    auto* oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string error;
    const bool ok = WritePng(path, 256, 256, Noise(256, 256), error);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(ok);
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(path)) << "no partial PNG is left behind";
}
