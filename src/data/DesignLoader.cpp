/*
 * Turns the design JSON into typed records, checks them and hands them to the asset registry. Text
 * is parsed, each section is read by its own reader, and rules that span records are checked last;
 * the readers share one RecordReader, which gathers errors under the path of the offending value.
 * Map layouts are loaded after the design file, because it names them. Results are built in local
 * objects and moved out on success, so a failed load leaves the caller's content and the registry
 * as they were.
 */
#include "data/DesignLoader.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include <nlohmann/json.hpp>

#include "data/JsonText.h"
#include "data/MapLayout.h"
#include "data/RecordReader.h"
#include "engine/base/Paths.h"
#include "engine/core/Asset.h"

namespace {

using Json = nlohmann::json;

// Short forms for building the path that goes with an error. Readers extend the path as they
// descend, by key with Sub and by list index with At.
std::string Sub(const std::string& path, const char* key) { return RecordReader::Sub(path, key); }
std::string At(const std::string& path, size_t i) { return RecordReader::At(path, i); }
std::string Shown(const Json& j) { return JsonText::Shown(j); }

// The order must match SkinBonusType, because ReadSkin casts the index of the name found to the
// enum: "Damage" is at index 2 and becomes value 2. A count larger than the list of names would
// leave null entries for the search to compare against.
constexpr const char* SKIN_BONUS_NAMES[SKIN_BONUS_TYPE_COUNT] = {"Health", "Speed", "Damage", "FireRate", "Gold"};

// Reads the fields that weapons and skins share. The caller has already established that j is an
// object and named these four keys among those of its record.
void ReadItem(RecordReader& r, const Json& j, const std::string& path, ItemData& item) {
    item.id = r.Int(j, path, "id", 0);
    item.itemName = r.String(j, path, "itemName", true);
    item.description = r.String(j, path, "description", false);
    item.icon = r.String(j, path, "icon", true);
}

// Stats::fireRate means a different thing to each kind of weapon, so each gets the range
// its own reading allows. The base weapon fires fireRate shots a second. The shotgun fires
// at a fixed pace and reads fireRate as the pellets of one shot, truncated: a whole number,
// as a fraction would be thrown away. The flamethrower and the laser deal damage in ticks
// and read fireRate as the seconds between them, so there a larger value is slower.
struct FireRateReading {
    // Both texts are fragments of the error sentence built in CheckFireRate, so they must read
    // well after "expected the" and "as".
    const char* what;
    const char* reader;
    // Both ends of the range are allowed values.
    double min;
    double max;
    // When set, a value with a fraction is refused even inside the range.
    bool whole;
};
constexpr FireRateReading SHOTS_PER_SECOND = {"shots per second", "a base weapon reads it", 0.1, 30.0, false};
constexpr FireRateReading PELLETS_PER_SHOT = {"pellets per shot", "the shotgun reads it", 1.0, 12.0, true};
constexpr FireRateReading SECONDS_PER_TICK = {"seconds between damage ticks",
                                              "the flamethrower and the laser gun read it", 0.05, 2.0, false};

// Weapons are found by id as their position in the list; ids past the named ones are base weapons.
const FireRateReading& FireRateReadingOf(size_t position) {
    // The position stands in for the id before the id itself has been checked; CheckInvariants
    // later demands that the two agree.
    switch (static_cast<WeaponID>(position)) {
        case WeaponID::Shotgun: return PELLETS_PER_SHOT;
        case WeaponID::Flamethrower:
        case WeaponID::LaserGun: return SECONDS_PER_TICK;
        default: return SHOTS_PER_SECOND;
    }
}

// Applies the range that suits the weapon at this position. The same number can pass for one
// weapon and fail for another: 0.05 is accepted for the laser gun but is below the 0.1 of a base
// weapon.
void CheckFireRate(RecordReader& r, const std::string& path, size_t position, float fireRate) {
    const FireRateReading& reading = FireRateReadingOf(position);
    // Bounds as floats, so that a bound written in the file passes.
    if (fireRate >= static_cast<float>(reading.min) && fireRate <= static_cast<float>(reading.max) &&
        (!reading.whole || std::floor(fireRate) == fireRate))
        return;
    // For a shotgun with 2.5 the text reads "expected the pellets per shot, as the shotgun reads
    // it: a whole number from 1 to 12, found 2.5".
    std::ostringstream rule;
    rule << "expected the " << reading.what << ", as " << reading.reader << ": "
         << (reading.whole ? "a whole number" : "a number") << " from " << reading.min << " to " << reading.max
         << ", found " << fireRate;
    r.Rule(path, rule.str());
}

// Reads one weapon; position is its index in weaponList and selects the meaning of fireRate. A
// value that is not an acceptable object yields a default record, so the caller still has
// something to append. A new field needs its key in the IsObject list as well as a read below.
WeaponLocalData ReadWeapon(RecordReader& r, const Json& j, const std::string& path, size_t position) {
    WeaponLocalData w;
    if (!r.IsObject(j, path,
                    {"id", "itemName", "description", "icon", "goldenIcon", "stats", "fireRange", "projectileMoveSpeed",
                     "upgradeCost", "isDiscoveredInWorld", "unlockGoldCost", "unlockDiamondCost", "goldenDiamondCost",
                     "isPremium"}))
        return w;
    ReadItem(r, j, path, w);
    w.goldenIcon = r.String(j, path, "goldenIcon", true);
    // An entry is appended even when its object was refused, so the entries after it keep their
    // index and their error paths stay in step with the file.
    r.List(j, path, "stats", [&](const Json& s, const std::string& p) {
        Stats stat;
        if (r.IsObject(s, p, {"damage", "fireRate"})) {
            stat.damage = r.Int(s, p, "damage", 0);
            // The weapon's own range is checked only after FloatValue has accepted the number, so
            // one bad value does not draw a second complaint based on a leftover default.
            if (const Json* f = r.Member(s, p, "fireRate", false))
                if (r.FloatValue(*f, Sub(p, "fireRate"), 0.0f, true, stat.fireRate))
                    CheckFireRate(r, Sub(p, "fireRate"), position, stat.fireRate);
        }
        w.stats.push_back(stat);
    });
    w.fireRange = r.Float(j, path, "fireRange", 0.0f, true, 1.0f);
    w.projectileMoveSpeed = r.Float(j, path, "projectileMoveSpeed", 0.0f, true, 10.0f);
    w.upgradeCost = r.Ints(j, path, "upgradeCost", 0);
    w.isDiscoveredInWorld = r.Int(j, path, "isDiscoveredInWorld", 0);
    // The lower bound 0 is passed to Int above; the upper bound is checked here because it depends
    // on the number of environments.
    if (w.isDiscoveredInWorld >= DesignLoader::ENVIRONMENT_COUNT)
        r.Rule(Sub(path, "isDiscoveredInWorld"), "expected an environment index 0 to 2");
    w.unlockGoldCost = r.Int(j, path, "unlockGoldCost", 0);
    w.unlockDiamondCost = r.Int(j, path, "unlockDiamondCost", 0);
    w.goldenDiamondCost = r.Int(j, path, "goldenDiamondCost", 0);
    w.isPremium = r.Bool(j, path, "isPremium");
    // This comes after the early return, so a weapon that was not an object at all is not also
    // blamed for having no stats.
    r.AtLeast(w.stats.size(), 1, Sub(path, "stats"), "entry 0 holds the stats in use");
    return w;
}

// Reads one skin and its bonuses. As with weapons, a refused object gives a default record, which
// keeps later skins at their positions in the list.
SkinData ReadSkin(RecordReader& r, const Json& j, const std::string& path) {
    SkinData s;
    if (!r.IsObject(
            j, path,
            {"id", "itemName", "description", "icon", "isDiscoveredInWorld", "unlockDiamondCost", "skinBonusValues"}))
        return s;
    ReadItem(r, j, path, s);
    s.isDiscoveredInWorld = r.Int(j, path, "isDiscoveredInWorld", 0);
    if (s.isDiscoveredInWorld >= DesignLoader::ENVIRONMENT_COUNT)
        r.Rule(Sub(path, "isDiscoveredInWorld"), "expected an environment index 0 to 2");
    s.unlockDiamondCost = r.Int(j, path, "unlockDiamondCost", 0);
    r.List(j, path, "skinBonusValues", [&](const Json& b, const std::string& p) {
        SkinBonus bonus;
        // A bonus that is not an acceptable object is left out of the list, unlike a weapon's
        // stats entry, which is appended regardless.
        if (!r.IsObject(b, p, {"skinBonusType", "skinBonusValue"})) return;
        const std::string type = r.String(b, p, "skinBonusType", true);
        const auto* found = std::find(std::begin(SKIN_BONUS_NAMES), std::end(SKIN_BONUS_NAMES), type);
        // An unknown name is reported with the value found, while an empty one adds no message
        // here. Reading then continues with the default type, so mistakes in the bonus value can
        // be found in the same pass.
        if (found == std::end(SKIN_BONUS_NAMES)) {
            if (!type.empty())
                r.Fail(Sub(p, "skinBonusType"),
                       "expected one of Health, Speed, Damage, FireRate, Gold, found " + Shown(type));
        } else {
            bonus.skinBonusType = static_cast<SkinBonusType>(found - std::begin(SKIN_BONUS_NAMES));
        }
        // Health is added to the maximum health; the others multiply.
        const bool additive = bonus.skinBonusType == SkinBonusType::Health;
        // The type has to be settled before this line, since it selects the lower bound. A health
        // bonus may be negative, down to -1000000; for a multiplier the bound is 0.
        bonus.skinBonusValue = r.Float(b, p, "skinBonusValue", additive ? -1e6f : 0.0f, !additive, 1.0f);
        s.skinBonusValues.push_back(bonus);
    });
    return s;
}

// Reads the default state of one map. The lists are positional: CheckInvariants looks at room 0 as
// the start room and compares the number of blockers with the number of rooms.
MapSaveData ReadMapSave(RecordReader& r, const Json& j, const std::string& path) {
    MapSaveData m;
    if (!r.IsObject(j, path,
                    {"roomSaveDatas", "guardSaveDatas", "trapSaveDatas", "chestSaveDatas", "blockerGoldReceived"}))
        return m;
    // Reads a list of records that hold a single boolean. The record type comes from the list's
    // value_type and the target field from the member pointer, so rooms, traps and chests share
    // this code. A refused entry is still appended, with its flag false, to keep the indices
    // aligned.
    auto flags = [&](const char* key, const char* field, auto& list, auto member) {
        r.List(j, path, key, [&](const Json& item, const std::string& p) {
            typename std::decay_t<decltype(list)>::value_type v{};
            if (r.IsObject(item, p, {field})) v.*member = r.Bool(item, p, field);
            list.push_back(v);
        });
    };
    flags("roomSaveDatas", "isUnlocked", m.roomSaveDatas, &RoomSaveData::isUnlocked);
    // Guards store a level instead of a flag, so they need a loop of their own. The upper limit
    // depends on the environment's cap and is checked in CheckInvariants.
    r.List(j, path, "guardSaveDatas", [&](const Json& item, const std::string& p) {
        GuardSaveData g;
        if (r.IsObject(item, p, {"level"})) g.level = r.Int(item, p, "level", 0);
        m.guardSaveDatas.push_back(g);
    });
    flags("trapSaveDatas", "isUnlocked", m.trapSaveDatas, &TrapSaveData::isUnlocked);
    flags("chestSaveDatas", "isOpened", m.chestSaveDatas, &ChestSaveData::isOpened);
    m.blockerGoldReceived = r.Ints(j, path, "blockerGoldReceived", 0);
    return m;
}

// Reads one kind of zombie. The result is a non-null pointer even for a refused object, because
// the registry later takes ownership of it. Stats held in lists vary by environment, while single
// values such as damageDealtToPlayer are the same in every environment.
std::unique_ptr<ZombieData> ReadZombie(RecordReader& r, const Json& j, const std::string& path) {
    auto z = std::make_unique<ZombieData>();
    if (!r.IsObject(
            j, path,
            {"zombieName", "health", "moveSpeed", "attackRange", "damageDealtToDoor", "atkDoorCD",
             "damageDealtToPlayer", "randomSpreadRange", "goldDropPerUnit", "diamondDropPerUnit", "explosiveDamage",
             "URL", "healthRF", "damageDealtToDoorRF", "atkDoorCDRF", "moveSpeedRF", "explosiveDamageRF"}))
        return z;
    z->zombieName = r.String(j, path, "zombieName", true);
    z->health = r.Ints(j, path, "health", 1);
    z->moveSpeed = r.Floats(j, path, "moveSpeed", 0.0f, true);
    z->attackRange = r.Float(j, path, "attackRange", 0.0f, true, 0.3f);
    z->damageDealtToDoor = r.Ints(j, path, "damageDealtToDoor", 0);
    z->atkDoorCD = r.Floats(j, path, "atkDoorCD", 0.0f, true);
    z->damageDealtToPlayer = r.Int(j, path, "damageDealtToPlayer", 0, 1);
    z->randomSpreadRange = r.Float(j, path, "randomSpreadRange", 0.0f, false, 0.2f);
    z->goldDropPerUnit = r.Ints(j, path, "goldDropPerUnit", 0);
    z->diamondDropPerUnit = r.Int(j, path, "diamondDropPerUnit", 0);
    z->explosiveDamage = r.Ints(j, path, "explosiveDamage", 0);
    // This and the RF fields are kept as text and are not interpreted by the loader.
    z->URL = r.String(j, path, "URL", false);
    z->healthRF = r.String(j, path, "healthRF", false);
    z->damageDealtToDoorRF = r.String(j, path, "damageDealtToDoorRF", false);
    z->atkDoorCDRF = r.String(j, path, "atkDoorCDRF", false);
    z->moveSpeedRF = r.String(j, path, "moveSpeedRF", false);
    z->explosiveDamageRF = r.String(j, path, "explosiveDamageRF", false);
    const std::string why = "one per environment";
    // Too many entries are refused as well as too few, since an extra one would belong to no
    // environment. A refused object has returned before this point and does not add six length
    // errors to its own.
    r.Exactly(z->health.size(), DesignLoader::ENVIRONMENT_COUNT, Sub(path, "health"), why);
    r.Exactly(z->moveSpeed.size(), DesignLoader::ENVIRONMENT_COUNT, Sub(path, "moveSpeed"), why);
    r.Exactly(z->damageDealtToDoor.size(), DesignLoader::ENVIRONMENT_COUNT, Sub(path, "damageDealtToDoor"), why);
    r.Exactly(z->atkDoorCD.size(), DesignLoader::ENVIRONMENT_COUNT, Sub(path, "atkDoorCD"), why);
    r.Exactly(z->goldDropPerUnit.size(), DesignLoader::ENVIRONMENT_COUNT, Sub(path, "goldDropPerUnit"), why);
    r.Exactly(z->explosiveDamage.size(), DesignLoader::ENVIRONMENT_COUNT, Sub(path, "explosiveDamage"), why);
    return z;
}

// Reads the level caps of one environment. The minimum of 1 matters to CheckInvariants, which
// counts stored levels from 0 to cap - 1: a cap of 1 leaves just level 0.
std::unique_ptr<MapObjectLevelLimitation> ReadCaps(RecordReader& r, const Json& j, const std::string& path) {
    auto c = std::make_unique<MapObjectLevelLimitation>();
    if (!r.IsObject(j, path,
                    {"gunDamageLevel", "gunFireRateLevel", "playerHealthLevel", "playerSpeedLevel", "guardLevel",
                     "barrierLevel", "trapLevel"}))
        return c;
    c->gunDamageLevel = r.Int(j, path, "gunDamageLevel", 1);
    c->gunFireRateLevel = r.Int(j, path, "gunFireRateLevel", 1);
    c->playerHealthLevel = r.Int(j, path, "playerHealthLevel", 1);
    c->playerSpeedLevel = r.Int(j, path, "playerSpeedLevel", 1);
    c->guardLevel = r.Int(j, path, "guardLevel", 1);
    c->barrierLevel = r.Int(j, path, "barrierLevel", 1);
    c->trapLevel = r.Int(j, path, "trapLevel", 1);
    return c;
}

// Fills db section by section. A section for which Member gives null keeps its defaults, and one
// bad section does not stop the others from being read, so one pass can report mistakes in
// several. List lengths that depend on level caps are not judged here, because the caps are read
// separately.
void ReadDatabase(RecordReader& r, const Json& j, const std::string& path, GameDatabase& db) {
    if (!r.IsObject(j, path,
                    {"playerUpgradeData", "weaponUpgradeData", "weaponList", "skinDatas", "mapData", "barrierData",
                     "trapData", "guardUpgradeData", "currencyBonusData"}))
        return;

    if (const Json* p = r.Member(j, path, "playerUpgradeData", false)) {
        const std::string at = Sub(path, "playerUpgradeData");
        if (r.IsObject(*p, at, {"healthStat", "speedStat", "speedAnimStat", "healthCost", "speedCost"})) {
            auto& u = db.playerUpgradeData;
            u.healthStat = r.Ints(*p, at, "healthStat", 1);
            u.speedStat = r.Floats(*p, at, "speedStat", 0.0f, true);
            u.speedAnimStat = r.Floats(*p, at, "speedAnimStat", 0.0f, true);
            u.healthCost = r.Ints(*p, at, "healthCost", 0);
            u.speedCost = r.Ints(*p, at, "speedCost", 0);
        }
    }
    if (const Json* w = r.Member(j, path, "weaponUpgradeData", false)) {
        const std::string at = Sub(path, "weaponUpgradeData");
        if (r.IsObject(*w, at, {"globalBaseStat", "damageUpgradeCost", "fireRateUpgradeCost", "weaponMat"})) {
            auto& u = db.weaponUpgradeData;
            if (const Json* b = r.Member(*w, at, "globalBaseStat", false)) {
                const std::string bp = Sub(at, "globalBaseStat");
                if (r.IsObject(*b, bp, {"damage", "fireRate"})) {
                    // These are floating-point values, while a single weapon's damage is an
                    // integer. The ranges in CheckFireRate are not applied to this fireRate.
                    u.globalBaseStat.damage = r.Float(*b, bp, "damage", 0.0f, true);
                    u.globalBaseStat.fireRate = r.Float(*b, bp, "fireRate", 0.0f, true);
                }
            }
            u.damageUpgradeCost = r.Ints(*w, at, "damageUpgradeCost", 0);
            u.fireRateUpgradeCost = r.Ints(*w, at, "fireRateUpgradeCost", 0);
            u.weaponMat = r.Names(*w, at, "weaponMat");
        }
    }
    // The size before the append is the index the new weapon will get. This holds because
    // ReadWeapon returns a record even for bad input; skipping one would make the next weapon be
    // checked with the wrong fire rate range.
    r.List(j, path, "weaponList", [&](const Json& item, const std::string& p) {
        db.weaponList.push_back(ReadWeapon(r, item, p, db.weaponList.size()));
    });
    r.List(j, path, "skinDatas",
           [&](const Json& item, const std::string& p) { db.skinDatas.push_back(ReadSkin(r, item, p)); });

    if (const Json* m = r.Member(j, path, "mapData", false)) {
        const std::string at = Sub(path, "mapData");
        if (r.IsObject(*m, at, {"defaultMapSaveData", "map", "zombieSpawnAmount", "URL", "zombieRangeFetch"})) {
            auto& md = db.mapData;
            r.List(*m, at, "defaultMapSaveData", [&](const Json& item, const std::string& p) {
                md.defaultMapSaveData.push_back(ReadMapSave(r, item, p));
            });
            // An empty name: the environment has no layout yet.
            r.List(*m, at, "map", [&](const Json& item, const std::string& p) {
                std::string name;
                // If the value is refused, name stays empty and is still appended, so index e of
                // the list remains environment e.
                r.StringValue(item, p, false, name);
                md.map.push_back(name);
            });
            r.List(*m, at, "zombieSpawnAmount", [&](const Json& item, const std::string& p) {
                ZombieSpawnAmount row;
                // The row is appended even when refused, which keeps the index of the waves after
                // it. How many entries it may have depends on zombieData and is checked later.
                if (r.IsObject(item, p, {"zombieType"})) row.zombieType = r.Ints(item, p, "zombieType", 0);
                md.zombieSpawnAmount.push_back(row);
            });
            md.URL = r.String(*m, at, "URL", false);
            md.zombieRangeFetch = r.String(*m, at, "zombieRangeFetch", false);
        }
    }
    if (const Json* b = r.Member(j, path, "barrierData", false)) {
        const std::string at = Sub(path, "barrierData");
        if (r.IsObject(*b, at, {"upgradeCost", "healthUpgradeStat", "rebuildAllDiamondCost"})) {
            db.barrierData.upgradeCost = r.Ints(*b, at, "upgradeCost", 0);
            db.barrierData.healthUpgradeStat = r.Ints(*b, at, "healthUpgradeStat", 1);
            db.barrierData.rebuildAllDiamondCost = r.Ints(*b, at, "rebuildAllDiamondCost", 0);
        }
    }
    if (const Json* t = r.Member(j, path, "trapData", false)) {
        const std::string at = Sub(path, "trapData");
        if (r.IsObject(*t, at, {"upgradeCost", "damageUpgradeStat"})) {
            db.trapData.upgradeCost = r.Ints(*t, at, "upgradeCost", 0);
            db.trapData.damageUpgradeStat = r.Ints(*t, at, "damageUpgradeStat", 0);
        }
    }
    if (const Json* g = r.Member(j, path, "guardUpgradeData", false)) {
        const std::string at = Sub(path, "guardUpgradeData");
        if (r.IsObject(*g, at, {"upgradeCost", "upgradeMaterials"})) {
            db.guardUpgradeData.upgradeCost = r.Ints(*g, at, "upgradeCost", 0);
            db.guardUpgradeData.upgradeMaterials = r.Names(*g, at, "upgradeMaterials");
        }
    }
    if (const Json* c = r.Member(j, path, "currencyBonusData", false)) {
        const std::string at = Sub(path, "currencyBonusData");
        if (r.IsObject(*c, at, {"URL", "diamondRangeFetch", "diamondBonusEachLevel"})) {
            db.currencyBonusData.URL = r.String(*c, at, "URL", false);
            db.currencyBonusData.diamondRangeFetch = r.String(*c, at, "diamondRangeFetch", false);
            db.currencyBonusData.diamondBonusEachLevel = r.Ints(*c, at, "diamondBonusEachLevel", 0);
        }
    }
}

// The rules across records: what the game reads must exist.
void CheckInvariants(RecordReader& r, const DesignContent& c) {
    // The database must exist here; Read creates it before any reading starts. The checks below
    // report through r and change nothing, and they continue after a failure so that several
    // broken rules show up together.
    const GameDatabase& db = *c.gameDatabase;
    const int envs = DesignLoader::ENVIRONMENT_COUNT;
    const std::string g = "gameDatabase";

    // Items are found by id as a position in their list.
    auto idsArePositions = [&r, &g](const auto& list, const char* name) {
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].id != static_cast<int32_t>(i))
                r.Rule(Sub(At(Sub(g, name), i), "id"), "expected " + std::to_string(i) + " (the item's position in " +
                                                           name + "), found " + std::to_string(list[i].id));
    };
    r.AtLeast(db.weaponList.size(), DesignLoader::MIN_WEAPONS, Sub(g, "weaponList"), "one per WeaponID");
    idsArePositions(db.weaponList, "weaponList");
    r.AtLeast(db.skinDatas.size(), DesignLoader::MIN_SKINS, Sub(g, "skinDatas"), "one per SkinID in use");
    idsArePositions(db.skinDatas, "skinDatas");
    r.AtLeast(db.weaponUpgradeData.weaponMat.size(), DesignLoader::MIN_WEAPON_MATERIALS,
              Sub(g, "weaponUpgradeData.weaponMat"), "normal, locked preview and golden looks");

    // Level caps: one set per environment. Stored upgrade levels carry over to the next
    // environment, so a cap may not fall from one environment to the next.
    const std::string capsPath = "mapObjectLevelLimitation";
    r.Exactly(c.mapObjectLevelLimitation.size(), envs, capsPath, "one per environment");
    // Pairs the JSON name of a cap with its member, so one loop can compare the fields and name
    // the one that failed. The global flag marks levels that carry over between environments.
    struct CapField {
        const char* name;
        int32_t MapObjectLevelLimitation::*field;
        bool global;
    };
    // guardLevel is the exception: guards keep their levels in the save data of each map, so a
    // later environment may have a lower guard cap.
    const CapField capFields[] = {
        {"gunDamageLevel", &MapObjectLevelLimitation::gunDamageLevel, true},
        {"gunFireRateLevel", &MapObjectLevelLimitation::gunFireRateLevel, true},
        {"playerHealthLevel", &MapObjectLevelLimitation::playerHealthLevel, true},
        {"playerSpeedLevel", &MapObjectLevelLimitation::playerSpeedLevel, true},
        {"guardLevel", &MapObjectLevelLimitation::guardLevel, false},
        {"barrierLevel", &MapObjectLevelLimitation::barrierLevel, true},
        {"trapLevel", &MapObjectLevelLimitation::trapLevel, true},
    };
    // The highest value of one cap over the environments. Starting at 1 keeps the result positive
    // even for an empty list, so the unsigned n - 1 used below cannot wrap around.
    auto maxCap = [&](int32_t MapObjectLevelLimitation::*field) {
        int32_t m = 1;
        for (const auto& caps : c.mapObjectLevelLimitation) m = std::max(m, (*caps).*field);
        return static_cast<size_t>(m);
    };
    for (const CapField& f : capFields) {
        if (!f.global) continue;
        // Starts at 1 because each environment is compared with the one before it. Caps of 5, 8
        // and 7 fail at e = 2, where 7 is below 8. Comparing neighbours is enough to prove that
        // the whole row does not fall.
        for (size_t e = 1; e < c.mapObjectLevelLimitation.size(); ++e) {
            const int32_t before = (*c.mapObjectLevelLimitation[e - 1]).*(f.field);
            const int32_t now = (*c.mapObjectLevelLimitation[e]).*(f.field);
            if (now < before)
                r.Rule(Sub(At(capsPath, e), f.name), "expected at least " + std::to_string(before) +
                                                         " (the cap of environment " + std::to_string(e - 1) +
                                                         "; stored levels carry over), found " + std::to_string(now));
        }
    }

    // Lists read at a stored level L cover L = 0 .. cap - 1; prices of the next level
    // are not read at the cap. Tables read at L + 1 need one entry more.
    const size_t health = maxCap(&MapObjectLevelLimitation::playerHealthLevel);
    // Each table is measured against the highest cap of its own kind, since one table serves every
    // environment.
    const size_t speed = maxCap(&MapObjectLevelLimitation::playerSpeedLevel);
    const size_t damage = maxCap(&MapObjectLevelLimitation::gunDamageLevel);
    const size_t fireRate = maxCap(&MapObjectLevelLimitation::gunFireRateLevel);
    const size_t barrier = maxCap(&MapObjectLevelLimitation::barrierLevel);
    const size_t trap = maxCap(&MapObjectLevelLimitation::trapLevel);
    const size_t guard = maxCap(&MapObjectLevelLimitation::guardLevel);
    // Builds the reason shown for a stat table. A highest cap of 10 gives "levels 0 to 9", which
    // is ten entries.
    auto levels = [](const char* cap, size_t n) {
        return std::string("levels 0 to ") + std::to_string(n - 1) + " under the highest " + cap + " cap";
    };
    // Builds the reason shown for a price table. With a cap of 10, prices are needed at levels 0
    // to 8. Read at the level itself that takes 9 entries; read at level + 1 the last index is 9,
    // so it takes 10. This is why some checks below pass the cap less one and others the full cap.
    auto prices = [](const char* cap, size_t n, bool shifted) {
        return std::string("a price for each level below the highest ") + cap + " cap (" + std::to_string(n) +
               "), read at level" + (shifted ? " + 1" : "");
    };
    const std::string pu = Sub(g, "playerUpgradeData");
    r.AtLeast(db.playerUpgradeData.healthStat.size(), health, Sub(pu, "healthStat"),
              levels("playerHealthLevel", health));
    r.AtLeast(db.playerUpgradeData.healthCost.size(), health - 1, Sub(pu, "healthCost"),
              prices("playerHealthLevel", health, false));
    r.AtLeast(db.playerUpgradeData.speedStat.size(), speed, Sub(pu, "speedStat"), levels("playerSpeedLevel", speed));
    r.AtLeast(db.playerUpgradeData.speedAnimStat.size(), speed, Sub(pu, "speedAnimStat"),
              levels("playerSpeedLevel", speed));
    r.AtLeast(db.playerUpgradeData.speedCost.size(), speed - 1, Sub(pu, "speedCost"),
              prices("playerSpeedLevel", speed, false));
    const std::string wu = Sub(g, "weaponUpgradeData");
    // Weapon prices are read at level + 1, so the full cap is required, unlike the player's prices
    // above.
    r.AtLeast(db.weaponUpgradeData.damageUpgradeCost.size(), damage, Sub(wu, "damageUpgradeCost"),
              prices("gunDamageLevel", damage, true));
    r.AtLeast(db.weaponUpgradeData.fireRateUpgradeCost.size(), fireRate, Sub(wu, "fireRateUpgradeCost"),
              prices("gunFireRateLevel", fireRate, true));
    const std::string bd = Sub(g, "barrierData");
    r.AtLeast(db.barrierData.upgradeCost.size(), barrier, Sub(bd, "upgradeCost"),
              prices("barrierLevel", barrier, true));
    r.AtLeast(db.barrierData.healthUpgradeStat.size(), barrier, Sub(bd, "healthUpgradeStat"),
              levels("barrierLevel", barrier));
    r.AtLeast(db.barrierData.rebuildAllDiamondCost.size(), barrier, Sub(bd, "rebuildAllDiamondCost"),
              levels("barrierLevel", barrier));
    const std::string td = Sub(g, "trapData");
    // Trap prices are shifted by one because entry 0 is the price of the unlock.
    r.AtLeast(db.trapData.upgradeCost.size(), trap, Sub(td, "upgradeCost"),
              "entry 0 unlocks a trap; " + prices("trapLevel", trap, true));
    r.AtLeast(db.trapData.damageUpgradeStat.size(), trap, Sub(td, "damageUpgradeStat"), levels("trapLevel", trap));
    const std::string gd = Sub(g, "guardUpgradeData");
    // With a highest guard cap of 3, entry 0 hires the guard and entries 1 and 2 pay for levels 2
    // and 3, so three entries are enough.
    r.AtLeast(db.guardUpgradeData.upgradeCost.size(), guard, Sub(gd, "upgradeCost"),
              "entry 0 hires a guard, entry L prices level L + 1 below the highest guardLevel cap (" +
                  std::to_string(guard) + ")");
    r.AtLeast(db.guardUpgradeData.upgradeMaterials.size(), guard, Sub(gd, "upgradeMaterials"),
              "an outfit for each guard level 1 to " + std::to_string(guard));

    // Map table: one layout and one default state per environment, a wave per level.
    const std::string md = Sub(g, "mapData");
    r.Exactly(db.mapData.defaultMapSaveData.size(), envs, Sub(md, "defaultMapSaveData"), "one per environment");
    r.Exactly(db.mapData.map.size(), envs, Sub(md, "map"), "one layout file per environment");
    r.AtLeast(db.mapData.zombieSpawnAmount.size(), DesignLoader::MIN_WAVES, Sub(md, "zombieSpawnAmount"),
              "past the table the wave is drawn among the last five rows");
    // Goes by the length of the list and not by envs, because a wrong length has been reported
    // above but has not ended the checks.
    for (size_t e = 0; e < db.mapData.defaultMapSaveData.size(); ++e) {
        const MapSaveData& m = db.mapData.defaultMapSaveData[e];
        const std::string p = At(Sub(md, "defaultMapSaveData"), e);
        r.AtLeast(m.roomSaveDatas.size(), e == 0 ? 3 : 1, Sub(p, "roomSaveDatas"),
                  e == 0 ? "the inventory button of the first environment watches its third room" : "the start room");
        // The emptiness test protects the access to room 0; an empty list has already been
        // reported by the rule above.
        if (!m.roomSaveDatas.empty() && !m.roomSaveDatas[0].isUnlocked)
            r.Rule(Sub(At(Sub(p, "roomSaveDatas"), 0), "isUnlocked"), "expected true (the room open from the start)");
        // Three rooms need two blockers. With no rooms the unsigned subtraction would wrap to a
        // huge number, so that case is skipped.
        if (!m.roomSaveDatas.empty())
            r.Exactly(m.blockerGoldReceived.size(), m.roomSaveDatas.size() - 1, Sub(p, "blockerGoldReceived"),
                      "one per blocker: one fewer than rooms");
        // The list of caps may be shorter than the list of maps when its own length rule has
        // failed, so the index is tested before use.
        if (e < c.mapObjectLevelLimitation.size()) {
            const int32_t cap = c.mapObjectLevelLimitation[e]->guardLevel;
            for (size_t i = 0; i < m.guardSaveDatas.size(); ++i)
                if (m.guardSaveDatas[i].level > cap)
                    r.Rule(Sub(At(Sub(p, "guardSaveDatas"), i), "level"), "expected at most " + std::to_string(cap) +
                                                                              " (guardLevel cap of environment " +
                                                                              std::to_string(e) + ")");
        }
    }
    for (size_t e = 0; e < db.mapData.map.size(); ++e) {
        const std::string& name = db.mapData.map[e];
        const std::string p = At(Sub(md, "map"), e);
        // A later environment may go without a layout. The continue also keeps empty names away
        // from the path and duplicate checks, so several environments can be empty at once.
        if (name.empty()) {
            if (e == 0) r.Rule(p, "expected the layout file of environment 0 (every game starts there)");
            continue;
        }
        // The form of the name is checked here, before LoadDirectory goes on to load the layouts
        // it names.
        if (!MapLayout::IsContentPath(name))
            r.Rule(p, "expected a layout file inside the content folder (a relative path of the form maps/env" +
                          std::to_string(e) + ".json, without \"..\"), found " + Shown(name));
        // Looks back at earlier environments only, so a shared file is reported at the later one.
        // If all three used the same file, environment 1 would get one message and environment 2
        // would get two.
        for (size_t k = 0; k < e; ++k)
            if (db.mapData.map[k] == name)
                r.Rule(p, "expected a layout of its own, " + Shown(name) + " is also environment " + std::to_string(k) +
                              "'s");
    }

    r.AtLeast(c.zombieData.size(), 1, "zombieData", "the kinds the waves count");
    // A row with fewer entries than there are kinds is accepted. With three kinds of zombie, a row
    // of four is refused, because its last count would refer to no kind.
    for (size_t w = 0; w < db.mapData.zombieSpawnAmount.size(); ++w) {
        const size_t kinds = db.mapData.zombieSpawnAmount[w].zombieType.size();
        if (kinds > c.zombieData.size())
            r.Rule(Sub(At(Sub(md, "zombieSpawnAmount"), w), "zombieType"),
                   "expected at most " + std::to_string(c.zombieData.size()) +
                       " entries (one per kind of zombieData), found " + std::to_string(kinds));
    }
}

