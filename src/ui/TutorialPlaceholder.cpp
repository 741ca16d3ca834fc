/*
 * Gives the HUD its play and rebuild buttons back whenever EndGameLevelData is heard, using the
 * manager that Make's builder puts on the component.
 */
#include "ui/TutorialPlaceholder.h"

#include "engine/core/GameObject.h"
#include "foundation/GameEvents.h"
#include "ui/UIManager.h"

engine::Prefab TutorialPlaceholder::Make(UIManager* manager) {
    // The builder runs later than this call, so it keeps a Ref, not the raw pointer.
    engine::Ref<UIManager> target(manager);
    return {"Tutorial (placeholder)", [target](engine::GameObject& root) {
                root.AddComponent<TutorialPlaceholder>()->manager = target;
            }};
}

void TutorialPlaceholder::Start() {
    Observer::Instance().AddObserver(EventID::EndGameLevelData,
                                     CallbackObserverVoid::Bind(this, &TutorialPlaceholder::OnEndGameData));
}

void TutorialPlaceholder::OnEndGameData() {
    if (UIManager* m = manager.Get()) m->SetPlayAndRebuildBtnActive();
}
