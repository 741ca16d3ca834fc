// The map drawn from above: what stands where in the picture, and the command that writes it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/MapPreview.h"
#include "data/DesignLoader.h"
#include "data/MapLayoutData.h"
#include "engine/display/Font.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

using holdout::MapPreview;
using testing_support::RunProgram;
using testing_support::TempDir;

namespace {

const std::string BINARY = HOLDOUT_BINARY;
const std::string CONTENT = HOLDOUT_SOURCE_DIR "/content";

struct Pixel {
    int r, g, b;
};

// Loads the design content anew for each test, and turns ground positions into pixels so that the
// drawn colours can be compared with the palette. A failed load is expected to leave at least one
// error, as the first is printed.
class MapPreviewTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<std::string> errors;
        ASSERT_TRUE(DesignLoader::LoadDirectory(CONTENT, design, errors)) << errors[0];
    }
    // The pixel over a point of the ground.
    static Pixel At(const MapPreview::Picture& p, const MapLayoutData& m, float x, float z) {
        // The picture's left edge is the smallest x of all floor areas and its top edge the
        // largest z, so the first area only supplies the starting values.
        float minX = m.floor[0].min.x, maxZ = m.floor[0].max.z;
        for (const LayoutRect& f : m.floor) {
            minX = std::min(minX, f.min.x);
            maxZ = std::max(maxZ, f.max.z);
        }
        const int i = MapPreview::MARGIN + static_cast<int>((x - minX) * MapPreview::PIXELS_PER_METRE);
        // Rows are counted from the top while z grows upwards, hence the subtraction: a point 2
        // metres below the top edge lies 2 * PIXELS_PER_METRE rows under the margin.
        const int k = MapPreview::MARGIN + static_cast<int>((maxZ - z) * MapPreview::PIXELS_PER_METRE);
        // Four bytes per pixel, stored row by row; alpha is not read. The point must lie inside
        // the picture, as nothing here checks the bounds.
        const size_t o = (static_cast<size_t>(k) * static_cast<size_t>(p.width) + static_cast<size_t>(i)) * 4;
        return {p.rgba[o], p.rgba[o + 1], p.rgba[o + 2]};
    }
    static Pixel Rgb(uint32_t c) {
        // Red is in the high byte: 0x336699 gives 51, 102 and 153.
        return {static_cast<int>(c >> 16), static_cast<int>((c >> 8) & 0xFF), static_cast<int>(c & 0xFF)};
    }
    // The differences of the three channels are added up: 2, 2 and 2 still match, 3, 3 and 1 do
    // not.
    static bool Same(Pixel a, Pixel b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) <= 6; }

    DesignContent design;
};

}  // namespace

TEST_F(MapPreviewTest, EachThingStandsWhereItsLayoutPutsItInThePalettesColours) {
    for (size_t env = 0; env < design.mapLayouts.size(); ++env) {
        SCOPED_TRACE(env);
        const MapLayoutData& m = *design.mapLayouts[env];
        const engine::Font noFont;  // shapes only: no label covers what is checked
        const MapPreview::Picture p = MapPreview::Draw(m, noFont, {});
        // The expected size takes the first floor area to span the whole floor, while At allows
        // for several.
        const float spanX = m.floor[0].max.x - m.floor[0].min.x, spanZ = m.floor[0].max.z - m.floor[0].min.z;
        EXPECT_EQ(p.width, static_cast<int>(spanX * MapPreview::PIXELS_PER_METRE) + 2 * MapPreview::MARGIN);
        EXPECT_EQ(p.height, static_cast<int>(spanZ * MapPreview::PIXELS_PER_METRE) + 2 * MapPreview::MARGIN +
                                MapPreview::LEGEND_HEIGHT);
        ASSERT_EQ(p.rgba.size(), static_cast<size_t>(p.width) * static_cast<size_t>(p.height) * 4);

        // A wall's middle in the wall colour; the open room's floor in its own.
        const LayoutWall& w = m.walls[0];
        EXPECT_TRUE(Same(At(p, m, (w.from.x + w.to.x) / 2, (w.from.z + w.to.z) / 2), Rgb(m.palette.wall)));
        const LayoutRect& start = m.rooms[0].area;
        EXPECT_TRUE(Same(At(p, m, start.min.x + 1.6f, start.min.z + 0.6f), Rgb(m.palette.roomFloor)));
        // A spawn box reddens the ground it covers, off its label.
        const LayoutSpawnBox& box = m.barriers[0].spawnBox;
        const Pixel spawn = At(p, m, box.center.x - box.halfSize.x + 0.2f, box.center.z - box.halfSize.z + 0.4f);
        const Pixel ground = Rgb(m.palette.ground);
        // The box is judged as a tint and not by an exact colour: red must lead green by over 20
        // more than on bare ground. Where the ground has 90 and 100, a lead of 11 is enough.
        EXPECT_GT(spawn.r - spawn.g, ground.r - ground.g + 20);
        // The player start's dark dot in a light ring.
        const Pixel dot = At(p, m, m.playerStart.x, m.playerStart.z);
        const Pixel ring = At(p, m, m.playerStart.x + 0.35f, m.playerStart.z);
        // Sums of three channels: under 150 means below 50 on average, over 700 means above 233 of
        // 255.
        EXPECT_LT(dot.r + dot.g + dot.b, 150);
        EXPECT_GT(ring.r + ring.g + ring.b, 700);
    }
}

TEST(MapPreviewCommandTest, WritesThePictureOrSaysWhyNot) {
    TempDir tmp;
    const auto drawn = RunProgram({BINARY, "map-preview", "2", tmp / "env2.png", "--content-dir", CONTENT});
    ASSERT_EQ(drawn.exitCode, 0) << drawn.err;
    EXPECT_NE(drawn.out.find("environment 2"), std::string::npos) << drawn.out;
    EXPECT_GT(std::filesystem::file_size(tmp / "env2.png"), 10000u);

    EXPECT_NE(RunProgram({BINARY, "map-preview", "3", tmp / "env3.png"}).exitCode, 0) << "environments 0 to 2";
    EXPECT_NE(RunProgram({BINARY, "map-preview", "1"}).exitCode, 0) << "needs a file";
    // The folders in this path are not created, so the command has to report the failed write and
    // leave nothing behind.
    const auto unwritable =
        RunProgram({BINARY, "map-preview", "1", tmp / "no/such/folder/env1.png", "--content-dir", CONTENT});
    EXPECT_EQ(unwritable.exitCode, 1);
    EXPECT_NE(unwritable.err.find("map-preview"), std::string::npos) << unwritable.err;
    EXPECT_FALSE(std::filesystem::exists(tmp / "no/such/folder/env1.png"));
}
