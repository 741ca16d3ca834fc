/*
 * Remembers the last total of each currency and turns a change event, which carries the new total,
 * into a gain by subtraction. Start reads the saved totals first; from 0, the first event would
 * show the whole balance as gained.
 */
#include "ui/CurrencyPopups.h"

#include <string>

#include "data/PlayerSave.h"
#include "foundation/GameEvents.h"
#include "kit/UITextPopupManager.h"

namespace {

void Pop(engine::Ref<TextPopupPool> UITextPopupManager::*pool, int32_t gained) {
    if (gained <= 0 || !UITextPopupManager::IsExist()) return;
    if (TextPopupPool* p = (UITextPopupManager::Instance()->*pool).Get()) p->Popup("+" + std::to_string(gained));
}

}  // namespace

void CurrencyPopups::Start() {
    gold = PlayerSave::Gold();
    diamond = PlayerSave::Diamond();
    auto& bus = Observer::Instance();
    bus.AddObserver(EventID::GoldChange, CallbackObserverParam::Bind(this, &CurrencyPopups::OnGold));
    bus.AddObserver(EventID::DiamondChange, CallbackObserverParam::Bind(this, &CurrencyPopups::OnDiamond));
}

void CurrencyPopups::OnGold(EventData data) {
    const int32_t total = Payload<EventID::GoldChange>(data);
    Pop(&UITextPopupManager::goldTextPool, total - gold);
    // Stored after a loss too, so the next gain counts from the lower total.
    gold = total;
}

void CurrencyPopups::OnDiamond(EventData data) {
    const int32_t total = Payload<EventID::DiamondChange>(data);
    Pop(&UITextPopupManager::diamondTextPool, total - diamond);
    diamond = total;
}
