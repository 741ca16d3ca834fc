#pragma once
// Plays the game as a person would, with nothing but the player's inputs: the move axis (the
// stick) and taps on interface elements. Between levels it repairs damaged barriers by
// walking into them, picks up what lies within reach and presses play; in a level it keeps
// its distance from the zombies that hunt it (the gun aims and fires by itself) and walks
// toward the field when nothing is in range; on a death it declines the revive once the
// button shows, which replays the level. It reads the screen's state (positions, what is
// shown) as a player sees it, through the scene's objects.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "console/Command.h"
#include "engine/core/Object.h"

namespace engine {
class Engine;
}

namespace holdout {

class AutoplayBot {
public:
    struct LevelResult {
        int level = 0;        // shown level, from 1
        int environment = 0;
        std::string result;   // "won", "lost" or "timeout"
        double gameSeconds = 0.0;
        int kills = 0;
        int gold = 0;
        int diamond = 0;
        int playerHp = 0;
        int lowestHp = 0;     // the least health the player had during the level

        Json ToJson() const;
    };

    explicit AutoplayBot(engine::Engine& engine);

    // Decides the inputs of the coming frame.
    void Think();
    // Levels finished since the last call.
    void TakeResults(std::vector<LevelResult>& out);
    // Thinks and steps until `levels` levels have ended, `stepFrame` (one frame; false on a quit)
    // stops, or a bound of game time per level passes, so a broken level never hangs a run.
    // Each ended level goes to `onResult`; answers how many ended.
    int Play(int levels, const std::function<bool()>& stepFrame,
             const std::function<void(const LevelResult&)>& onResult);

    // Steers toward `target` along the navigation surface: the stick value to hold this frame,
    // zero when arrived (within `arrive` metres). Shared with the console's walkto.
    static glm::vec2 SteerTo(const glm::vec3& from, const glm::vec3& target, float arrive);

    static constexpr double LEVEL_TIMEOUT_SECONDS = 600.0;  // game seconds before a level counts as stuck

private:
    enum class Phase { InBase, Fighting, Cleared, Down };

    void ThinkInBase();
    void ThinkFighting();
    void ThinkCleared();
    void ThinkDown();
    void Report(const char* result);
    bool Tap(const char* path);
    void Stick(glm::vec2 value);
    glm::vec2 Flee(const glm::vec3& at) const;

    engine::Engine& engine;
    Phase phase = Phase::InBase;
    std::vector<LevelResult> results;
    LevelResult current;
    double levelStart = 0.0;
    double clearedAt = 0.0;
    double downAt = 0.0;
    int lastHp = 0;
    glm::vec2 held{0.0f};
    int pressCooldown = 0;     // frames before the next tap
    int stepOutFrames = 0;     // walking out of a barrier's gap before walking in again
    static constexpr int STEP_OUT_FRAMES = 90;
    static constexpr float STEP_OUT_METRES = 4.5f;  // past the repair trigger, which reaches 2.2 m in
    engine::ObjectId lostIn;   // the gameplay of the scene a level was lost in
};

}  // namespace holdout
