#pragma once
// A modal dialog: pops its main panel in when shown and sorts its canvas above every open
// dialog. While any dialog that pausesGame is open the game is paused; the last one to close
// resumes it (pause and resume of the driver are not counted, so the count lives here).
// Derived dialogs override OnStart, ShowHook/HideHook and Show.
// No bus events. Clock: the pop-in runs on real time (the game is paused meanwhile).
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"

namespace Korvane {

class BaseDialog : public engine::Component {
public:
    static constexpr float APPEAR_SECONDS = 0.5f;
    static constexpr const char* SORTING_LAYER = "GUI";

    // Shown dialogs in showing order (the last shown last); entries of destroyed dialogs are
    // dropped at the next push.
    static inline std::vector<engine::Ref<BaseDialog>> StackBox;
    std::function<void()> OnCloseBox;
    engine::Ref<engine::Transform> mainPanel;
    bool isAnim = true;
    std::function<void()> OnAppearDone;
    std::function<void()> actionCloseBase;
    bool isStack = true;
    engine::Ref<engine::Canvas> canvas;
    bool pausesGame = true;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    virtual void OnStart();
    virtual void ActionDoOff() {}
    virtual void DoAppear();
    virtual void Show();
    virtual void Hide();
    // Runs OnCloseBox, then destroys the dialog.
    void DestroyBox();

    // The open dialogs, top first (highest sorting order; the later shown on a tie).
    static void OpenDialogs(std::vector<BaseDialog*>& out);
    static int OpenModalCount() { return static_cast<int>(openModals.size()); }
    int SortingOrder() const;

protected:
    virtual void ShowHook() {}
    virtual void HideHook() {}

private:
    void JoinPause();
    void LeavePause();

    static inline std::vector<engine::Ref<BaseDialog>> openModals;
    engine::Tween appear;
};

}  // namespace Korvane
