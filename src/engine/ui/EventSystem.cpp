#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

constexpr float SCREEN_RAY_START = -100000.0f;

// Calls f on every running component of `object` implementing I; true when there was one.
template <typename I, typename F>
bool Execute(GameObject* object, F&& f) {
    if (!object || !object->ActiveInHierarchy()) return false;
    bool any = false;
    for (size_t i = 0; i < object->ComponentCount(); ++i) {
        Component* c = object->ComponentAt(i);
        if (!c->IsActiveAndEnabled()) continue;
        if (auto* handler = dynamic_cast<I*>(c)) {
            any = true;
            f(*handler);
        }
    }
    return any;
}

template <typename I>
bool Handles(const GameObject& object) {
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        Component* c = object.ComponentAt(i);
        if (c->IsActiveAndEnabled() && dynamic_cast<I*>(c)) return true;
    }
    return false;
}

// The object itself or the nearest parent with a handler of I.
template <typename I>
GameObject* FindHandler(GameObject* start) {
    for (Transform* t = start ? &start->GetTransform() : nullptr; t; t = t->GetParent()) {
        GameObject& o = t->GetGameObject();
        if (o.ActiveInHierarchy() && Handles<I>(o)) return &o;
    }
    return nullptr;
}

int Rank(const Canvas& c) { return c.renderMode == RenderMode::ScreenSpaceOverlay ? 1 : 0; }

}  // namespace

void EventSystem::AddCanvas(Canvas& canvas) {
    if (std::find(canvases.begin(), canvases.end(), &canvas) != canvases.end()) return;
    canvas.enableSerial = ++canvasSerial;
    canvases.push_back(&canvas);
}

void EventSystem::RemoveCanvas(Canvas& canvas) { std::erase(canvases, &canvas); }

void EventSystem::AddLayoutGroup(HorizontalLayoutGroup& group) {
    if (std::find(layouts.begin(), layouts.end(), &group) == layouts.end()) layouts.push_back(&group);
}

void EventSystem::RemoveLayoutGroup(HorizontalLayoutGroup& group) { std::erase(layouts, &group); }

void EventSystem::SetCameraProjection(ScreenRay ray, WorldToScreen project) {
    screenRay = std::move(ray);
    worldToScreen = std::move(project);
}

void EventSystem::OnPhase(FramePhase) { RefreshLayout(); }

void EventSystem::OnSceneUnloading(Scene&) {
    // Presses on objects of the old scene end without a click.
    for (PointerState& p : pointers) p = PointerState{};
}

void EventSystem::RefreshLayout() {
    refreshedFrame = Engine::Current().GetClock().FrameCount();
    for (Canvas* c : canvases) c->FitToScreen();
    // Index loop: laying out never changes the list, but stay safe against growth.
    for (size_t i = 0; i < layouts.size(); ++i) layouts[i]->LayoutIfChanged();
}

void EventSystem::SortGroups() {
    sorted.clear();
    for (Canvas* c : canvases)
        if (c->IsSortingRoot()) sorted.push_back(c);
    std::sort(sorted.begin(), sorted.end(), [](const Canvas* a, const Canvas* b) {
        if (Rank(*a) != Rank(*b)) return Rank(*a) < Rank(*b);
        if (a->SortingLayerValue() != b->SortingLayerValue()) return a->SortingLayerValue() < b->SortingLayerValue();
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->enableSerial < b->enableSerial;
    });
}

void EventSystem::GetCanvasesInDrawOrder(std::vector<Canvas*>& out) {
    SortGroups();
    out.insert(out.end(), sorted.begin(), sorted.end());
}

bool EventSystem::HitsRect(const GameObject& node, const Ray& ray) {
    const RectTransform* r = node.GetComponent<RectTransform>();
    if (!r) return false;
    const Transform& t = node.GetTransform();
    const glm::vec3 scale = t.LossyScale();
    if (std::fabs(scale.x) < 1e-6f || std::fabs(scale.y) < 1e-6f) return false;  // popped to nothing
    const glm::vec3 normal = t.Forward();
    const float facing = glm::dot(ray.direction, normal);
    if (std::fabs(facing) < 1e-6f) return false;
    const float distance = glm::dot(t.Position() - ray.origin, normal) / facing;
    if (distance < 0.0f) return false;
    const glm::vec3 local = t.InverseTransformPoint(ray.origin + ray.direction * distance);
    return r->GetRect().Contains({local.x, local.y});
}