// Reads the parsed document into `out` when every record and rule passes.
bool Read(const Json& root, const std::string& file, DesignContent& out, std::vector<std::string>& errors) {
    // The caller's list may already hold errors, so success is judged by whether it has grown and
    // not by whether it is empty.
    const size_t before = errors.size();
    RecordReader r(file, errors);
    DesignContent c;
    // Both objects are created up front, so they exist even when their sections are missing.
    // CheckInvariants dereferences the first, and Register dereferences both.
    c.gameDatabase = std::make_unique<GameDatabase>();
    c.tutorial = std::make_unique<TutorialSettings>();
    if (r.IsObject(root, "", {"gameDatabase", "zombieData", "mapObjectLevelLimitation", "tutorial"})) {
        if (const Json* db = r.Member(root, "", "gameDatabase", false))
            ReadDatabase(r, *db, "gameDatabase", *c.gameDatabase);
        r.List(root, "", "zombieData",
               [&](const Json& item, const std::string& p) { c.zombieData.push_back(ReadZombie(r, item, p)); });
        r.List(root, "", "mapObjectLevelLimitation", [&](const Json& item, const std::string& p) {
            c.mapObjectLevelLimitation.push_back(ReadCaps(r, item, p));
        });
        if (const Json* t = r.Member(root, "", "tutorial", false))
            if (r.IsObject(*t, "tutorial", {"skipTutorial"}))
                c.tutorial->skipTutorial = r.Bool(*t, "tutorial", "skipTutorial");
    }
    // The rules across records run only when AllRead holds. Placeholder records left by refused
    // values would otherwise cause further errors that hide the real one.
    if (r.AllRead()) CheckInvariants(r, c);
    if (errors.size() != before) return false;
    // The only write to out, made after every check has passed.
    out = std::move(c);
    return true;
}

}  // namespace

