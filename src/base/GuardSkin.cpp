/*
 * Dresses the guard for his level by putting the material named in the design data on the figure's
 * clothes.
 */
#include "base/GuardSkin.h"

#include <string>

#include "data/GameDatabase.h"
#include "data/Utilities.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"

void GuardSkin::GetMaterialData(int32_t lev) {
    engine::Renderer* r = skinnedMesh.Get();
    const GameDatabase* db = Tamsk::Utilities::GameDB();
    if (!r || !db || lev < 1) return;
    const auto& outfits = db->guardUpgradeData.upgradeMaterials;
    // The check above has ruled out levels below 1, so the cast cannot wrap. With 5 entries, level
    // 5 uses index 4 and level 6 logs an error and keeps the current outfit.
    if (static_cast<size_t>(lev) > outfits.size()) {
        engine::Log::Error("GuardSkin " + GetGameObject().Path() + ": level " + std::to_string(lev) +
                           " has no guardUpgradeData.upgradeMaterials entry (" + std::to_string(outfits.size()) +
                           "); the outfit stays");
        return;
    }
    r->SetMaterial(outfits[static_cast<size_t>(lev - 1)]);
}
