/*
 * Builds the pooled label's template and the manager that uses it. BuildManager makes one element
 * under the canvas with a child pool per currency, and gives each pool its own Label prefab; the
 * two pools differ only in name, place and colour.
 */
#include "kit/UITextPopupPrefab.h"

#include "engine/core/GameObject.h"
#include "foundation/TextPopupPool.h"
#include "kit/UITextPopup.h"
#include "kit/UITextPopupManager.h"

engine::Prefab UITextPopupPrefab::Label(const engine::Color& color, int fontSize) {
    // Captured by value, because the prefab can be instantiated after the caller's colour is gone.
    return {"TextPopup", [color, fontSize](engine::GameObject& root) {
                InterfaceKit::Place(root, InterfaceKit::Box::At({0.5f, 0.5f}, {0.0f, 0.0f}, {220.0f, 50.0f}));
                auto* text = root.AddComponent<engine::Text>();
                text->SetText("+1");
                text->SetFontSize(fontSize);
                text->alignment = engine::TextAnchor::MiddleCenter;
                text->SetColor(color);
                // A rising text must not take clicks meant for the buttons beneath it.
                text->raycastTarget = false;
                auto* popup = root.AddComponent<UITextPopup>();
                popup->label = text;
            }};
}

UITextPopupManager* UITextPopupPrefab::BuildManager(engine::Transform& canvas, const InterfaceKit::Box& goldAt,
                                                    const InterfaceKit::Box& diamondAt, int poolSize) {
    engine::GameObject* root = InterfaceKit::MakeElement("UITextPopupManager", canvas, InterfaceKit::Box::Fill());
    auto* manager = root->AddComponent<UITextPopupManager>();
    // Used only inside this call, so the references it captures stay valid.
    const auto pool = [&](const char* name, const InterfaceKit::Box& at, const engine::Color& color) {
        engine::GameObject* o = InterfaceKit::MakeElement(name, root->GetTransform(), at);
        // Held inactive while it is set up: the pool fills itself when it wakes.
        o->SetActive(false);
        auto* p = o->AddComponent<TextPopupPool>();
        p->prefab = Label(color);
        // Like the prefab, this must be set before the object is activated, or the pool would fill
        // itself without it.
        p->preSpawn = poolSize;
        o->SetActive(true);
        return p;
    };
    manager->goldTextPool = pool("GoldTextPool", goldAt, GOLD_TEXT);
    manager->diamondTextPool = pool("DiamondTextPool", diamondAt, DIAMOND_TEXT);
    return manager;
}
