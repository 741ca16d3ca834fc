// Each of the eight guns, equipped through the console as the inventory would, fires at the
// same group of zombies held still in room 0: a target straight ahead, a neighbour beside it
// and one right behind it. With two global damage levels, one fire-rate level, the damage
// skin and the gun made golden, every hit or tick takes the fully multiplied damage, and each
// kind shows what sets it apart: single shots, a pellet fan, a slug that flies on, a blast,
// a burst of four, a flame burning all three, a beam burning one.
#include "ScenarioWorld.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/glm.hpp>

#include "combat/AudioManager.h"
#include "combat/Flamethrower.h"
#include "combat/Health.h"
#include "combat/Laser.h"
#include "combat/LaserGun.h"
#include "combat/PlayerController.h"
#include "combat/Projectile.h"
#include "combat/Weapon.h"
#include "combat/WeaponPrefab.h"
#include "combat/WeaponSkin.h"
#include "combat/Zombie.h"
#include "data/GameEnums.h"
#include "data/PlayerSave.h"
#include "data/Utilities.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/time/Time.h"
#include "gameplay/GPExecutor.h"

using scenario::Json;
using scenario::ScenarioWorld;

namespace {

enum class Trait { Single, Pellets, Pierce, Blast, Burst, Flame, Beam };

struct Case {
    WeaponID id;
    const char* name;
    Trait trait;
};

const Case CASES[] = {
    {WeaponID::Rifle, "Rifle", Trait::Single},           {WeaponID::Shotgun, "Shotgun", Trait::Pellets},
    {WeaponID::Uzi, "Uzi", Trait::Single},               {WeaponID::Rocket, "Rocket", Trait::Blast},
    {WeaponID::QuadRocket, "QuadRocket", Trait::Burst},  {WeaponID::Flamethrower, "Flamethrower", Trait::Flame},
    {WeaponID::DesertEagle, "DesertEagle", Trait::Pierce}, {WeaponID::LaserGun, "LaserGun", Trait::Beam},
};

constexpr int LEVEL = 2;  // the gun's own level: the last of its statistics
constexpr int DAMAGE_LEVEL = 2;
constexpr int RATE_LEVEL = 1;
constexpr float STEP = 1.15f;
constexpr float SKIN_DAMAGE = 1.15f;  // Gangster
constexpr float WINDOW = 2.0f;        // seconds of fire that are counted

// The player starts at (0, -9); the group stands to the east of it, clear of every station.
const glm::vec3 TARGET{3.0f, 0.0f, -9.0f};
const glm::vec3 BESIDE{3.0f, 0.0f, -10.0f};  // 1 to the side: off every shot's line
const glm::vec3 BEHIND{4.0f, 0.0f, -9.0f};   // 1 further on the line

struct Shot {
    float time;
    glm::vec3 destination;
};

class WeaponVariantsTest : public ScenarioWorld, public ::testing::WithParamInterface<Case> {
protected:
    Health* Spawn(const glm::vec3& at) {
        Run("spawn walker " + std::to_string(at.x) + " " + std::to_string(at.z));
        std::vector<Zombie*> all;
        engine::FindObjectsOfType(all);
        Zombie* nearest = nullptr;
        for (Zombie* z : all)
            if (!nearest || glm::distance(z->GetTransform().Position(), at) <
                                glm::distance(nearest->GetTransform().Position(), at))
                nearest = z;
        if (!nearest) return nullptr;
        // Held still, harmless and too tough to die, so every hit shows in its hit points.
        nearest->SetEnabled(false);
        if (auto* agent = nearest->GetGameObject().GetComponent<engine::NavAgent>()) agent->SetEnabled(false);
        nearest->GetTransform().SetPosition(at);
        Health* h = nearest->health.Get();
        h->SetMaxHealth(1000000);
        h->SetHealth(1000000);
        return h;
    }
    static int Lost(const Health* h) { return 1000000 - h->currentHealth; }
};

}  // namespace

