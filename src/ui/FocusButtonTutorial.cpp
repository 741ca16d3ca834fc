/*
 * Turns a button press into something a routine can wait for: the click listener only sets a flag,
 * and WaitButtonClicked polls it once per frame.
 */
#include "ui/FocusButtonTutorial.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

void FocusButtonTutorial::Awake() {
    if (!focusButton) focusButton = GetGameObject().GetComponent<engine::Button>();
    if (engine::Button* b = focusButton.Get())
        b->onClick.AddListener(engine::Event<>::Listener::Bind(this, &FocusButtonTutorial::OnClicked));
}

void FocusButtonTutorial::OnDestroy() {
    // Binds the same object and method as Awake did, so that it matches the listener added there.
    if (engine::Button* b = focusButton.Get())
        b->onClick.RemoveListener(engine::Event<>::Listener::Bind(this, &FocusButtonTutorial::OnClicked));
}

void FocusButtonTutorial::OnClicked() { clicked = true; }

engine::Routine FocusButtonTutorial::ShowAndWaitButtonClicked() {
    GetGameObject().SetActive(true);
    co_await WaitButtonClicked();
    GetGameObject().SetActive(false);
}

engine::Routine FocusButtonTutorial::WaitButtonClicked() {
    clicked = false;
    while (!clicked) co_await engine::NextFrame{};
}
