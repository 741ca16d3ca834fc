/*
 * Builds a small playable scene that exercises navigation, particles, lines, cameras and the
 * interface. Materials are registered first, then the world is built and hands its player to the
 * interface builder, which ties the player to the joystick. The small components at the top supply
 * the behaviour: one bakes the navigation surface at start, and the patrols and the stick-driven
 * player then move on it. They reach other objects through `Ref` members or through components on
 * their own object, and most of them check the result before use.
 */
#include "app/SampleScene.h"

#include <string>

#include "engine/anim/ParticleEffect.h"
#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/display/RenderWorld.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavSource.h"
#include "engine/nav/NavSurface.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace holdout {
namespace {

using namespace engine;

// Counts the button's clicks into its label.
class ClickCounter : public Component {
public:
    Ref<Text> label;
    int clicks = 0;
    // Runs on each click of the button it is bound to. The count goes up even if the label is
    // gone; only the text is skipped.
    void Count() {
        ++clicks;
        if (Text* t = label.Get()) t->SetText("Clicks: " + std::to_string(clicks));
    }
};

// Moves its object with a joystick, kept on the navigation surface (walls stop it).
class StickMover : public Component {
public:
    Ref<Joystick> stick;
    float speed = 4.0f;
    void Update() override {
        Joystick* j = stick.Get();
        if (!j) return;
        const glm::vec2 d = j->Direction();
        // Squared length, so this ignores a stick deflected by less than 0.001. Going on with a
        // zero direction would leave `LookRotation` nothing to face; returning keeps the last
        // heading.
        if (glm::dot(d, d) < 1e-6f) return;
        Transform& t = GetTransform();
        const glm::vec3 from = t.Position();
        // The stick's x and y become world x and z. The direction isn't normalised, so a smaller
        // deflection moves more slowly: at length 1 and 1/60 s the step is 4 / 60, about 0.067
        // units.
        const glm::vec3 wanted = from + glm::vec3(d.x, 0.0f, d.y) * speed * Time::DeltaTime();
        glm::vec3 onSurface = wanted;
        // Only x and z are taken from the surface, so the object keeps its height. If the query
        // fails the position stays, but the object still turns below.
        if (NavMesh::MoveAlongSurface(from - glm::vec3(0, 1, 0), wanted - glm::vec3(0, 1, 0), onSurface))
            t.SetPosition({onSurface.x, from.y, onSurface.z});
        t.SetRotation(Transform::LookRotation({d.x, 0.0f, d.y}));
    }
};

// Bakes the surface once the scene is awake.
class BakeOnStart : public Component {
public:
    // Needs a `NavSurface` on the same object, and uses it unchecked. Baking waits for `Start`
    // because the sources have to exist before the surface is built from them.
    void Start() override { GetGameObject().GetComponent<NavSurface>()->BuildNavMesh(); }
};

// Walks between waypoints, forever.
class Patrol : public Component {
public:
    std::vector<glm::vec3> points;
    // Index of the waypoint to head for next, already moved on while the agent walks to the
    // current one.
    size_t next = 0;
    void Update() override {
        auto* agent = GetGameObject().GetComponent<NavAgent>();
        if (!agent || points.empty()) return;
        // An agent without a destination, as on its first update, gets one at once. The 0.3 counts
        // as arrival, so the agent needn't hit the point exactly.
        if (!agent->HasDestination() || agent->RemainingDistance() < 0.3f) {
            agent->SetDestination(points[next]);
            // Wraps to the first waypoint after the last. The empty list was refused above, so
            // this never divides by zero.
            next = (next + 1) % points.size();
        }
    }
};

// Keeps a world-space panel turned to the camera, and its bar breathing.
class FacingBar : public Component {
public:
    Ref<Image> fill;
    void LateUpdate() override {
        // Copies the camera's rotation instead of aiming at its position, so the panel stays
        // parallel to the picture. Setting it every frame also cancels the turning of the player,
        // whose child the bar is.
        if (Camera* cam = Camera::Main()) GetTransform().SetRotation(cam->GetTransform().Rotation());
        // Swings between 0.55 - 0.45 = 0.10 and 0.55 + 0.45 = 1.00, once in about 4.2 seconds (2
        // pi / 1.5). Unscaled time keeps it independent of the game's time scale.
        if (Image* f = fill.Get()) f->SetFillAmount(0.55f + 0.45f * std::sin(Time::UnscaledTime() * 1.5f));
    }
};

// Registers the looks under the names that the models below pass to `SetMaterial`; a name changed
// here must change there too.
void AddMaterials() {
    auto& render = Engine::Current().GetSubsystem<RenderWorld>();
    const struct {
        const char* name;
        Color color;
        Color emission;
        float metallic;
    } looks[] = {
        {"Sample/Floor", Color::Hex(0x7FA36B), Color::Clear(), 0.0f},
        {"Sample/Wall", Color::Hex(0xC9B79C), Color::Clear(), 0.0f},
        {"Sample/Crate", Color::Hex(0xB07A45), Color::Clear(), 0.0f},
        {"Sample/Player", Color::Hex(0x3D7BD9), Color::Clear(), 0.0f},
        {"Sample/Agent", Color::Hex(0x6FAF5A), Color::Clear(), 0.0f},
        {"Sample/Gold", Color::Hex(0xF2C14E), Color::Hex(0x201000), 1.0f},
    };
    for (const auto& l : looks) {
        Material m;
        m.name = l.name;
        m.color = l.color;
        m.emission = l.emission;
        m.metallic = l.metallic;
        render.AddMaterial(m);
    }
}

// Declared ahead because `Block` calls it before its definition. The default for `parent` belongs
// here and can't be repeated below.
GameObject* Model(Scene& scene, const char* name, const char* mesh, const char* material, const glm::vec3& position,
                  const glm::vec3& scale, Transform* parent = nullptr);

// A box model that is also a source of the navigation surface.
GameObject* Block(Scene& scene, const char* name, const char* material, const glm::vec3& position,
                  const glm::vec3& size, NavSource::Kind kind) {
    GameObject* o = Model(scene, name, "Box", material, position, size);
    o->AddComponent<NavSource>()->kind = kind;
    return o;
}

GameObject* Model(Scene& scene, const char* name, const char* mesh, const char* material, const glm::vec3& position,
                  const glm::vec3& scale, Transform* parent) {
    // With a parent the position and scale are relative to it; without one the object goes to the
    // root of the scene.
    GameObject* o = parent ? GameObject::Create(name, parent) : scene.CreateGameObject(name);
    o->GetTransform().SetLocalPosition(position);
    o->GetTransform().SetLocalScale(scale);
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = mesh;
    r->SetMaterial(material);
    return o;
}

RectTransform& Place(GameObject& o, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    RectTransform& r = RequireRectTransform(o);
    // Both anchors sit on one point, so the rectangle doesn't stretch with its parent and the size
    // delta is its full size. With the pivot in the middle, `position` gives the centre.
    r.SetAnchors(anchor, anchor);
    r.SetPivot({0.5f, 0.5f});
    r.SetSizeDelta(size);
    r.SetAnchoredPosition(position);
    return r;
}

Image* AddImage(GameObject& o, const char* sprite, const Color& color) {
    auto* image = o.AddComponent<Image>();
    image->SetSprite(sprite);
    image->SetColor(color);
    return image;
}

Text* AddText(GameObject& o, const std::string& text, int size, TextAnchor alignment, const Color& color) {
    auto* t = o.AddComponent<Text>();
    t->SetText(text);
    t->SetFontSize(size);
    t->alignment = alignment;
    t->SetColor(color);
    // Lets a press pass through the text to the image behind it, which the counting button needs
    // because its label covers it entirely.
    t->raycastTarget = false;
    return t;
}

// Fills the scene and returns the player through `player`, which the caller needs for the
// interface.
void BuildWorld(Scene& scene, GameObject*& player) {
    // Centred at -0.1 and 0.2 thick, so the top of the floor lies at height 0, where the agents
    // and their waypoints are.
    Block(scene, "Floor", "Sample/Floor", {0, -0.1f, 0}, {20, 0.2f, 20}, NavSource::Kind::Walkable);
    const struct {
        glm::vec3 at, size;
    } walls[] = {{{0, 0.6f, 9.75f}, {20, 1.2f, 0.5f}},
                 {{0, 0.6f, -9.75f}, {20, 1.2f, 0.5f}},
                 {{9.75f, 0.6f, 0}, {0.5f, 1.2f, 19}},
                 {{-9.75f, 0.6f, 0}, {0.5f, 1.2f, 19}},
                 {{-3.0f, 0.6f, 2.0f}, {6, 1.2f, 0.5f}}};
    // The outer walls end flush with the floor: 9.75 + 0.25 = 10, half of its 20. The side walls
    // are 19 long to fit between the inner faces of the other two, at -9.5 and 9.5. The fifth wall
    // covers x from -6 to 0 at z = 2.
    for (const auto& w : walls) Block(scene, "Wall", "Sample/Wall", w.at, w.size, NavSource::Kind::Obstacle);
    Block(scene, "Crate", "Sample/Crate", {4, 0.5f, -3}, glm::vec3(1), NavSource::Kind::Obstacle);
    GameObject* surface = scene.CreateGameObject("NavSurface");
    surface->AddComponent<NavSurface>();
    // Must sit on the object that holds the `NavSurface`, because it looks for the surface there.
    surface->AddComponent<BakeOnStart>();
    // Made with `Model`, not `Block`, so it is no source of the navigation surface.
    Model(scene, "Golden crate", "RoundedPlate", "Sample/Gold", {-5, 0.3f, -5}, {1.2f, 2.0f, 1.2f});
    // Agents cross the wall in the middle on their way between the corners.
    const glm::vec3 corners[] = {{-7, 0, 7}, {7, 0, -7}, {-7, 0, -7}, {7, 0, 7}};
    for (int i = 0; i < 3; ++i) {
        GameObject* a = scene.CreateGameObject("Agent");
        a->GetTransform().SetPosition({-6.0f + 6.0f * static_cast<float>(i), 0.0f, 6.0f});
        // The visible body is a child raised by 0.5, so the agent's own origin can stay on the
        // floor.
        Model(scene, "Body", "Capsule", "Sample/Agent", {0, 0.5f, 0}, {0.7f, 0.5f, 0.7f}, &a->GetTransform());
        auto* agent = a->AddComponent<NavAgent>();
        agent->SetSpeed(2.5f);
        agent->SetRadius(0.4f);
        auto* patrol = a->AddComponent<Patrol>();
        // Each agent gets the same loop from a different start: agent 1 visits corners 1, 2, 3, 0.
        // That keeps the three from all heading for one corner at the beginning.
        for (int k = 0; k < 4; ++k) patrol->points.push_back(corners[(i + k) % 4]);
    }
    player = Model(scene, "Player", "Capsule", "Sample/Player", {0, 0.5f, -2}, {0.8f, 0.5f, 0.8f});

    GameObject* burst = scene.CreateGameObject("Burst");
    burst->GetTransform().SetPosition({5, 0.3f, 4});
    auto* p = burst->AddComponent<ParticleEffect>();
    p->duration = 1.5f;
    p->loop = true;
    // No steady stream: the particles come only from the burst of 40 at time 0, repeated with each
    // loop of 1.5 seconds. They live 1.2 seconds, so one burst is gone before the next and the
    // limit of 64 is never reached.
    p->emissionRate = 0.0f;
    p->bursts.push_back({0.0f, 40});
    p->startLifetime = 1.2f;
    p->startSpeed = 3.0f;
    p->startSize = 0.25f;
    p->startColor = Color::Hex(0xFFB640);
    p->maxParticles = 64;

    GameObject* beam = scene.CreateGameObject("Beam");
    auto* line = beam->AddComponent<LineRenderer>();
    line->SetPositions({{-8, 1.0f, 8}, {8, 1.0f, 8}});
    line->SetWidth(0.15f);
    line->SetColor(Color::Hex(0xFF3B30));

    GameObject* camera = scene.CreateGameObject("Main Camera");
    camera->GetTransform().SetPositionAndRotation({0, 15, -12}, Transform::Euler({52, 0, 0}));
    camera->AddComponent<Camera>()->fieldOfView = 50.0f;
    GameObject* follow = scene.CreateGameObject("Follow Camera");
    // The same tilt as the main camera has; the two set different fields of view.
    follow->GetTransform().SetRotation(Transform::Euler({52, 0, 0}));
    auto* v = follow->AddComponent<VirtualCamera>();
    v->follow = &player->GetTransform();
    v->cameraDistance = 26.0f;
    v->fieldOfView = 42.0f;
    v->damping = 0.25f;

    // A bar over the player, on a world-space canvas.
    GameObject* barCanvas = GameObject::Create("Bar", &player->GetTransform());
    barCanvas->GetTransform().SetLocalPosition({0, 3.2f, 0});
    auto* bc = barCanvas->AddComponent<Canvas>();
    bc->renderMode = RenderMode::WorldSpace;
    RectTransform& br = RequireRectTransform(*barCanvas);
    br.SetSizeDelta({1.6f, 0.22f});
    AddImage(*barCanvas, "round", Color(0.1f, 0.1f, 0.1f, 0.8f))->raycastTarget = false;
    GameObject* fillObject = GameObject::Create("Fill", &barCanvas->GetTransform());
    RequireRectTransform(*fillObject).Stretch();
    Image* fill = AddImage(*fillObject, "round", Color::Hex(0x4CD964));
    // The fill amount that `FacingBar` sets needs a filled image; the horizontal method makes the
    // bar change in width.
    fill->type = ImageType::Filled;
    fill->fillMethod = FillMethod::Horizontal;
    fill->raycastTarget = false;
    barCanvas->AddComponent<FacingBar>()->fill = fill;
}

void BuildInterface(Scene& scene, GameObject& player) {
    GameObject* root = scene.CreateGameObject("Canvas");
    auto* canvas = root->AddComponent<Canvas>();
    canvas->scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    // Positions and sizes below are in units of this portrait layout; 0.5 gives width and height
    // equal weight in the scaling.
    canvas->referenceResolution = {540, 960};
    canvas->matchWidthOrHeight = 0.5f;

    GameObject* title = GameObject::Create("Title", &root->GetTransform());
    // Hangs from the top edge: the centre is 60 below it and the height is 60, so the title covers
    // 30 to 90. The button follows at 114 to 186 and the icons at 211 to 259, so the rows don't
    // overlap.
    Place(*title, {0.5f, 1.0f}, {0, -60}, {500, 60});
    AddText(*title, "Holdout engine sample", 30, TextAnchor::MiddleCenter, Color::White());

    GameObject* button = GameObject::Create("CountButton", &root->GetTransform());
    Place(*button, {0.5f, 1.0f}, {0, -150}, {240, 72});
    AddImage(*button, "button", Color::Hex(0xFF8A00));
    auto* counter = button->AddComponent<ClickCounter>();
    GameObject* label = GameObject::Create("Label", &button->GetTransform());
    RequireRectTransform(*label).Stretch();
    counter->label = AddText(*label, "Clicks: 0", 28, TextAnchor::MiddleCenter, Color::White());
    // The listener holds the counter itself; button and counter share one object, so they are
    // created and removed together.
    button->AddComponent<Button>()->onClick.AddPersistentListener(
        Event<>::Listener::Bind(counter, &ClickCounter::Count));

    GameObject* icons = GameObject::Create("Icons", &root->GetTransform());
    Place(*icons, {0.5f, 1.0f}, {0, -235}, {480, 48});
    const char* sprites[] = {"coin", "diamond", "lock", "star", "arrow", "play", "gear", "video", "close"};
    // The count must match the list of sprites above.
    for (int i = 0; i < 9; ++i) {
        GameObject* icon = GameObject::Create(sprites[i], &icons->GetTransform());
        // Measured from the left end of the row, 53 apart: the last centre is 26 + 8 * 53 = 450,
        // and its right edge at 472 still fits the width of 480.
        Place(*icon, {0.0f, 0.5f}, {26.0f + 53.0f * static_cast<float>(i), 0}, {44, 44});
        AddImage(*icon, sprites[i], i == 1 ? Color::Hex(0x5AC8FA) : Color::Hex(0xFFD23F))->raycastTarget = false;
    }

    GameObject* stickArea = GameObject::Create("Joystick", &root->GetTransform());
    Place(*stickArea, {0.5f, 0.0f}, {0, 170}, {300, 300});
    AddImage(*stickArea, "", Color::Clear());  // the touch area: invisible, still hit
    GameObject* ring = GameObject::Create("Background", &stickArea->GetTransform());
    Place(*ring, {0.5f, 0.5f}, {0, 0}, {200, 200});
    // Ring and knob don't take presses, so a touch on them reaches the area behind, which carries
    // the `Joystick`.
    AddImage(*ring, "circle", Color(0, 0, 0, 0.35f))->raycastTarget = false;
    GameObject* knob = GameObject::Create("Handle", &ring->GetTransform());
    Place(*knob, {0.5f, 0.5f}, {0, 0}, {90, 90});
    AddImage(*knob, "circle", Color(1, 1, 1, 0.85f))->raycastTarget = false;
    auto* stick = stickArea->AddComponent<Joystick>();
    stick->background = ring->GetComponent<RectTransform>();
    stick->handle = knob->GetComponent<RectTransform>();
    stick->deadZone = 0.1f;
    // Added here and not in `BuildWorld`, because the joystick exists only now.
    player.AddComponent<StickMover>()->stick = stick;
}

}  // namespace

void BuildSampleScene(Scene& scene) {
    AddMaterials();
    // Set by `BuildWorld` and dereferenced right after, so the world must be built before the
    // interface.
    GameObject* player = nullptr;
    BuildWorld(scene, player);
    BuildInterface(scene, *player);
}

}  // namespace holdout