bool DesignLoader::LoadText(std::string_view text, const std::string& fileLabel, DesignContent& out,
                            std::vector<std::string>& errors) {
    // The label goes into messages, so it is made printable once here and used in that form by the
    // parser, the readers and the exception handler.
    const std::string file = JsonText::Printable(fileLabel);
    try {
        Json root;
        std::string error;
        // A syntax error ends the load with a single message, since there is no document left to
        // check.
        if (!JsonText::Parse(text, file, MAX_NESTING, root, error)) {
            errors.push_back(error);
            return false;
        }
        return Read(root, file, out, errors);
    } catch (const std::exception& e) {
        // The readers check each value before converting it, so this is running out of memory;
        // whatever it is, it must not leave the loader.
        errors.push_back(file + ": cannot be loaded: " + JsonText::Excerpt(e.what()));
        return false;
    }
}

// Reads the file within the size limit and passes its text on to LoadText. The path serves as the
// label, so errors name the file they came from. On failure out is untouched.
bool DesignLoader::LoadFile(const std::string& path, DesignContent& out, std::vector<std::string>& errors) {
    std::string text, error;
    if (!JsonText::ReadFile(path, MAX_FILE_BYTES, "design data file",
                            std::string("the design data file (content/") + FILE_NAME + ")", text, error)) {
        errors.push_back(error);
        return false;
    }
    return LoadText(text, path, out, errors);
}

