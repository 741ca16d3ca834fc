#pragma once
// The base of the inventory's item buttons: the record it shows and its button, whose click
// goes to OnClick (wired when the button wakes). The tab adds its own listener to the click.
// No bus events; no clock.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

template <typename T>
class UIInventoryItem : public engine::Component {
public:
    engine::Ref<engine::Button> btn;
    const T* data = nullptr;  // the record shown (owned by the design data)
    engine::Ref<engine::Text> label;  // the item's name under its picture (the look has no icon art)

    virtual void Display(const T& itemData) {
        data = &itemData;
        if (engine::Text* t = label.Get()) t->SetText(itemData.itemName);
    }
    virtual void Display(const T& itemData, bool isPremium) {
        (void)isPremium;
        Display(itemData);
    }
    virtual void OnClick() {}

    static void Show(const engine::Ref<engine::GameObject>& layer, bool shown) {
        if (engine::GameObject* o = layer.Get()) o->SetActive(shown);
    }
    template <typename G>
    static void Show(const engine::Ref<G>& layer, bool shown) {
        if (G* g = layer.Get()) g->GetGameObject().SetActive(shown);
    }

    // Wired as the button wakes, so a tap in the frame its page appears is not lost.
    void Awake() override {
        if (engine::Button* b = btn.Get()) b->onClick.AddListener(engine::Event<>::Listener::Bind(this, &UIInventoryItem::OnClick));
    }
};
