/*
 * Turns pointer events into handler calls in two steps: a ray walk over the sorted canvases finds
 * the hit object, then a climb through its parents finds the handler. The events of one pointer
 * share a PointerState slot, which keeps the press and drag objects chosen at the press.
 * ProcessPointer brings the layout up to date before the first event of a frame, so rectangles are
 * current when hit. NodeOf caches components by object slot, and relies on NoteComponentsChanged
 * being called when one is switched on or off.
 */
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

// Screen-space rays start at this z and run towards positive z, so an element at z = 50 is met at
// t = 100050. An element below this z would get a negative t and take no hit.
constexpr float SCREEN_RAY_START = -100000.0f;

// Calls f on every running component of `object` implementing I; true when there was one.
template <typename I, typename F>
bool Execute(GameObject* object, F&& f) {
    // A null object counts as having no handler, so callers pass the result of FindHandler
    // unchecked.
    if (!object || !object->ActiveInHierarchy()) return false;
    bool any = false;
    // The count is read again on each turn because a handler may change the component list.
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

// Applies the same enabled test as Execute, so the object FindHandler picks has a component
// Execute can call.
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
        // An object whose handlers are all disabled is passed over and the climb goes on. A hit on
        // a label inside a button thus reaches the button.
        if (o.ActiveInHierarchy() && Handles<I>(o)) return &o;
    }
    return nullptr;
}

// Overlay canvases rank above the other modes before layer or order is compared: an overlay with
// order 0 still covers a camera canvas with order 100.
int Rank(const Canvas& c) { return c.renderMode == RenderMode::ScreenSpaceOverlay ? 1 : 0; }

}  // namespace

void EventSystem::AddCanvas(Canvas& canvas) {
    if (std::find(canvases.begin(), canvases.end(), &canvas) != canvases.end()) return;
    // The serial grows with each registration, so a canvas removed and added again moves above
    // those it ties with.
    canvas.enableSerial = ++canvasSerial;
    canvases.push_back(&canvas);
}

void EventSystem::RemoveCanvas(Canvas& canvas) { std::erase(canvases, &canvas); }

void EventSystem::AddLayoutGroup(HorizontalLayoutGroup& group) {
    if (std::find(layouts.begin(), layouts.end(), &group) == layouts.end()) layouts.push_back(&group);
}

void EventSystem::RemoveLayoutGroup(HorizontalLayoutGroup& group) { std::erase(layouts, &group); }

EventSystem::EventSystem() { Engine::Current().GetSubsystem<Input>().SetPointerSink(this); }

EventSystem::~EventSystem() {
    // Input may already be gone at shutdown, hence FindSubsystem; a sink set by someone else in
    // the meantime is left in place.
    if (Input* input = Engine::Current().FindSubsystem<Input>(); input && input->GetPointerSink() == this)
        input->SetPointerSink(nullptr);
}

void EventSystem::SetCameraProjection(ScreenRay ray, WorldToScreen project) {
    screenRay = std::move(ray);
    worldToScreen = std::move(project);
}

void EventSystem::OnFrameStep(FrameStep) { RefreshLayout(); }

void EventSystem::OnSceneUnloading(Scene&) {
    // Presses on objects of the old scene end without a click.
    for (PointerState& p : pointers) p = PointerState{};
}

void EventSystem::RefreshLayout() {
    refreshedFrame = Engine::Current().GetClock().FrameCount();
    // Canvases are fitted first because the rectangles that layout groups read can depend on the
    // canvas size.
    for (Canvas* c : canvases) c->FitToScreen();
    // Index loop: laying out never changes the list, but stay safe against growth.
    for (size_t i = 0; i < layouts.size(); ++i) layouts[i]->LayoutIfChanged();
}

// Fills the scratch list bottom first; Raycast therefore walks it from the back.
void EventSystem::SortGroups() {
    sorted.clear();
    for (Canvas* c : canvases)
        if (c->IsSortingRoot()) sorted.push_back(c);
    std::sort(sorted.begin(), sorted.end(), [](const Canvas* a, const Canvas* b) {
        if (Rank(*a) != Rank(*b)) return Rank(*a) < Rank(*b);
        if (a->SortingLayerValue() != b->SortingLayerValue()) return a->SortingLayerValue() < b->SortingLayerValue();
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        // Serials differ between registered canvases, so ties are settled the same way each time
        // although std::sort is not stable.
        return a->enableSerial < b->enableSerial;
    });
}

void EventSystem::GetCanvasesInDrawOrder(std::vector<Canvas*>& out) {
    SortGroups();
    // Appends to the list; what the caller already had in it stays.
    out.insert(out.end(), sorted.begin(), sorted.end());
}

void EventSystem::NoteComponentsChanged(const GameObject& object) {
    if (!Engine::HasCurrent()) return;
    EventSystem* es = Engine::Current().FindSubsystem<EventSystem>();
    if (!es) return;
    const ObjectId id = object.GetInstanceId();
    // Only marks the entry; NodeOf rebuilds it on the next walk. Another generation means the
    // entry belongs to an earlier object of the slot, which NodeOf replaces anyway.
    if (id.index < es->nodes.size() && es->nodes[id.index].generation == id.generation)
        es->nodes[id.index].stale = true;
}

