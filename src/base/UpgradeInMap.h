#pragma once
// An upgrade station: a zone on the floor (InteractableInMap) whose group of upgrade buttons
// pops up while the player stands in it. Its kind (the IUpgradeInMap of the same object) says
// which buttons and which bus event refreshes them. The buttons are refreshed on entering, on
// every gold change while the player stands in the zone, and on the kind's event; the kinds
// refresh only between levels, the guard post's during a level too.
// The group sits on a screen canvas of its own (a screen-space element cannot live under the
// zone, which pops its scale), built shown so its buttons wake with the map, and hidden when
// the station starts. When the pop's `go` is that canvas, showing enables the canvas anew,
// which puts it over the canvases of its sorting order enabled before (the HUD). A station hidden in combat closes its
// group with its zone at the level start (a closing zone tells no exit, so it also forgets that the player stood in
// it). Bus: raises InUpgradeZone / OutUpgradeZone (base); hears the kind's EventID (unless None) and GoldChange
// (LoadDataInZone), StartGameLevel when hidden in combat. Clock: real time (the group's pop).
#include "base/InteractableInMap.h"
#include "engine/core/Ref.h"

class IUpgradeInMap;
class PopScale;

class UpgradeInMap : public InteractableInMap {
public:
    engine::Ref<PopScale> groupBtn;                // the popup group of buttons
    engine::Ref<engine::Component> iUpgradeInMap;  // the IUpgradeInMap of the same object

    void Init() override;
    void InitObserver() override;
    void InInteractableZoneResponse() override;
    void OutInteractableZoneResponse() override;

    // Only while the player is in the zone: the kind's LoadData.
    void LoadDataInZone();

    IUpgradeInMap* Station() const;
    // The group is up (shown, or closing).
    bool GroupShown() const;

    void Start() override;

private:
    // What showing the group activates: the pop's `go` (its canvas) or the group itself.
    engine::GameObject* GroupObject() const;
    void CloseWithZone();
};
