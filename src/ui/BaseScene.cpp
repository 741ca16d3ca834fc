/*
 * Keeps the back stack in a static list, so popups join and leave it without knowing the scene
 * component. The back key does not pop the stack itself: it calls DoOff on the top popup, which
 * removes its own entry. Clearing the stack with the scene does not run actionStackEmty.
 */
#include "ui/BaseScene.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Application.h"
#include "engine/store/Prefs.h"
#include "engine/input/Input.h"
#include "ui/BackObj.h"

namespace Korvane {

void BaseScene::AddNewBackObj(BackObj* panel) {
    if (!panel) return;
    std::erase(_backObjs, engine::Ref<BackObj>(panel));
    _backObjs.emplace_back(panel);
}

// A popup closed by DoOff removes itself twice, there and again in OnDisable. If the first removal
// empties the stack, the second finds it already empty and the action is not repeated.
void BaseScene::RunIfEmptied(bool wasEmpty) {
    if (!wasEmpty && _backObjs.empty() && actionStackEmty) actionStackEmty();
}

void BaseScene::Remove() {
    if (_backObjs.empty()) return;
    _backObjs.pop_back();
    RunIfEmptied(false);
}

void BaseScene::Remove(BackObj* panel) {
    const bool wasEmpty = _backObjs.empty();
    std::erase(_backObjs, engine::Ref<BackObj>(panel));
    RunIfEmptied(wasEmpty);
}

BackObj* BaseScene::Top() {
    // Entries of popups destroyed with their objects are dropped here.
    while (!_backObjs.empty() && !_backObjs.back()) _backObjs.pop_back();
    return _backObjs.empty() ? nullptr : _backObjs.back().Get();
}

void BaseScene::Update() {
    if (!isLockEscape && engine::Input::GetKeyUp(engine::Key::Escape)) ProcessBackBtn();
}

void BaseScene::ProcessBackBtn() {
    BackObj* top = Top();
    if (!top) {
        OnBaseBack();
        return;
    }
    if (top->allowBack) top->DoOff();
}

std::string BaseScene::PrevScene() {
    const engine::Scene* active = engine::Engine::Current().Scenes().ActiveScene();
    // In an active scene named Shop the key is "PrevOfShop".
    return engine::Prefs::GetString(std::string(keyScene) + (active ? active->Name() : std::string()), "");
}

void BaseScene::LoadPrevScene() {
    const std::string prev = PrevScene();
    // A stored scene that fails to load also quits the application.
    if (prev.empty() || !engine::Engine::Current().Scenes().LoadScene(prev)) engine::Application::Quit();
}

void BaseScene::Start() { engine::Log::Message("Start Scene : <color=yellow>" + GetGameObject().Name() + "</color>"); }
void BaseScene::OnEnable() { engine::Log::Message("Start Scene : <color=yellow>" + GetGameObject().Name() + "</color>"); }

void BaseScene::OnDisable() { _backObjs.clear(); }

void BaseScene::OnDestroy() {
    _backObjs.clear();
    // The callback is static and would otherwise stay set after this scene is gone.
    actionStackEmty = nullptr;
}

}  // namespace Korvane
