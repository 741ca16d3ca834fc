#pragma once
// The scene's two pools of floating value texts, one for gold and one for diamonds; their
// labels carry a UITextPopup. Collecting code pops a label with the amount
// (goldTextPool->Popup("+1")). Scene singleton; no bus events.
#include "engine/core/Ref.h"
#include "foundation/Singleton.h"
#include "foundation/TextPopupPool.h"

class UITextPopupManager : public Singleton<UITextPopupManager> {
public:
    engine::Ref<TextPopupPool> goldTextPool;
    engine::Ref<TextPopupPool> diamondTextPool;
};
