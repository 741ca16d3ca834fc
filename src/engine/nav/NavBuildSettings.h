#pragma once
// How a navigation surface is baked: voxel size and the agent it is carved for.
namespace engine {

struct NavBuildSettings {
    float cellSize = 0.25f;               // horizontal voxel, metres
    float cellHeight = 0.1f;              // vertical voxel, metres
    float agentRadius = 0.5f;             // the surface keeps this far from obstacles and edges
    float agentHeight = 2.0f;             // clearance an agent needs
    float agentClimb = 0.4f;              // highest step an agent walks up
    float agentMaxSlope = 45.0f;          // degrees
    float maxSimplificationError = 1.3f;  // voxels
    // Carving sources are cut into the tiles as boxes; off, they are baked into the layers
    // like walls (a refresh then rebuilds the layers under them: slower, the reference).
    bool carveObstacles = true;
};

}  // namespace engine