const EventSystem::Node& EventSystem::NodeOf(GameObject& object) {
    const ObjectId id = object.GetInstanceId();
    // The spare 64 entries keep a run of new objects from resizing each time: index 100 gives 164
    // entries. Growing invalidates Node references handed out before.
    if (id.index >= nodes.size()) nodes.resize(static_cast<size_t>(id.index) + 64);
    Node& n = nodes[id.index];
    if (n.generation == id.generation && !n.stale) return n;
    n = Node{};
    n.generation = id.generation;
    n.stale = false;
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        Component* c = object.ComponentAt(i);
        if (!c->IsActiveAndEnabled()) continue;
        // The first running graphic and canvas group are kept, while a later RectTransform or
        // Canvas replaces an earlier one.
        if (auto* r = dynamic_cast<RectTransform*>(c)) n.rect = r;
        else if (auto* g = dynamic_cast<Graphic*>(c); g && !n.graphic) n.graphic = g;
        else if (auto* cg = dynamic_cast<CanvasGroup*>(c); cg && !n.group) n.group = cg;
        else if (auto* cv = dynamic_cast<Canvas*>(c)) n.canvas = cv;
    }
    return n;
}

// Solves origin + t * direction = o + x * ax + y * ay for the element's plane (the columns of
// its world matrix), so scale, rotation and a perspective ray are all handled; a collapsed
// element (scale 0) has no plane and takes no hit.
bool EventSystem::HitsRect(const RectTransform& rect, const Ray& ray) {
    const glm::mat4& m = rect.GetTransform().LocalToWorld();
    const glm::vec3 ax(m[0]), ay(m[1]), back = -ray.direction;
    const glm::vec3 rhs = ray.origin - glm::vec3(m[3]);
    // Cramer's rule with the columns ax, ay and -direction. For an unscaled element at (100, 50,
    // 0) and a screen ray through (130, 60), det is -1 and the result is x = 30, y = 10, t =
    // 100000.
    const glm::vec3 cross = glm::cross(ay, back);
    const float det = glm::dot(ax, cross);
    // The determinant also vanishes when the ray runs parallel to the element's plane.
    if (std::fabs(det) < 1e-12f) return false;
    const float x = glm::dot(rhs, cross) / det;
    const float y = glm::dot(ax, glm::cross(rhs, back)) / det;
    const float t = glm::dot(ax, glm::cross(ay, rhs)) / det;
    // A negative t puts the plane behind the ray's origin. x and y are in the element's own space,
    // as GetRect is.
    return t >= 0.0f && rect.GetRect().Contains({x, y});
}

GameObject* EventSystem::HitInGroup(GameObject& object, const Canvas& group, const Ray& ray, bool allowed) {
    if (!object.ActiveInHierarchy() || object.IsPendingDestroy()) return nullptr;
    const Node& n = NodeOf(object);
    // A nested canvas with its own sorting is its own group.
    if (n.canvas && n.canvas != &group && n.canvas->overrideSorting) return nullptr;
    // A group that ignores its parents starts again from its own flag. For this reason the
    // children are walked even when allowed is false: a deeper group may turn hits back on.
    if (n.group) allowed = (n.group->ignoreParentGroups || allowed) && n.group->blocksRaycasts;
    // Copies: the walk below may grow the node table.
    RectTransform* rect = n.rect;
    Graphic* graphic = n.graphic;
    const auto& children = object.GetTransform().Children();
    for (size_t i = children.size(); i-- > 0;)
        if (GameObject* hit = HitInGroup(children[i]->GetGameObject(), group, ray, allowed)) return hit;
    if (!allowed || !graphic || !rect || !graphic->raycastTarget) return nullptr;
    return HitsRect(*rect, ray) ? &object : nullptr;
}

GameObject* EventSystem::Raycast(const glm::vec2& screen) {
    SortGroups();
    for (size_t i = sorted.size(); i-- > 0;) {
        const Canvas& group = *sorted[i];
        // In screen space world x and y are taken as pixels, so the ray goes straight through the
        // point.
        Ray ray{{screen.x, screen.y, SCREEN_RAY_START}, {0.0f, 0.0f, 1.0f}};
        if (!group.IsScreenSpace() && !(screenRay && screenRay(screen, ray.origin, ray.direction))) continue;
        const Transform* parent = group.GetTransform().GetParent();
        // The walk starts at the canvas object, so groups above it have to be combined here.
        const bool allowed = !parent || CanvasGroup::AllowsRaycasts(parent->GetGameObject());
        if (GameObject* hit = HitInGroup(group.GetGameObject(), group, ray, allowed)) return hit;
    }
    return nullptr;
}