GameObject* EventSystem::HitInGroup(GameObject& node, const Canvas& group, const Ray& ray, bool allowed) const {
    if (!node.ActiveInHierarchy() || node.IsPendingDestroy()) return nullptr;
    for (size_t i = 0; i < node.ComponentCount(); ++i) {
        Component* c = node.ComponentAt(i);
        if (!c->IsEnabled()) continue;
        if (auto* g = dynamic_cast<CanvasGroup*>(c)) allowed = (g->ignoreParentGroups ? true : allowed) && g->blocksRaycasts;
        // A nested canvas with its own sorting is its own group.
        if (auto* canvas = dynamic_cast<Canvas*>(c); canvas && canvas != &group && canvas->overrideSorting) return nullptr;
    }
    const auto& children = node.GetTransform().Children();
    for (size_t i = children.size(); i-- > 0;)
        if (GameObject* hit = HitInGroup(children[i]->GetGameObject(), group, ray, allowed)) return hit;
    if (!allowed) return nullptr;
    for (size_t i = 0; i < node.ComponentCount(); ++i) {
        auto* g = dynamic_cast<Graphic*>(node.ComponentAt(i));
        if (g && g->raycastTarget && g->IsActiveAndEnabled()) return HitsRect(node, ray) ? &node : nullptr;
    }
    return nullptr;
}

GameObject* EventSystem::Raycast(const glm::vec2& screen) {
    SortGroups();
    for (size_t i = sorted.size(); i-- > 0;) {
        const Canvas& group = *sorted[i];
        Ray ray{{screen.x, screen.y, SCREEN_RAY_START}, {0.0f, 0.0f, 1.0f}};
        if (!group.IsScreenSpace() && !(screenRay && screenRay(screen, ray.origin, ray.direction))) continue;
        const Transform* parent = group.GetTransform().GetParent();
        const bool allowed = !parent || CanvasGroup::AllowsRaycasts(parent->GetGameObject());
        if (GameObject* hit = HitInGroup(group.GetGameObject(), group, ray, allowed)) return hit;
    }
    return nullptr;
}

bool EventSystem::ScreenPointOf(const GameObject& object, glm::vec2& out) const {
    const RectTransform* r = object.GetComponent<RectTransform>();
    const Canvas* canvas = Canvas::Of(object);
    if (!r || !canvas) return false;
    const glm::vec3 center = r->WorldCenter();
    if (canvas->IsScreenSpace() && canvas->RootCanvas().IsScreenSpace()) {
        out = {center.x, center.y};
        return true;
    }
    return worldToScreen && worldToScreen(center, out);
}

EventSystem::PointerState* EventSystem::StateOf(int pointerId, bool create) {
    for (PointerState& p : pointers)
        if (p.data.pointerId == pointerId) return &p;
    if (!create) return nullptr;
    if (pointers.size() >= static_cast<size_t>(Input::MAX_POINTERS)) {
        // Reuse a released slot before refusing.
        for (PointerState& p : pointers)
            if (!p.down) {
                p = PointerState{};
                p.data.pointerId = pointerId;
                return &p;
            }
        return nullptr;
    }
    if (pointers.capacity() == 0) pointers.reserve(Input::MAX_POINTERS);
    PointerState& p = pointers.emplace_back();
    p.data.pointerId = pointerId;
    return &p;
}

const PointerEventData* EventSystem::Pointer(int pointerId) const {
    for (const PointerState& p : pointers)
        if (p.data.pointerId == pointerId && p.down) return &p.data;
    return nullptr;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    const PointerEventData* p = Pointer(pointerId);
    return p && p->hit;
}

void EventSystem::ProcessPointer(const PointerEvent& e) {
    if (refreshedFrame != Engine::Current().GetClock().FrameCount()) RefreshLayout();
    PointerState* p = StateOf(e.pointerId, e.phase == PointerPhase::Down);
    if (!p) return;
    switch (e.phase) {
        case PointerPhase::Down:
            if (p->down) Release(*p, p->data.position, true);  // a lost release
            Press(*p, e.position);
            break;
        case PointerPhase::Move:
            if (p->down) Move(*p, e.position);
            break;
        case PointerPhase::Up:
        case PointerPhase::Cancel:
            if (p->down) Release(*p, e.position, e.phase == PointerPhase::Cancel);
            break;
    }
}

