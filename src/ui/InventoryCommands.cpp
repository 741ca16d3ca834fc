/*
 * Answers a console query with a JSON picture of the inventory, taken from the design database,
 * the player's save and the live objects of the scene. The registered handler finds those sources,
 * then passes them to Weapons, Skins and OnShow, which read them and change nothing. The database
 * is required; the panel and the player are optional, and a missing one yields false or null
 * values instead of an error.
 */
#include "ui/InventoryCommands.h"

#include "combat/PlayerController.h"
#include "combat/PlayerSkin.h"
#include "combat/PlayerWeapon.h"
#include "combat/Weapon.h"
#include "data/GameDatabase.h"
#include "data/PlayerSave.h"
#include "data/Utilities.h"
#include "ui/UIInventory.h"
#include "ui/UIManager.h"

namespace holdout {
namespace {

// The switch has no default case, so a compiler warning can point out a newly added state. A value
// outside the enum falls through to "Unknown".
const char* StateName(WeaponState s) {
    switch (s) {
        case WeaponState::Undiscovered: return "Undiscovered";
        case WeaponState::Unlockable: return "Unlockable";
        case WeaponState::Unlocked: return "Unlocked";
        case WeaponState::Golden: return "Golden";
    }
    return "Unknown";
}

const char* StateName(SkinState s) {
    switch (s) {
        case SkinState::Undiscovered: return "Undiscovered";
        case SkinState::Unlockable: return "Unlockable";
        case SkinState::Unlocked: return "Unlocked";
    }
    return "Unknown";
}

// Takes a plain int because the preview reports its material as an index. An index that is neither
// locked nor golden reads as "normal".
const char* MaterialName(int m) {
    switch (m) {
        case UIPreviewWeapon::MAT_LOCKED: return "locked";
        case UIPreviewWeapon::MAT_GOLDEN: return "golden";
        default: return "normal";
    }
}

// Checks that the manager exists before asking for its instance. The component must sit on the
// inventoryPanel object itself, which is where InventoryPrefab::Build puts it; otherwise the
// result is null and the panel counts as absent.
UIInventory* FindInventory() {
    if (!UIManager::IsExist()) return nullptr;
    engine::GameObject* panel = UIManager::Instance()->inventoryPanel.Get();
    return panel ? panel->GetComponent<UIInventory>() : nullptr;
}

// Whether the player holds this model now (its object is the one switched on).
template <typename Ref>
bool Carried(const std::vector<Ref>& list, size_t i) {
    // The index is the item's position in the database list, not its id, so the player's models
    // must be in the same order. A list that is too short or an empty reference counts as not
    // carried. The compile-time test below lets one template take references to game objects and
    // to components.
    if (i >= list.size() || !list[i]) return false;
    const auto* o = list[i].Get();
    if constexpr (requires { o->ActiveSelf(); }) return o->ActiveSelf();
    else return o->GetGameObject().ActiveSelf();
}

Json Weapons(const GameDatabase& db, const PlayerWeapon* holder) {
    Json list = Json::array();
    const int inUse = PlayerSave::GetWeaponIsUsing();
    for (size_t i = 0; i < db.weaponList.size(); ++i) {
        const WeaponLocalData& w = db.weaponList[i];
        const WeaponState s = PlayerSave::GetWeaponState(w);
        Json j;
        j["id"] = w.id;
        j["name"] = w.itemName;
        j["state"] = StateName(s);
        j["premium"] = w.isPremium;
        j["level"] = PlayerSave::GetWeaponLevel(w);
        // The diamonds the next step costs: the unlock, then the golden form; none after.
        j["price"] = s == WeaponState::Unlockable ? Json(w.unlockDiamondCost)
                     : s == WeaponState::Unlocked ? Json(w.goldenDiamondCost)
                                                  : Json(nullptr);
        // Both costs are listed whatever the state, while price follows it. With costs of 50 and
        // 120, an unlockable weapon has price 50, an unlocked one 120, and an undiscovered or
        // golden one null.
        j["unlockCost"] = w.unlockDiamondCost;
        j["goldenCost"] = w.goldenDiamondCost;
        j["equipped"] = inUse == w.id;
        // Comes from the live models, whereas equipped comes from the save, so the two can differ.
        // Without a player it is false.
        j["carried"] = holder && Carried(holder->weaponList, i);
        list.push_back(std::move(j));
    }
    return list;
}

Json Skins(const GameDatabase& db, const PlayerSkin* skin) {
    Json list = Json::array();
    const int inUse = PlayerSave::GetSkinIsUsing();
    for (size_t i = 0; i < db.skinDatas.size(); ++i) {
        const SkinData& s = db.skinDatas[i];
        const SkinState state = PlayerSave::GetSkinState(s);
        Json j;
        j["id"] = s.id;
        j["name"] = s.itemName;
        j["state"] = StateName(state);
        j["price"] = state == SkinState::Unlockable ? Json(s.unlockDiamondCost) : Json(nullptr);
        j["unlockCost"] = s.unlockDiamondCost;
        j["equipped"] = inUse == s.id;
        j["carried"] = skin && Carried(skin->skins, i);
        list.push_back(std::move(j));
    }
    return list;
}

Json OnShow(const UIInventory& inventory) {
    Json j;
    const UIInventoryWeaponTab* guns = inventory.uiInventoryWeaponTab.Get();
    const UIPreviewWeapon* gun = guns ? guns->uiPreviewWeapon.Get() : nullptr;
    // A negative index means nothing is on show and becomes null, so a reader can tell it from
    // model 0.
    j["weapon"] = gun && gun->ShownWeapon() >= 0 ? Json(gun->ShownWeapon()) : Json(nullptr);
    j["material"] = gun ? MaterialName(gun->ShownMaterial()) : "normal";
    j["light"] = gun && gun->LightOn();
    const UIInventorySkinTab* skins = inventory.uiInventorySkinTab.Get();
    const UIPreviewSkin* skin = skins ? skins->uiPreviewSkin.Get() : nullptr;
    j["skin"] = skin && skin->ShownSkin() >= 0 ? Json(skin->ShownSkin()) : Json(nullptr);
    return j;
}

}  // namespace

// The handler captures nothing and looks up its sources on each call, so no pointer is kept
// between calls.
void RegisterInventoryCommands(Console& console) {
    console.Register({"inventory", {}, "open, tab (0 guns, 1 skins), weapons and skins (state, price, equipped, "
                                       "carried), onShow",
                      [](const CommandArgs&, Json& r) {
                          const GameDatabase* db = Tamsk::Utilities::GameDB();
                          if (!db) {
                              r["error"] = "no design data is loaded";
                              return false;
                          }
                          const UIInventory* inventory = FindInventory();
                          const PlayerController* player = Tamsk::Utilities::Player();
                          r["open"] = inventory && inventory->IsOpen();
                          // Without a panel this is 0, the same as the guns tab; onShow is null in
                          // that case and tells the two apart.
                          r["tab"] = inventory ? inventory->lastTab : 0;
                          r["weapons"] = Weapons(*db, player ? player->weaponController.Get() : nullptr);
                          r["skins"] = Skins(*db, player ? player->skinController.Get() : nullptr);
                          r["onShow"] = inventory ? OnShow(*inventory) : Json(nullptr);
                          return true;
                      }});
}

}  // namespace holdout