// Loads the design file and then the map layouts it names. The order is fixed: the layouts need
// the checked design content, and errors in it end the load before a layout is opened.
bool DesignLoader::LoadDirectory(const std::string& dir, DesignContent& out, std::vector<std::string>& errors) {
    DesignContent content;
    if (!LoadFile(engine::Paths::Join(dir, FILE_NAME), content, errors)) return false;
    if (!MapLayout::LoadAll(dir, content, content.mapLayouts, errors)) return false;
    // Content and layouts are handed over together, so the caller does not receive a design whose
    // layouts failed to load.
    out = std::move(content);
    return true;
}

// Performs the same load as the game and then discards the result, so a check and a real load
// follow the same rules. The list of files is optional and may be null.
bool DesignLoader::ValidateDirectory(const std::string& dir, std::vector<std::string>& errors,
                                     std::vector<std::string>* filesRead) {
    DesignContent content;
    const bool ok = LoadDirectory(dir, content, errors);
    if (filesRead) {
        // The design file comes first, then the layouts, an order the caller can rely on to tell
        // them apart. After a failed load content is still empty, so this path is the one entry
        // added.
        filesRead->push_back(engine::Paths::Join(dir, FILE_NAME));
        for (const auto& layout : content.mapLayouts)
            if (layout) filesRead->push_back(layout->file);
    }
    return ok;
}

