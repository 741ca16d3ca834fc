#pragma once
// An unlock stand: the price is painted on the floor from the start; stepping on it pops up a
// price button (red while the gold is short, white once it is enough), and a tap takes the
// whole price at once and hands the purchase to the unlockable on the same object (the guard
// post's or the trap's IUnlockObject). Too little gold shakes the button and changes nothing.
// There is no video alternative. A stand sells once: after the sale it closes and takes no
// more taps, so a tap while the unlockable is still shrinking it away cannot charge twice.
// Bus: hears GoldChange (the popup's price colour while the player stands on it); raises
// GoldChange through PlayerSave when it takes the price. Clock: real time (the popup).
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class RectTransform;
class Text;
}  // namespace engine
class IUnlockObject;
class PopScale;

class UnlockObject : public engine::Component {
public:
    static constexpr const char* ANALYTICS_POSITION = "unlock";

    engine::Ref<PopScale> canvasPopUp;
    engine::Ref<engine::RectTransform> unlockBtnTransform;
    engine::Ref<engine::Button> unlockBtn;
    engine::Ref<engine::Text> unlockCostText;        // in the popup
    engine::Ref<engine::Text> unlockCostGroundText;  // painted on the floor
    IUnlockObject* iUnlockObject = nullptr;          // the one on this object, taken in Init; see Unlockable()
    bool inUnlockZone = false;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    void Init();
    void InitEvent();
    void OnClick();
    void OnGoldChange();
    // The price into the popup, coloured by what the player can pay.
    void LoadData();

    // iUnlockObject while the component that implements it lives, else null.
    IUnlockObject* Unlockable() const;
    bool IsSold() const { return sold; }

private:
    int32_t Cost() const;

    engine::Ref<engine::Component> unlockable;  // the component behind iUnlockObject
    bool sold = false;
};
