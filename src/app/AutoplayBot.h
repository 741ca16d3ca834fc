#pragma once
// Plays the game as a person would, with nothing but the player's inputs: the move axis (the
// stick) and taps on interface elements. Between levels it repairs damaged barriers by
// walking into them, picks up what lies within reach, spends its gold (the best affordable
// of: an upgrade at a station, a room whose blocker it can pay in full, a guard or a trap at
// its stand), opens the drone chest once it stands in an open room (the popup's open button,
// then claim once the reward shows), walks back to where the level began and presses play; in a level it keeps
// its distance from the zombies that hunt it (the gun aims and fires by itself) and walks
// toward the field when nothing is in range; on a fresh store it follows the tutorial's hints in
// order (move, the first room, the gun's damage, the rebuild, the arrow to play); on a death it declines the revive once the
// button shows, which replays the level; once it owns a better weapon than the one in use it
// opens the inventory, picks that gun and equips it. It reads the screen's state (positions, what is
// shown) as a player sees it, through the scene's objects.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "console/Command.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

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
        int maxHp = 0;        // the player's full health in the level (upgrades raise it)
        std::vector<std::string> bought;  // what was bought after the level, before the next: "room 1", "gun damage 2"
        int goldSpent = 0;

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
    static constexpr double BASE_TIMEOUT_SECONDS = 600.0;   // game seconds in the base before the bot counts as stuck

private:
    enum class Phase { InBase, Fighting, Cleared, Down };
    enum class BuyKind { None, Upgrade, Room, Stand };
    // One purchase under way: where to stand, what to tap there, how to tell it is done.
    struct Purchase {
        BuyKind kind = BuyKind::None;
        engine::Ref<engine::GameObject> zone;    // the station, blocker or stand walked onto
        engine::Ref<engine::GameObject> button;  // tapped once it shows (none for a blocker)
        engine::Ref<engine::Component> item;     // the upgrade stat, blocker, guard or trap
        int cost = 0;
        int before = 0;  // the item's level or paid gold when the purchase began
        double startedAt = 0.0;
        int wantKind = 0;  // which of boughtOfKind it counts in
    };

    void ThinkInBase();
    void ThinkFighting();
    void ThinkCleared();
    void ThinkDown();
    void Report(const char* result);
    void Flush();
    // Between levels: true while a purchase or the walk back keeps the bot busy.
    bool Shop();
    // The drone chest: walked to and opened between levels, claimed once its reward shows.
    bool OpenDroneChest();
    bool ClaimChest();
    // Between levels: an owned weapon better than the one in use is equipped through the
    // inventory's buttons (open, pick the gun, equip); the panel is closed after.
    bool EquipBetterWeapon();
    bool ChoosePurchase();
    // The first-run tutorial as its hints show: move when asked, then pay into the first room
    // and buy the gun's damage when their hints point at them (the arrow is the play button).
    bool FollowTutorial(const glm::vec3& at);
    bool PurchaseDone(int& spent, std::string& label) const;
    void CacheShop();
    bool Tap(const char* path);
    bool TapObject(engine::GameObject* target);
    // Shown, interactable and not covered: where a finger would land on it.
    bool Tappable(engine::GameObject* target, glm::vec2& at) const;
    void Stick(glm::vec2 value);
    glm::vec2 Flee(const glm::vec3& at) const;

    engine::Engine& engine;
    Phase phase = Phase::InBase;
    Phase phaseSeen = Phase::InBase;  // the phase of the last Think, to time how long one lasts
    double phaseSince = 0.0;
    const char* doing = "nothing yet";  // what the base phase did last, for the stuck report
    void Doing(const char* what) { doing = what; }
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
    // Where the bot stands to repair: inside the trigger, clear of the barrier's own hole in the
    // surface, whose nearest ground may lie outside the base.
    static constexpr float REPAIR_INSIDE_METRES = 1.0f;
    engine::ObjectId lostIn;   // the gameplay of the scene a level was lost in
    // Since a loss and until the next win: no new room (more doors to hold), the gold goes to
    // the defence.
    bool retrying = false;
    bool pending = false;      // `current` has ended and waits for the shopping after it
    Purchase buying;
    std::vector<std::string> shopBought;  // since the last line reported
    int shopSpent = 0;
    // Purchases made of each kind: the seven upgrades, then rooms, guards hired, traps bought.
    static constexpr int KIND_ROOM = 7;
    static constexpr int KIND_GUARD_HIRE = 8;
    static constexpr int KIND_TRAP_BUY = 9;
    int boughtOfKind[10] = {};
    std::vector<engine::ObjectId> givenUp;  // purchases that did not complete, until the next level
    std::vector<engine::Ref<engine::Component>> upgradeButtons;  // of the scene's stations, best first
    engine::ObjectId shopScene;  // the gameplay the cache was made for
    const engine::Component* onlyItem = nullptr;  // ChoosePurchase considers only this one when set
    glm::vec3 home{0.0f};        // where the level began: out of every zone
    double chestSince = -1.0;    // game time the walk to the drone chest began
    int equipFrames = 0;         // frames spent equipping since the level ended
    uint64_t noBetterWeaponAt = 0;  // the store's revision when no better weapon was owned
    static constexpr int EQUIP_GIVE_UP_FRAMES = 600;
    static constexpr double PURCHASE_TIMEOUT_SECONDS = 20.0;  // game seconds before a purchase is given up
};

}  // namespace holdout