// Replaces the design assets in the registry with the given ones. It expects content from a
// successful load: the database, the tutorial and each entry of the zombie and cap lists must be
// non-null, while missing layouts are skipped.
void DesignLoader::Register(engine::AssetRegistry& registry, DesignContent&& content) {
    // The pointer argument serves just to select the type T and is not read. The assets are first
    // collected in a separate list, so that unloading them does not disturb the search.
    auto unloadAll = [&registry]<typename T>(T*) {
        std::vector<T*> old;
        registry.FindAll(old);
        for (T* a : old) registry.Unload(a);
    };
    // Old assets go before new ones are added. In the other order these calls would also find and
    // unload the new ones.
    unloadAll(static_cast<GameDatabase*>(nullptr));
    unloadAll(static_cast<ZombieData*>(nullptr));
    unloadAll(static_cast<MapObjectLevelLimitation*>(nullptr));
    unloadAll(static_cast<TutorialSettings*>(nullptr));
    unloadAll(static_cast<MapLayoutData*>(nullptr));

    content.gameDatabase->SetName("GameDatabase");
    registry.Add(std::move(content.gameDatabase));
    for (auto& z : content.zombieData) {
        // The name is set before the move, because the pointer in content is empty afterwards. The
        // same order is used for the other assets.
        z->SetName(z->zombieName);
        registry.Add(std::move(z));
    }
    for (size_t e = 0; e < content.mapObjectLevelLimitation.size(); ++e) {
        // The suffix is the list index, which is the environment number: the first set of caps
        // becomes MapObjectLevelLimitation_0.
        content.mapObjectLevelLimitation[e]->SetName("MapObjectLevelLimitation_" + std::to_string(e));
        registry.Add(std::move(content.mapObjectLevelLimitation[e]));
    }
    content.tutorial->SetName("GameTutorial");
    registry.Add(std::move(content.tutorial));
    for (auto& layout : content.mapLayouts) {
        if (!layout) continue;
        // Uses the layout's own environment number, so a skipped entry does not shift the names of
        // those after it.
        layout->SetName("MapLayout_" + std::to_string(layout->environment));
        registry.Add(std::move(layout));
    }
    // The lists still hold pointers that were moved from, so the caller's object is reset to a
    // plain empty state.
    content = DesignContent{};
}

// Loads and checks everything before the registry is touched. If this returns false, the assets
// registered earlier are still in place and errors holds the reasons.
bool DesignLoader::LoadInto(engine::AssetRegistry& registry, const std::string& dir, std::vector<std::string>& errors) {
    DesignContent content;
    if (!LoadDirectory(dir, content, errors)) return false;
    Register(registry, std::move(content));
    return true;
}