bool EventSystem::ScreenPointOf(const GameObject& object, glm::vec2& out) const {
    const RectTransform* r = object.GetComponent<RectTransform>();
    const Canvas* canvas = Canvas::Of(object);
    if (!r || !canvas) return !canvas && worldToScreen && worldToScreen(object.GetTransform().Position(), out);
    const glm::vec3 center = r->WorldCenter();
    // Both the nearest canvas and its root must be screen-space before the world centre can be
    // read as pixels.
    if (canvas->IsScreenSpace() && canvas->RootCanvas().IsScreenSpace()) {
        out = {center.x, center.y};
        return true;
    }
    return worldToScreen && worldToScreen(center, out);
}

EventSystem::PointerState* EventSystem::StateOf(int pointerId, bool create) {
    for (PointerState& p : pointers)
        if (p.data.pointerId == pointerId) return &p;
    // ProcessPointer creates slots only for Down, so a move or release of an unknown pointer is
    // dropped.
    if (!create) return nullptr;
    if (pointers.size() >= static_cast<size_t>(Input::MAX_POINTERS)) {
        // Reuse a released slot before refusing.
        for (PointerState& p : pointers)
            if (!p.down) {
                p = PointerState{};
                p.data.pointerId = pointerId;
                return &p;
            }
        // All slots are held, so the additional pointer is ignored until one is released.
        return nullptr;
    }
    // Together with the size limit above, reserving once means the vector never reallocates, so a
    // PointerState reference stays valid while handlers run.
    if (pointers.capacity() == 0) pointers.reserve(Input::MAX_POINTERS);
    PointerState& p = pointers.emplace_back();
    p.data.pointerId = pointerId;
    return &p;
}

const PointerEventData* EventSystem::Pointer(int pointerId) const {
    // A released slot keeps its last data, so the down flag decides whether the pointer counts.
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
            // The old press ends as cancelled at its last position, so its objects get their up
            // and end-drag calls before Press wipes the slot.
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
    // Saved because the reset below clears it along with everything left from the previous press.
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
    // An object with only a click handler is remembered for the release, but gets no OnPointerDown
    // call.
    d.pointerPress = press ? press : FindHandler<IPointerClickHandler>(hit);
    // May be another object than the press, such as a scrolling list around a button.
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
        // Compares squares to spare a root: with a threshold of 10, a move of (6, 8) gives 100 >=
        // 100 and starts the drag.
        if (!d.useDragThreshold || glm::dot(moved, moved) >= dragThreshold * dragThreshold) {
            d.dragging = true;
            Execute<IBeginDragHandler>(drag, [&d](auto& h) { h.OnBeginDrag(d); });
            // Read again because OnBeginDrag may have changed it. When press and drag are the same
            // object the press stays, and a click can still follow the drag.
            GameObject* press = d.pointerPress.Get();
            if (press && press != d.pointerDrag.Get()) {
                Execute<IPointerUpHandler>(press, [&d](auto& h) { h.OnPointerUp(d); });
                d.eligibleForClick = false;
                d.pointerPress.Reset();
            }
        }
    }
    // The move that starts a drag also sends OnDrag, with the delta of that event alone.
    if (d.dragging && d.delta != glm::vec2(0.0f))
        Execute<IDragHandler>(d.pointerDrag.Get(), [&d](auto& h) { h.OnDrag(d); });
}

void EventSystem::Release(PointerState& p, const glm::vec2& position, bool cancelled) {
    PointerEventData& d = p.data;
    d.delta = position - d.position;
    d.position = position;
    // A cancelled pointer keeps its previous hit.
    if (!cancelled) d.hit = Raycast(position);
    p.down = false;  // handlers that ask see the pointer released
    GameObject* press = d.pointerPress.Get();
    Execute<IPointerUpHandler>(press, [&d](auto& h) { h.OnPointerUp(d); });
    // The click handler is searched from what lies under the pointer now, so releasing on another
    // child of the pressed button still clicks it.
    if (!cancelled && press && d.eligibleForClick && FindHandler<IPointerClickHandler>(d.hit.Get()) == press)
        Execute<IPointerClickHandler>(press, [&d](auto& h) { h.OnPointerClick(d); });
    // Sent for a cancelled pointer too, so each begun drag gets its end.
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
    // The result is ignored: a target that cannot be projected is still clicked, with the position
    // left at its initial value.
    ScreenPointOf(target, d.position);
    d.pressPosition = d.position;
    d.hit = &target;
    d.eligibleForClick = true;
    GameObject* press = FindHandler<IPointerDownHandler>(&target);
    if (!press) press = FindHandler<IPointerClickHandler>(&target);
    d.pointerPress = press;
    Execute<IPointerDownHandler>(press, [&d](auto& h) { h.OnPointerDown(d); });
    Execute<IPointerUpHandler>(press, [&d](auto& h) { h.OnPointerUp(d); });
    // Searched again because the down and up handlers may have switched components off. If a
    // nearer object took the press, no click is sent and the result is nullptr.
    GameObject* click = FindHandler<IPointerClickHandler>(&target);
    if (!click || click != press) return nullptr;
    Execute<IPointerClickHandler>(click, [&d](auto& h) { h.OnPointerClick(d); });
    return click;
}

}  // namespace engine
