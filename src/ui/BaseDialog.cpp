/*
 * Runs a dialog from its object's activation to its deactivation, with two static lists shared by
 * all dialogs. StackBox serves the sorting and keeps hidden dialogs, so its readers test for
 * active ones; openModals holds just the dialogs that now pause the game. Enabling a dialog pushes
 * it, starts the pop-in, sorts the canvas and then joins the pause; disabling runs the close
 * action and hook before leaving it.
 */
#include "ui/BaseDialog.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "gameplay/GPExecutor.h"

namespace Korvane {
namespace {

template <typename T>
void DropDead(std::vector<engine::Ref<T>>& list) {
    std::erase_if(list, [](const engine::Ref<T>& r) { return !r; });
}

}  // namespace

void BaseDialog::Awake() {
    if (!canvas) canvas = GetGameObject().GetComponent<engine::Canvas>();
    if (engine::Canvas* c = canvas.Get()) c->sortingLayerName = SORTING_LAYER;
}

void BaseDialog::OnEnable() {
    if (isStack) {
        // One entry per dialog: a dialog shown a hundred times is still one entry.
        DropDead(StackBox);
        std::erase(StackBox, engine::Ref<BaseDialog>(this));
        StackBox.emplace_back(this);
        // Comes before OnStart, so a dialog without a pop-in runs OnAppearDone before its canvas
        // has been sorted and before it joins the pause.
        DoAppear();
        OnStart();
    }
    JoinPause();
    ShowHook();
}

void BaseDialog::OnDisable() {
    appear.Kill();
    if (isStack && actionCloseBase) {
        // Moved out first so that it runs for one closing only and can set a successor while
        // running.
        auto action = std::move(actionCloseBase);
        actionCloseBase = nullptr;
        action();
    }
    HideHook();
    LeavePause();
}

// Repeating the call after OnDisable does no harm: once the list is empty, LeavePause does not
// resume again.
void BaseDialog::OnDestroy() { LeavePause(); }

void BaseDialog::OnStart() {
    engine::Canvas* own = canvas.Get();
    if (!own) return;
    int top = 0;
    for (const engine::Ref<BaseDialog>& entry : StackBox) {
        const BaseDialog* d = entry.Get();
        if (!d || !d->GetGameObject().ActiveInHierarchy()) continue;
        if (const engine::Canvas* c = d->canvas.Get()) top = std::max(top, c->sortingOrder);
    }
    // Active dialogs at orders 1 and 4 put a newly shown one, still at 0, on 5.
    own->sortingOrder = top + 1;
}

void BaseDialog::DoAppear() {
    engine::Transform* panel = mainPanel.Get();
    if (!isAnim || !panel) {
        if (OnAppearDone) OnAppearDone();
        return;
    }
    appear.Kill();
    // Each show starts again from nothing, even if the last pop-in was cut short by OnDisable.
    panel->SetLocalScale(glm::vec3(0.0f));
    engine::Ref<BaseDialog> self(this);
    appear = engine::DoScale(*panel, 1.0f, APPEAR_SECONDS)
                 .SetEase(engine::Ease::OutBack)
                 .SetUpdate(true)
                 .OnComplete([self] {
                     if (BaseDialog* d = self.Get(); d && d->OnAppearDone) d->OnAppearDone();
                 });
}

void BaseDialog::Show() { GetGameObject().SetActive(true); }
void BaseDialog::Hide() { GetGameObject().SetActive(false); }

void BaseDialog::DestroyBox() {
    if (OnCloseBox) OnCloseBox();
    engine::Destroy(&GetGameObject());
}

void BaseDialog::OpenDialogs(std::vector<BaseDialog*>& out) {
    out.clear();
    for (const engine::Ref<BaseDialog>& entry : StackBox)
        if (BaseDialog* d = entry.Get(); d && d->GetGameObject().ActiveInHierarchy()) out.push_back(d);
    // Adds pausing dialogs that are not in StackBox because isStack is off; the search keeps a
    // dialog in both lists from appearing twice.
    for (const engine::Ref<BaseDialog>& entry : openModals)
        if (BaseDialog* d = entry.Get(); d && std::find(out.begin(), out.end(), d) == out.end()) out.push_back(d);
    // Last shown first, then by sorting order; the stable sort keeps the later shown above on a tie.
    std::reverse(out.begin(), out.end());
    // Dialogs A, B and C shown in that order with orders 2, 5 and 5 come out as C, B, A.
    std::stable_sort(out.begin(), out.end(),
                     [](const BaseDialog* a, const BaseDialog* b) { return a->SortingOrder() > b->SortingOrder(); });
}

int BaseDialog::SortingOrder() const {
    const engine::Canvas* c = canvas.Get();
    return c ? c->sortingOrder : 0;
}

void BaseDialog::JoinPause() {
    if (!pausesGame) return;
    DropDead(openModals);
    if (std::find(openModals.begin(), openModals.end(), engine::Ref<BaseDialog>(this)) != openModals.end()) return;
    openModals.emplace_back(this);
    // Only the first entry pauses. If A opens, B opens, A closes and B closes, the list holds 1,
    // 2, 1 and 0 entries: one pause at the start and one resume at the end.
    if (openModals.size() == 1 && GPExecutor::IsExist()) GPExecutor::Instance()->PauseGame();
}

void BaseDialog::LeavePause() {
    const size_t before = openModals.size();
    std::erase(openModals, engine::Ref<BaseDialog>(this));
    DropDead(openModals);
    // The test on the earlier size keeps a dialog that never paused the game from resuming it when
    // no modal was open.
    if (before > 0 && openModals.empty() && GPExecutor::IsExist()) GPExecutor::Instance()->ResumeGame();
}

}  // namespace Korvane
