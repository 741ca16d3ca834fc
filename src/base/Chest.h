#pragma once
// A chest standing in the map, opened once per environment. The player stepping on it pops up
// the "open" button; a drone chest opens at once, a currency chest after a watched rewarded
// video. Opening grants the content, records the chest as opened (one store commit with the
// reward, so a chest never pays twice nor is lost), pauses the game and runs the
// presentation over a full-screen layer; its claim button brings the content into play,
// resumes the game and takes the chest away. A chest restored as opened never shows.
// Bus: none of its own (the content raises GoldChange, DiamondChange through PlayerSave).
// Clock: real time (the popup and the presentation run while the game is paused).
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Collider;
}  // namespace engine
class ChestAnim;
class IChest;
class PopScale;

class Chest : public engine::Component {
public:
    static constexpr const char* PLACEMENT_PREFIX = "Open";  // + the kind's name: "OpenCurrencyChest"

    bool isOpened = false;         // restored from the map record before the chest starts
    int32_t id = 0;                // position in the map's chest list and in chestSaveDatas
    engine::Event<Chest&> onOpen;  // opened: the map writes the record
    engine::Ref<engine::GameObject> canvasOverlay;  // the presentation layer, with the claim button
    engine::Ref<PopScale> canvasPopUp;
    engine::Ref<engine::Button> openBtn;
    engine::Ref<engine::Button> claimBtn;
    engine::Ref<ChestAnim> chestAnim;
    IChest* iChest = nullptr;  // the content on this object, taken when it starts; see Content()

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnDisable() override { playerOn = false; }  // a claimed chest sees no one leave

    void OpenBtnCase();
    void OpenBtnFunction();
    void ClaimBtnFunction();

    // iChest while the component behind it lives, else null.
    IChest* Content() const;
    bool IsPopUpShown() const;
    bool IsPresenting() const { return presenting; }
    bool IsPlayerOn() const { return playerOn; }
    // The rewarded-video placement of a chest kind.
    static std::string Placement(const IChest& content);

private:
    void ShowPopUp(bool show);

    engine::Ref<engine::Component> content;
    bool presenting = false;  // opened and not yet claimed
    bool playerOn = false;
};
