/*
 * Queues injected input and turns it into the state and callbacks of one frame in OnFrameStep. The
 * Inject methods reject keys and sources out of range, which lets the step index its arrays
 * without checking again. The static getters read the current engine's Input and show the state as
 * of its last step, not what was queued since.
 */
#include "engine/input/Input.h"

#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"

namespace engine {

Input& Input::Get() { return Engine::Current().GetSubsystem<Input>(); }

void Input::InjectPointer(const PointerEvent& e) {
    if (!std::isfinite(e.position.x) || !std::isfinite(e.position.y)) {
        Log::Error("Input: a pointer event without a finite position was dropped.");
        return;
    }
    pointerQueue.push_back(e);
}

void Input::InjectKey(Key key, bool down) {
    if (key == Key::Unknown || key >= Key::COUNT) return;
    keyQueue.push_back({key, down});
}

namespace {

// Shortens only vectors longer than 1: (1, 1) becomes about (0.71, 0.71), so a diagonal is no
// stronger than a straight push.
glm::vec2 ClampLength(glm::vec2 v) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) return glm::vec2(0.0f);
    const float len = glm::length(v);
    return len > 1.0f ? v / len : v;
}

}  // namespace

void Input::InjectMove(MoveSource source, glm::vec2 value) {
    if (source >= MoveSource::COUNT) return;
    moveQueue.push_back({source, ClampLength(value)});
}

glm::vec2 Input::MoveAxis() { return Get().moveAxis; }

glm::vec2 Input::KeyMove() const {
    // Two keys for one direction count once, and opposite directions held together cancel to 0.
    auto down = [this](Key a, Key b) { return held[static_cast<size_t>(a)] || held[static_cast<size_t>(b)]; };
    return {(down(Key::D, Key::Right) ? 1.0f : 0.0f) - (down(Key::A, Key::Left) ? 1.0f : 0.0f),
            (down(Key::W, Key::Up) ? 1.0f : 0.0f) - (down(Key::S, Key::Down) ? 1.0f : 0.0f)};
}

bool Input::GetKey(Key key) { return key < Key::COUNT && Get().held[static_cast<size_t>(key)]; }
bool Input::GetKeyDown(Key key) { return key < Key::COUNT && Get().wentDown[static_cast<size_t>(key)]; }
bool Input::GetKeyUp(Key key) { return key < Key::COUNT && Get().wentUp[static_cast<size_t>(key)]; }
int Input::TouchCount() { return Get().touchCount; }

Touch Input::GetTouch(int index) {
    const Input& in = Get();
    return (index >= 0 && index < in.touchCount) ? in.touches[static_cast<size_t>(index)] : Touch{};
}

void Input::TrackTouch(const PointerEvent& e) {
    int at = -1;
    for (int i = 0; i < touchCount; ++i)
        if (touches[static_cast<size_t>(i)].pointerId == e.pointerId) at = i;
    if (at < 0) {
        // Only a Down starts a touch, so a mouse moving with no button held makes none.
        if (e.phase != PointerPhase::Down) return;
        if (touchCount == MAX_POINTERS) {
            Log::Warning("Input: more than 10 pointers held; pointer " + std::to_string(e.pointerId) + " is ignored.");
            return;
        }
        at = touchCount++;
        touches[static_cast<size_t>(at)] = Touch{e.pointerId, e.position, {0.0f, 0.0f}, PointerPhase::Down};
        return;
    }
    Touch& t = touches[static_cast<size_t>(at)];
    t.deltaPosition = e.position - t.position;
    t.position = e.position;
    t.phase = e.phase;
}

void Input::OnFrameStep(FrameStep) {
    wentDown.fill(false);
    wentUp.fill(false);
    // Touches that ended last frame leave now.
    int kept = 0;
    // Packs the remaining touches to the front in their order. An ended touch stays readable for
    // the whole frame in which it ended.
    for (int i = 0; i < touchCount; ++i) {
        Touch t = touches[static_cast<size_t>(i)];
        if (t.phase == PointerPhase::Up || t.phase == PointerPhase::Cancel) continue;
        t.deltaPosition = {0.0f, 0.0f};
        touches[static_cast<size_t>(kept++)] = t;
    }
    touchCount = kept;

    // Swap in what arrived; handlers may inject more, which waits for the next frame.
    keyFrame.swap(keyQueue);
    // After the swap this holds the last frame's events; clearing drops them but keeps the memory
    // for reuse.
    keyQueue.clear();
    pointerFrame.swap(pointerQueue);
    pointerQueue.clear();

    for (const KeyEvent& k : keyFrame) {
        const size_t i = static_cast<size_t>(k.key);
        // Compared with the held state, so a second down sets no flag. A press and release within
        // one frame sets both flags and ends not held.
        if (k.down && !held[i]) wentDown[i] = true;
        if (!k.down && held[i]) wentUp[i] = true;
        held[i] = k.down;
    }
    // The last value of a source wins; one that sent nothing keeps its earlier value.
    for (const MoveEvent& m : moveQueue) moves[static_cast<size_t>(m.source)] = m.value;
    moveQueue.clear();
    glm::vec2 sum = KeyMove();
    for (const glm::vec2& m : moves) sum += m;
    // Clamped after adding: W held and a stick pushed fully up sum to (0, 2), which becomes (0,
    // 1).
    moveAxis = ClampLength(sum);

    // Runs after all flags and the axis are final, so a handler reads this frame's state whichever
    // key it is called for.
    for (const KeyEvent& k : keyFrame) (k.down ? keyDown : keyUp).Invoke(k.key);

    for (const PointerEvent& e : pointerFrame) {
        // Updated before the sink runs, so the touches already reflect the event being handled.
        TrackTouch(e);
        if (pointerSink) pointerSink->ProcessPointer(e);
    }
}

}  // namespace engine
