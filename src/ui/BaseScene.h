#pragma once
// A scene's back key: every frame, unless isLockEscape, a released back key (Escape, the pad's
// B) closes the top popup of the shared back stack when it allows it; a top popup that does
// not allow it blocks the key. With an empty stack OnBaseBack runs (nothing here). The stack
// never outlives its scene: it is emptied when this component is disabled or destroyed.
// No bus events.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Korvane {

class BackObj;

class BaseScene : public engine::Component {
public:
    static constexpr const char* keyScene = "PrevOf";

    static inline std::vector<engine::Ref<BackObj>> _backObjs;
    bool isLockEscape = false;
    static inline std::function<void()> actionStackEmty;

    // Pushes the popup; one already on the stack moves to the top.
    static void AddNewBackObj(BackObj* panel);
    // Pops the top; runs actionStackEmty when that empties the stack.
    static void Remove();
    // Takes this popup off wherever it stands (a popup closed other than by the back key).
    static void Remove(BackObj* panel);
    // The popup the back key would close now, or nullptr.
    static BackObj* Top();

    // The scene stored under "PrevOf" + the active scene's name ("" when none).
    static std::string PrevScene();
    // Opens the previous scene; quits the application when there is none.
    static void LoadPrevScene();

    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Start() override;
    void OnEnable() override;

    virtual void ProcessBackBtn();
    virtual void OnBaseBack() {}

private:
    static void RunIfEmptied(bool wasEmpty);
};

}  // namespace Korvane