TEST_P(WeaponVariantsTest, FiresAtAGroupAsItsKindDoes) {
    const Case c = GetParam();
    const int id = static_cast<int>(c.id);
    ASSERT_TRUE(Boot());
    PlayerSave::SetWeaponLevel(id, LEVEL);
    PlayerSave::SetWeaponGlobalDamageLevel(DAMAGE_LEVEL);
    PlayerSave::SetWeaponGlobalFireRateLevel(RATE_LEVEL);
    PlayerSave::SetSkinState(static_cast<int>(SkinID::Gangster), SkinState::Unlocked);
    PlayerSave::SetSkinIsUsing(static_cast<int>(SkinID::Gangster));
    ASSERT_TRUE(LoadMain());

    // Locked guns are refused; once golden it equips as the inventory equips.
    if (c.id != WeaponID::Rifle) {
        const Json refused = Try("weapon " + std::to_string(id));
        EXPECT_FALSE(refused.value("ok", true)) << refused.dump();
        EXPECT_EQ(Run("weapon")["id"], 0);
    }
    PlayerSave::SetWeaponState(id, WeaponState::Golden);
    const Json equipped = Run("weapon " + std::to_string(id));
    ASSERT_EQ(equipped["id"], id);

    const Json& stats = scenario::Design()["gameDatabase"]["weaponList"][id]["stats"][LEVEL];
    const float globalDamage = std::pow(STEP, static_cast<float>(DAMAGE_LEVEL)) * SKIN_DAMAGE;
    const float globalRate = std::pow(STEP, static_cast<float>(RATE_LEVEL));
    const int damage = static_cast<int>(globalDamage * stats["damage"].get<float>());
    const float figure = stats["fireRate"].get<float>();
    float rate = globalRate * figure;  // shots or ticks a second
    if (c.trait == Trait::Pellets) rate = globalRate * 1.5f;
    if (c.trait == Trait::Flame || c.trait == Trait::Beam) rate = globalRate / figure;
    EXPECT_EQ(equipped["damage"], damage);
    EXPECT_NEAR(equipped["fireRate"].get<float>(), rate, 1e-3f);

    Weapon* gun = Tamsk::Utilities::Player()->CurrentWeapon();
    ASSERT_NE(gun, nullptr);
    ASSERT_EQ(gun->weaponLocalData.id, id);
    EXPECT_EQ(gun->weaponSkin->curWeaponState, WeaponState::Golden) << "the golden look, the same damage";

    std::vector<float> fired;
    std::vector<Shot> launched;
    gun->onFireEvent.AddListener(engine::Delegate<void(Weapon&)>::Owned(
        gun->GetInstanceId(), [&fired](Weapon&) { fired.push_back(engine::Time::GameTime()); }));
    gun->onFireProjectile.AddListener(
        engine::Delegate<void(Weapon&)>::Owned(gun->GetInstanceId(), [&launched](Weapon& w) {
            launched.push_back({engine::Time::GameTime(), w.projectile->destination});
        }));

    Health* target = Spawn(TARGET);
    Health* beside = Spawn(BESIDE);
    Health* behind = Spawn(BEHIND);
    ASSERT_TRUE(target && beside && behind && target != beside && beside != behind);

    // Aim, turn, first blood; then a counted window.
    ASSERT_TRUE(StepUntil([&] { return Lost(target) > 0; }, 3.0f)) << Run("weapon").dump();
    StepSeconds(0.5f);
    const int t0 = Lost(target), n0 = Lost(beside), b0 = Lost(behind);
    const size_t fired0 = fired.size(), launched0 = launched.size();
    StepSeconds(WINDOW);
    const int dT = Lost(target) - t0, dN = Lost(beside) - n0, dB = Lost(behind) - b0;
    const float expected = rate * WINDOW;
    const float slack = 1.0f + 0.1f * expected;  // frames round every interval up
    SCOPED_TRACE(Run("weapon").dump());
    ASSERT_GT(dT, 0);
    EXPECT_EQ(dT % damage, 0) << "every hit takes " << damage;
    EXPECT_EQ(dN % damage, 0);
    EXPECT_EQ(dB % damage, 0);

    const bool direct = c.trait == Trait::Flame || c.trait == Trait::Beam;
    if (direct) {
        EXPECT_NEAR(static_cast<float>(dT / damage), expected, slack) << "ticks";
        EXPECT_TRUE(launched.empty()) << "no projectiles";
        EXPECT_TRUE(gun->projectilePool.empty());
    } else {
        EXPECT_NEAR(static_cast<float>(fired.size() - fired0), expected, slack) << "shots";
    }

    switch (c.trait) {
        case Trait::Single:
            EXPECT_EQ(launched.size(), fired.size()) << "one projectile a shot";
            EXPECT_EQ(dN, 0);
            EXPECT_EQ(dB, 0) << "the target stops the shot";
            break;
        case Trait::Pellets: {
            const int pellets = static_cast<int>(figure);
            EXPECT_EQ(launched.size(), fired.size() * static_cast<size_t>(pellets)) << "the figure is the pellet count";
            // One shot's pellets across the line of fire: centred, one step apart.
            const glm::vec3 player = Tamsk::Utilities::Player()->GetTransform().Position();
            const glm::vec3 along = glm::normalize(glm::vec3(TARGET.x - player.x, 0.0f, TARGET.z - player.z));
            const glm::vec3 across{-along.z, 0.0f, along.x};
            std::vector<float> sides;
            for (size_t i = launched.size() - static_cast<size_t>(pellets); i < launched.size(); ++i)
                sides.push_back(glm::dot(launched[i].destination - TARGET, across));
            std::sort(sides.begin(), sides.end());
            for (size_t i = 1; i < sides.size(); ++i)
                EXPECT_NEAR(sides[i] - sides[i - 1], WeaponPrefab::SHOTGUN_SPREAD, 0.05f);
            EXPECT_NEAR(sides.front() + sides.back(), 0.0f, 0.1f);
            break;
        }
        case Trait::Pierce:
            EXPECT_EQ(launched.size(), fired.size());
            EXPECT_GT(dB, 0) << "the slug flies on into the one behind";
            EXPECT_EQ(dN, 0);
            break;
        case Trait::Blast:
            EXPECT_EQ(launched.size(), fired.size());
            EXPECT_GT(dN, 0) << "the blast reaches the one beside";
            break;
        case Trait::Burst: {
            EXPECT_GT(dN, 0) << "each rocket's blast reaches the one beside";
            const size_t shots = fired.size() - fired0, rockets = launched.size() - launched0;
            EXPECT_NEAR(static_cast<float>(rockets), 4.0f * static_cast<float>(shots), 4.0f) << "four a shot";
            // The four of a burst leave a twentieth of a second apart, the burst then waits.
            const size_t first = launched0 + (4 - launched0 % 4) % 4;
            ASSERT_GE(launched.size(), first + 5);
            for (size_t i = first + 1; i < first + 4; ++i)
                EXPECT_NEAR(launched[i].time - launched[i - 1].time, 0.05f, 0.02f);
            EXPECT_GT(launched[first + 4].time - launched[first + 3].time, 0.3f);
            break;
        }
        case Trait::Flame: {
            EXPECT_EQ(dN, dT) << "every tick burns all inside the flame";
            EXPECT_EQ(dB, dT);
            auto* flame = dynamic_cast<Flamethrower*>(gun);
            ASSERT_NE(flame, nullptr);
            EXPECT_TRUE(flame->Burning());
            EXPECT_TRUE(AudioManager::Instance()->IsPlaying(AudioType::Flamethrower));
            GPExecutor::Instance()->PauseGame();
            EXPECT_FALSE(AudioManager::Instance()->IsPlaying(AudioType::Flamethrower)) << "pause silences the flame";
            GPExecutor::Instance()->ResumeGame();
            EXPECT_TRUE(AudioManager::Instance()->IsPlaying(AudioType::Flamethrower)) << "resume sounds it again";
            break;
        }
        case Trait::Beam: {
            EXPECT_EQ(dN, 0) << "the beam burns what is at its end";
            EXPECT_EQ(dB, 0);
            auto* laserGun = dynamic_cast<LaserGun*>(gun);
            ASSERT_NE(laserGun, nullptr);
            Laser* beam = laserGun->laserLine.Get();
            EXPECT_TRUE(beam->BeamOn());
            EXPECT_EQ(beam->zombie.Get(), target);
            EXPECT_TRUE(AudioManager::Instance()->IsPlaying(AudioType::LaserGun));
            GPExecutor::Instance()->PauseGame();
            EXPECT_FALSE(AudioManager::Instance()->IsPlaying(AudioType::LaserGun)) << "pause silences the beam";
            GPExecutor::Instance()->ResumeGame();
            EXPECT_TRUE(AudioManager::Instance()->IsPlaying(AudioType::LaserGun)) << "resume sounds it again";
            break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EightGuns, WeaponVariantsTest, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<Case>& p) { return std::string(p.param.name); });
