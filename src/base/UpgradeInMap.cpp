/*
 * Turns a floor zone into a popup of upgrade buttons, leaving the choice of buttons to the
 * IUpgradeInMap beside it. Init has to come before InitObserver, because the kind sets in its own
 * Init the EventID that is subscribed there. Entering the zone shows the group and loads the
 * buttons, and leaving it or a level start closes the group.
 */
#include "base/UpgradeInMap.h"

#include <vector>

#include "base/IUpgradeInMap.h"
#include "base/OfferRequests.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "foundation/Observer.h"
#include "kit/PopScale.h"

void UpgradeInMap::Init() {
    InteractableInMap::Init();
    // A kind already assigned by the builder is kept; otherwise the first component that casts to
    // IUpgradeInMap is taken.
    if (!iUpgradeInMap) {
        std::vector<engine::Component*> parts;
        GetGameObject().GetComponents(parts);
        for (engine::Component* c : parts)
            if (dynamic_cast<IUpgradeInMap*>(c)) {
                iUpgradeInMap = c;
                break;
            }
    }
    if (IUpgradeInMap* station = Station()) station->Init();
    else
        engine::Log::Error("UpgradeInMap " + GetGameObject().Path() +
                           ": no station kind beside it; it shows no buttons");
}

IUpgradeInMap* UpgradeInMap::Station() const {
    return iUpgradeInMap ? dynamic_cast<IUpgradeInMap*>(iUpgradeInMap.Get()) : nullptr;
}

void UpgradeInMap::InitObserver() {
    InteractableInMap::InitObserver();
    Observer& bus = Observer::Instance();
    const IUpgradeInMap* station = Station();
    if (station && station->EventID != EventID::None)
        bus.AddObserver(station->EventID, CallbackObserverVoid::Bind(this, &UpgradeInMap::LoadDataInZone));
    bus.AddObserver(EventID::GoldChange, CallbackObserverVoid::Bind(this, &UpgradeInMap::LoadDataInZone));
    if (deActiveWhenCombat)
        bus.AddObserver(EventID::StartGameLevel, CallbackObserverVoid::Bind(this, &UpgradeInMap::CloseWithZone));
}

engine::GameObject* UpgradeInMap::GroupObject() const {
    PopScale* group = groupBtn.Get();
    if (!group) return nullptr;
    return group->go ? group->go.Get() : &group->GetGameObject();
}

void UpgradeInMap::Start() {
    if (engine::GameObject* shown = GroupObject()) shown->SetActive(false);
}

bool UpgradeInMap::GroupShown() const {
    const PopScale* group = groupBtn.Get();
    // Asks the whole hierarchy, because Start may hide the canvas above the group while the
    // group's own active flag stays set.
    return group && group->GetGameObject().ActiveInHierarchy();
}

void UpgradeInMap::LoadDataInZone() {
    if (!InInteractableZone) return;
    if (IUpgradeInMap* station = Station()) station->LoadData();
}

void UpgradeInMap::InInteractableZoneResponse() {
    InteractableInMap::InInteractableZoneResponse();
    if (engine::GameObject* shown = GroupObject()) shown->SetActive(true);
    if (IUpgradeInMap* station = Station()) station->LoadData();
    OfferRequests::FloatingGold();
}

void UpgradeInMap::OutInteractableZoneResponse() {
    InteractableInMap::OutInteractableZoneResponse();
    if (PopScale* group = groupBtn.Get()) group->OnClose();
}

void UpgradeInMap::CloseWithZone() {
    // LoadDataInZone tests this flag, so clearing it stops a later gold change from reloading the
    // buttons of a closed group.
    InInteractableZone = false;
    if (engine::GameObject* frame = frameHighlight.Get()) frame->SetActive(false);
    if (PopScale* group = groupBtn.Get()) group->OnClose();
}
