#pragma once
// How a navigation surface is baked: voxel size and the agent it is carved for.
namespace engine {

struct NavBuildSettings {
    // How the walkable area is cut into regions: watershed gives the fewest, roundest
    // polygons; monotone bakes about a third faster but leaves more, thinner polygons that
    // make the crowd slower; layers suits small tiles and is very slow on one large one.
    enum class Partition : unsigned char { Watershed, Layers, Monotone };

    float cellSize = 0.25f;               // horizontal voxel, metres
    float cellHeight = 0.1f;              // vertical voxel, metres
    float agentRadius = 0.5f;             // the surface keeps this far from obstacles and edges
    float agentHeight = 2.0f;             // clearance an agent needs
    float agentClimb = 0.4f;              // highest step an agent walks up
    float agentMaxSlope = 45.0f;          // degrees
    float minRegionArea = 0.5f;           // square metres; smaller islands are dropped
    float maxEdgeLength = 12.0f;          // metres
    float maxSimplificationError = 1.3f;  // voxels
    float detailSampleDistance = 6.0f;    // voxels (at least 1)
    float detailSampleMaxError = 1.0f;    // voxel heights
    Partition partition = Partition::Watershed;
};

}  // namespace engine