void EventSystem::Press(PointerState& p, const glm::vec2& position) {
    const int id = p.data.pointerId;
    p = PointerState{};
    p.down = true;
    PointerEventData& d = p.data;
    d.pointerId = id;
    d.position = d.pressPosition = position;
    GameObject* hit = Raycast(position);
    d.hit = hit;
    d.eligibleForClick = true;

    GameObject* press = FindHandler<IPointerDownHandler>(hit);
    GameObject* drag = FindHandler<IDragHandler>(hit);
    d.pointerPress = press ? press : FindHandler<IPointerClickHandler>(hit);
    d.pointerDrag = drag;
    Execute<IPointerDownHandler>(press, [&d](auto& h) { h.OnPointerDown(d); });
    Execute<IInitializePotentialDragHandler>(drag, [&d](auto& h) { h.OnInitializePotentialDrag(d); });
}

void EventSystem::Move(PointerState& p, const glm::vec2& position) {
    PointerEventData& d = p.data;
    d.delta = position - d.position;
    d.position = position;
    d.hit = Raycast(position);
    GameObject* drag = d.pointerDrag.Get();
    if (drag && !d.dragging) {
        const glm::vec2 moved = position - d.pressPosition;
        if (!d.useDragThreshold || glm::dot(moved, moved) >= dragThreshold * dragThreshold) {
            d.dragging = true;
            Execute<IBeginDragHandler>(drag, [&d](auto& h) { h.OnBeginDrag(d); });
            GameObject* press = d.pointerPress.Get();
            if (press && press != d.pointerDrag.Get()) {
                Execute<IPointerUpHandler>(press, [&d](auto& h) { h.OnPointerUp(d); });
                d.eligibleForClick = false;
                d.pointerPress.Reset();
            }
        }
    }
    if (d.dragging && d.delta != glm::vec2(0.0f))
        Execute<IDragHandler>(d.pointerDrag.Get(), [&d](auto& h) { h.OnDrag(d); });
}

void EventSystem::Release(PointerState& p, const glm::vec2& position, bool cancelled) {
    PointerEventData& d = p.data;
    d.delta = position - d.position;
    d.position = position;
    if (!cancelled) d.hit = Raycast(position);
    p.down = false;  // handlers that ask see the pointer released
    GameObject* press = d.pointerPress.Get();
    Execute<IPointerUpHandler>(press, [&d](auto& h) { h.OnPointerUp(d); });
    if (!cancelled && press && d.eligibleForClick && FindHandler<IPointerClickHandler>(d.hit.Get()) == press)
        Execute<IPointerClickHandler>(press, [&d](auto& h) { h.OnPointerClick(d); });
    if (d.dragging) Execute<IEndDragHandler>(d.pointerDrag.Get(), [&d](auto& h) { h.OnEndDrag(d); });
    d.dragging = false;
    d.pointerPress.Reset();
    d.pointerDrag.Reset();
}

GameObject* EventSystem::ClickHandlerOf(GameObject* hit) { return FindHandler<IPointerClickHandler>(hit); }

GameObject* EventSystem::Click(GameObject& target) {
    if (!target.ActiveInHierarchy() || !CanvasGroup::AllowsRaycasts(target)) return nullptr;
    PointerEventData d;
    d.pointerId = -1;
    ScreenPointOf(target, d.position);
    d.pressPosition = d.position;
    d.hit = &target;
    d.eligibleForClick = true;
    GameObject* press = FindHandler<IPointerDownHandler>(&target);
    if (!press) press = FindHandler<IPointerClickHandler>(&target);
    d.pointerPress = press;
    Execute<IPointerDownHandler>(press, [&d](auto& h) { h.OnPointerDown(d); });
    Execute<IPointerUpHandler>(press, [&d](auto& h) { h.OnPointerUp(d); });
    GameObject* click = FindHandler<IPointerClickHandler>(&target);
    if (!click || click != press) return nullptr;
    Execute<IPointerClickHandler>(click, [&d](auto& h) { h.OnPointerClick(d); });
    return click;
}

}  // namespace engine
