/*
 * Draws one frame of the world and its interface through GlRenderer. Draw runs the steps in a
 * fixed order: follow the window size, set the camera, sort mesh renderers into batches by
 * material and mesh, draw those, then the camera-facing quads, then the canvases and the overlay.
 * The camera view and the window size are shared by the later steps, so SetUpView must run before
 * anything is culled or projected. Materials keep their index for the life of the world, which
 * lets renderers cache it between frames. Attach must succeed before OnFrameStep does anything.
 */
#include "engine/display/RenderWorld.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string_view>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/anim/ParticleEffect.h"
#include "engine/base/Log.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/display/Font.h"
#include "engine/display/Window.h"
#include "engine/render/DrawRegistry.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// Looked up once here, so GatherRenderers asks the property blocks by number and not by name.
const int BRIGHTNESS_ID = MaterialPropertyBlock::PropertyToId("_Brightness");
const int LUMIN_ID = MaterialPropertyBlock::PropertyToId("_Lumin");
const int COLOR_ID = MaterialPropertyBlock::PropertyToId("_Color");

// Picks a corner radius in pixels from words in the sprite's name, matched case-sensitively. The
// first group wins when a name holds words from both. A 200 x 40 "button" gets 40 * 0.25 = 10, a
// 40 x 40 "dot" gets 20 and so becomes a full circle.
float CornerOf(const std::string& sprite, const glm::vec2& size) {
    if (sprite.find("round") != std::string::npos || sprite.find("button") != std::string::npos ||
        sprite.find("panel") != std::string::npos)
        return std::min(size.x, size.y) * 0.25f;
    if (sprite.find("circle") != std::string::npos || sprite.find("dot") != std::string::npos)
        return std::min(size.x, size.y) * 0.5f;
    return 0.0f;
}

// Below this many pixels of bounding radius a mesh is drawn with its far variant.
constexpr float FAR_PIXELS = 10.0f;

// An octagon's area against a 16-gon's, as a scale: sqrt(3.0615 / 2.8284).
constexpr float FAR_SPHERE_GROWTH = 1.04f;

// Radius of each built-in unit mesh's bounding sphere about its origin (the sphere's holds its
// far variant too).
constexpr float MESH_RADIUS[] = {0.8661f, 0.7072f, 1.0001f, 0.5001f * FAR_SPHERE_GROWTH, 0.7072f, 0.5001f, 0.7072f};
// Only the count is checked. The radii must also stand in BuiltinMesh order, since GatherRenderers
// indexes the table by the enum's value.
static_assert(sizeof MESH_RADIUS / sizeof MESH_RADIUS[0] == static_cast<size_t>(BuiltinMesh::COUNT));

// Gives each world its own number. Draw caches on renderers are compared with it, so indices
// cached by one world are not used by another, even one built later at the same address.
std::atomic<uint64_t> nextSerial{1};

// Direction of a particle from its seed: the upper half of a sphere.
glm::vec3 SeedDirection(uint32_t seed) {
    // The same seed hashes to the same direction every frame, so a particle flies straight without
    // its direction being stored. Seed 0 gives u = 0 and v = 62303 / 65535, about 0.95, hence a
    // direction of about (0.26, 0.97, 0).
    uint32_t h = seed * 2654435761u;
    const float u = static_cast<float>(h & 0xFFFF) / 65535.0f;
    h = h * 1664525u + 1013904223u;
    const float v = static_cast<float>(h & 0xFFFF) / 65535.0f;
    const float theta = u * 6.2831853f;
    // Height stays within 0.3 to 1, so particles leave upward and none goes level or down.
    const float y = 0.3f + 0.7f * v;
    // The max keeps a y rounded to just over 1 from giving the square root of a negative number,
    // which would be NaN.
    const float r = std::sqrt(std::max(0.0f, 1.0f - y * y));
    return {r * std::cos(theta), y, r * std::sin(theta)};
}

}  // namespace

// Index 0 has to exist from the start: GetMaterial and ResolveMaterial fall back to it without
// checking that the list is filled.
RenderWorld::RenderWorld() : serial(nextSerial++) {
    Material white;
    white.name = "Default";
    AddMaterial(white);
}

RenderWorld::~RenderWorld() { Detach(); }

// Adding a name again replaces its row in place and returns the old index, so indices held in draw
// caches show the new look without a fresh lookup.
int RenderWorld::AddMaterial(Material material) {
    if (auto it = materialByName.find(material.name); it != materialByName.end()) {
        materials[static_cast<size_t>(it->second)] = std::move(material);
        return it->second;
    }
    const int index = static_cast<int>(materials.size());
    // The name is read before the next line moves the material away.
    materialByName[material.name] = index;
    materials.push_back(std::move(material));
    return index;
}

// Returns -1 for an unknown name and, unlike ResolveMaterial, adds nothing.
int RenderWorld::FindMaterial(const std::string& name) const {
    auto it = materialByName.find(name);
    return it == materialByName.end() ? -1 : it->second;
}

// An index out of range, FindMaterial's -1 included, yields the default material.
const Material& RenderWorld::GetMaterial(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= materials.size()) return materials[0];
    return materials[static_cast<size_t>(index)];
}

// An unknown name is registered as a row of its own, which is why the warning comes only once. A
// later AddMaterial under that name fills the same row, and renderers already pointing at it pick
// up the change.
int RenderWorld::ResolveMaterial(const std::string& name) {
    if (name.empty()) return 0;
    auto it = materialByName.find(name);
    if (it != materialByName.end()) return it->second;
    // Unknown names get the default look once, with one warning.
    Log::Warning("Material '" + name + "' is not defined; drawing it with the default look.");
    Material m;
    m.name = name;
    return AddMaterial(m);
}

// The match is exact and case-sensitive. On failure out is left untouched, and GatherRenderers
// relies on that to keep the default it put there beforehand.
bool RenderWorld::MeshFromName(const std::string& name, BuiltinMesh& out) {
    struct Entry {
        const char* name;
        BuiltinMesh mesh;
    };
    static const Entry MESHES[] = {{"Box", BuiltinMesh::Box},           {"Cube", BuiltinMesh::Box},
                                   {"Cylinder", BuiltinMesh::Cylinder}, {"Capsule", BuiltinMesh::Capsule},
                                   {"Sphere", BuiltinMesh::Sphere},     {"Quad", BuiltinMesh::Quad},
                                   {"Plane", BuiltinMesh::Quad},        {"RoundedPlate", BuiltinMesh::RoundedPlate},
                                   {"Disc", BuiltinMesh::Disc}};
    for (const Entry& e : MESHES)
        if (name == e.name) {
            out = e.mesh;
            return true;
        }
    return false;
}

// Fails only when the renderer cannot start, and then leaves no renderer behind. A font that does
// not load is tolerated: the text methods check for it and draw nothing. The window is kept as a
// plain pointer, so it must outlive the attachment.
bool RenderWorld::Attach(Window& w) {
    gl = std::make_unique<GlRenderer>();
    if (!gl->Init()) {
        gl.reset();
        return false;
    }
    constexpr auto COUNT = static_cast<size_t>(BuiltinMesh::COUNT);
    // Both lists must follow the order of BuiltinMesh, since a mesh's position becomes its slot.
    // The assertion below checks only their lengths.
    const MeshData meshes[] = {MeshData::Box(),  MeshData::Cylinder(),     MeshData::Capsule(), MeshData::Sphere(),
                               MeshData::Quad(), MeshData::RoundedPlate(), MeshData::Disc()};
    // Round outlines lose nothing seen from afar with fewer segments. Boxes and quads have no
    // variant. A head a few pixels across looks the same at 8 x 5 as at 16 x 8 with under a
    // third of the triangles (the software rasteriser pays for every one), once grown by the
    // area its coarser outline loses (else it reads smaller).
    MeshData farSphere = MeshData::Sphere(8, 5);
    // MESH_RADIUS carries the same factor for the sphere. Change one and the other must follow, or
    // grown spheres are culled while their edge still shows.
    for (MeshVertex& v : farSphere.vertices) v.position *= FAR_SPHERE_GROWTH;
    const MeshData far[] = {MeshData(),
                            MeshData::Cylinder(8),
                            MeshData::Capsule(10, 2),
                            farSphere,
                            MeshData(),
                            MeshData::RoundedPlate(0.15f, 1),
                            MeshData::Disc(8)};
    static_assert(sizeof meshes / sizeof meshes[0] == COUNT && sizeof far / sizeof far[0] == COUNT);
    for (size_t i = 0; i < COUNT; ++i) {
        meshIds[i] = gl->AddMesh(meshes[i]);
        // Near meshes take slots 0 to COUNT - 1 and far ones the slots after. With 7 meshes the
        // cylinder, number 1, has its variant in slot 8. A box has none, so its farSlot is its own
        // slot 0 and the -1 in slot 7 is not reached through the table.
        const bool coarse = !far[i].vertices.empty();
        meshIds[COUNT + i] = coarse ? gl->AddMesh(far[i]) : -1;
        farSlot[i] = static_cast<uint8_t>(coarse ? COUNT + i : i);
    }
    font = std::make_unique<Font>();
    if (font->Load(Font::DefaultPath()))
        atlas = gl->CreateAlphaTexture(font->AtlasWidth(), font->AtlasHeight(), font->AtlasPixels().data());
    gl->SetUiAtlas(atlas);
    window = &w;
    return true;
}

// May be called repeatedly, and the destructor calls it too. Materials and the serial survive, so
// the caches on renderers stay valid if the world is attached again.
void RenderWorld::Detach() {
    framesDrawn = 0;
    gl.reset();  // frees its meshes and textures, the atlas among them
    atlas = 0;
    font.reset();
    window = nullptr;
}

void RenderWorld::OnFrameStep(FrameStep) {
    if (!window || !gl) return;
    // With drawing off the size is still followed, so code that reads Screen gets the current
    // window.
    if (!drawing) {
        FollowScreenSize();
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    Draw();
    // Stored once Draw has returned, so the overlay drawn inside it shows the previous frame's
    // time.
    renderMs = std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Builds the view that culling, billboards and ToWindow use for the rest of the frame. Without a
// main camera it looks from fallbackEye at the origin. A height of zero gives an aspect of 1
// rather than a division by zero.
void RenderWorld::SetUpView() {
    const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    View v;
    v.eye = fallbackEye;
    v.view = glm::lookAtLH(fallbackEye, glm::vec3(0.0f), glm::vec3(0, 1, 0));
    v.projection = glm::perspectiveLH_NO(glm::radians(fallbackFov), aspect, 0.1f, 500.0f);
    glm::quat rotation = Transform::LookRotation(-fallbackEye);
    if (Camera* main = Camera::Main()) {
        // Sized to the drawable, so the camera's screen helpers match what is seen.
        main->SetPixelSize(width, height);
        v.view = main->ViewMatrix();
        v.projection = main->ProjectionMatrix();
        v.eye = main->GetTransform().Position();
        rotation = main->GetTransform().Rotation();
    }
    v.viewProj = v.projection * v.view;
    // The axes come from the rotation, with +z as forward. They must describe the same camera as
    // the view matrix, or billboards would not face it.
    v.right = rotation * glm::vec3(1, 0, 0);
    v.up = rotation * glm::vec3(0, 1, 0);
    v.forward = rotation * glm::vec3(0, 0, 1);
    // Clip-space sides (-w <= x, y, z <= w) as world planes.
    const glm::mat4 t = glm::transpose(v.viewProj);
    // After the transpose t[i] is row i of the matrix. Clip x >= -w means (row 3 + row 0) dot
    // point >= 0, and x <= w uses the difference, so a point inside gets a positive value from
    // each plane.
    for (int i = 0; i < 3; ++i) {
        v.planes[2 * i] = t[3] + t[i];
        v.planes[2 * i + 1] = t[3] - t[i];
    }
    v.clipW = t[3];
    // Pixels covered by one unit where clip w is 1. With a 90 degree vertical field of view the
    // projection term is 1, so a height of 1080 gives 540. Dividing by w gives the size at a
    // distance.
    v.pixelsPerUnit = v.projection[1][1] * 0.5f * static_cast<float>(height);
    // Unit normals turn the plane values into world distances, which InView compares with a
    // radius. A degenerate plane becomes (0, 0, 0, 1), whose value of 1 rejects nothing.
    for (glm::vec4& p : v.planes) {
        const float len = glm::length(glm::vec3(p));
        p = len > 1e-12f ? p / len : glm::vec4(0, 0, 0, 1);
    }
    camera = v;
    gl->SetCamera(v.view, v.projection, v.eye);
}

void RenderWorld::FollowScreenSize() {
    window->DrawableSize(width, height);
    // Screen is told only when the size differs from what it holds, not every frame.
    if (width != Screen::Width() || height != Screen::Height()) Screen::SetResolution(width, height);
}

// Gathering depends on the camera set just before it, and BeginFrame on the size read first. The
// interface follows all world drawing, so it lies on top.
void RenderWorld::Draw() {
    FollowScreenSize();
    ++framesDrawn;
    gl->BeginFrame(width, height, clear);
    SetUpView();
    visible = 0;
    const auto gatherStart = std::chrono::steady_clock::now();
    GatherRenderers();
    gatherMs = std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - gatherStart).count();
    // Opaque first: small things before large, so floors and ground under what stands on them
    // fail the depth test rather than being shaded twice. Then the blended, in material order.
    drawOrder.clear();
    // A batch number holds both material and mesh slot: dividing by MESH_SLOTS gives the material,
    // the remainder the slot. Were MESH_SLOTS 14, batch 31 would be material 2, slot 3.
    for (size_t b = 0; b < batches.size(); ++b)
        if (!batches[b].empty()) drawOrder.push_back(static_cast<uint32_t>(b));
    // Only the material's opacity decides this. An alpha set through a property block does not
    // move an instance into the blended group.
    const auto blended = [this](uint32_t b) { return materials[b / MESH_SLOTS].opacity < 1.0f; };
    const auto firstBlended =
        std::partition(drawOrder.begin(), drawOrder.end(), [&](uint32_t b) { return !blended(b); });
    // Reach is the largest bounding radius in the batch. Equal reaches fall back to the batch
    // number, because std::sort may otherwise order ties as it likes.
    std::sort(drawOrder.begin(), firstBlended, [this](uint32_t a, uint32_t b) {
        return batchReach[a] != batchReach[b] ? batchReach[a] < batchReach[b] : a < b;
    });
    // std::partition does not keep the order of its elements, so this restores it. Blended
    // surfaces show their drawing order, which therefore has to be the same from frame to frame.
    std::sort(firstBlended, drawOrder.end());
    for (const uint32_t b : drawOrder) {
        DrawStyle style;
        style.transparent = blended(b);
        style.metallic = materials[b / MESH_SLOTS].metallic > 0.0f;
        gl->DrawInstances(meshIds[b % MESH_SLOTS], batches[b].data(), batches[b].size(), style);
    }
    GatherBillboards();
    DrawStyle billboardStyle;
    billboardStyle.transparent = billboardStyle.doubleSided = true;
    gl->DrawInstances(meshIds[static_cast<size_t>(BuiltinMesh::Quad)], billboards.data(), billboards.size(),
                      billboardStyle);
    DrawInterface();
    if (overlay) DrawOverlay();
    gl->EndFrame();
    // Taken after the overlay has been drawn, so the draw calls it shows are those of the frame
    // before.
    lastStats = gl->Stats();
}

// Rejects a sphere only when it lies wholly behind one plane. One near a corner of the view may
// pass though unseen, which costs a draw but loses nothing visible.
bool RenderWorld::InView(const glm::vec3& center, float radius) const {
    for (const glm::vec4& p : camera.planes)
        if (glm::dot(glm::vec3(p), center) + p.w < -radius) return false;
    return true;
}

// Sorts visible mesh renderers into one batch per material and mesh slot. Batches are emptied
// before the registry is checked, so without a registry the last frame's instances are not drawn
// again.
void RenderWorld::GatherRenderers() {
    DrawRegistry* registry = Engine::Current().FindSubsystem<DrawRegistry>();
    for (auto& b : batches) b.clear();
    std::fill(batchReach.begin(), batchReach.end(), 0.0f);
    if (!registry) return;
    for (Renderer* r : registry->renderers) {
        const RendererKind kind = r->Kind();
        if (kind == RendererKind::Sprite) continue;  // sprites are billboards
        Renderer::DrawCache& cache = r->drawCache;
        // Any kind that is neither Sprite nor Mesh is cast to SkinnedMeshRenderer. A new kind
        // needs its own case before this line.
        const std::string& meshName = kind == RendererKind::Mesh ? static_cast<MeshRenderer*>(r)->mesh
                                                                 : static_cast<SkinnedMeshRenderer*>(r)->sharedMesh;
        const std::string& materialName = r->Material();
        // Names are resolved only when they changed or when another world filled the cache, so a
        // steady renderer costs two string comparisons.
        if (cache.world != serial || cache.meshName != meshName) {
            BuiltinMesh mesh = kind == RendererKind::Mesh ? BuiltinMesh::Box : BuiltinMesh::Capsule;
            MeshFromName(meshName, mesh);
            cache.mesh = static_cast<int>(mesh);
            cache.meshName = meshName;
        }
        if (cache.world != serial || cache.materialName != materialName) {
            // This may append to materials, so the reference to the material is taken further
            // down, after the list has stopped growing for this renderer.
            cache.material = ResolveMaterial(materialName);
            cache.materialName = materialName;
        }
        // Set only after both checks. Any earlier, and the material check would take another
        // world's index for its own.
        cache.world = serial;
        const auto mesh = static_cast<size_t>(cache.mesh);
        const glm::mat4& model = r->GetTransform().LocalToWorld();
        // The longest axis, kept squared so that one square root is enough. Scales of 1, 3 and 2
        // give 9, and a box's radius of 0.8661 becomes 2.5983.
        const float scale2 = std::max({glm::dot(glm::vec3(model[0]), glm::vec3(model[0])),
                                       glm::dot(glm::vec3(model[1]), glm::vec3(model[1])),
                                       glm::dot(glm::vec3(model[2]), glm::vec3(model[2]))});
        const glm::vec3 center(model[3]);
        const float radius = MESH_RADIUS[mesh] * std::sqrt(scale2);
        if (!InView(center, radius)) continue;
        // Clip w of the centre. The test below is radius * pixelsPerUnit / w < FAR_PIXELS without
        // the division: at 540 pixels per unit and w = 10, a radius of 0.18 gives 97.2 < 100 and
        // picks the far mesh, while 0.2 gives 108 and keeps the near one. A centre at or behind
        // the eye keeps the near mesh.
        const float w = glm::dot(glm::vec3(camera.clipW), center) + camera.clipW.w;
        const size_t slot = w > 0.0f && radius * camera.pixelsPerUnit < FAR_PIXELS * w ? farSlot[mesh] : mesh;
        // A material first seen here only appends a row, so instances already placed stay put.
        if (batches.size() < MESH_SLOTS * materials.size()) {
            batches.resize(MESH_SLOTS * materials.size());
            batchReach.resize(batches.size(), 0.0f);
        }
        const auto mat = static_cast<size_t>(cache.material);
        const Material& m = materials[mat];
        Color c = m.color;
        // Brightness and lumin add to a factor of 1, and an absent one counts as 0: 0.2 and 0.3
        // give 1.5. The factor scales the rgb only, never the opacity.
        float lift = 1.0f;
        if (r->HasPropertyBlock()) {
            const MaterialPropertyBlock& block = r->PropertyBlock();
            if (block.Has(COLOR_ID)) c = block.GetColor(COLOR_ID);
            lift += block.GetFloat(BRIGHTNESS_ID, 0.0f) + block.GetFloat(LUMIN_ID, 0.0f);
        }
        const size_t b = BatchIndex(mat, slot);
        batchReach[b] = std::max(batchReach[b], radius);
        DrawInstance& inst = batches[b].emplace_back();
        inst.model = model;
        inst.color = {c.r * lift, c.g * lift, c.b * lift, m.opacity * c.a};
        inst.emission = {m.emission.r, m.emission.g, m.emission.b, m.metallic};
        ++visible;
    }
}

void RenderWorld::Billboard(const glm::vec3& center, const glm::vec2& size, const Color& color) {
    // The quad lies in x-z: x along the camera's right, z along its up, its face toward the camera.
    DrawInstance inst;
    inst.model = glm::mat4(glm::vec4(camera.right * size.x, 0), glm::vec4(-camera.forward, 0),
                           glm::vec4(camera.up * size.y, 0), glm::vec4(center, 1));
    // The base colour is black and the real colour goes into emission, which is added after
    // lighting, so lights do not change billboards.
    inst.color = {0, 0, 0, color.a};
    inst.emission = {color.r, color.g, color.b, 0};
    billboards.push_back(inst);
}

// Collects sprites, then particles, then lines, in registry order and not by distance. Uses the
// camera axes and planes from SetUpView.
void RenderWorld::GatherBillboards() {
    billboards.clear();
    DrawRegistry* registry = Engine::Current().FindSubsystem<DrawRegistry>();
    if (!registry) return;
    for (Renderer* r : registry->renderers) {
        if (r->Kind() != RendererKind::Sprite) continue;
        auto* sprite = static_cast<SpriteRenderer*>(r);
        const glm::vec3 scale = sprite->GetTransform().LossyScale();
        const glm::vec2 size = sprite->size * glm::vec2(scale.x, scale.y);
        const glm::vec3 at = sprite->GetTransform().Position();
        // Half the diagonal bounds the quad whichever way it faces: 3 x 4 gives 2.5.
        if (!InView(at, 0.5f * glm::length(size))) continue;
        Billboard(at, size, sprite->GetColor());
        ++visible;
    }
    for (ParticleEffect* p : registry->particles) {
        const glm::vec3 origin = p->GetTransform().Position();
        for (const Particle& particle : p->Particles()) {
            // Alpha falls in a straight line with age: 0.5 s into a 2 s lifetime leaves 75
            // percent. A lifetime of zero counts as over, so such particles get alpha 0 and the
            // division is avoided.
            const float life = p->startLifetime > 0.0f ? particle.age / p->startLifetime : 1.0f;
            // The position is worked out from age alone and measured from the emitter's present
            // position, so particles already in flight move along with it.
            const glm::vec3 at = origin + SeedDirection(particle.seed) * (p->startSpeed * particle.age);
            Billboard(at, glm::vec2(p->startSize), p->startColor.WithAlpha(p->startColor.a * (1.0f - life)));
        }
        // Counts the effect once, however many particles it has.
        ++visible;
    }
    for (LineRenderer* line : registry->lines) {
        const auto& points = line->Positions();
        const size_t n = points.size();
        if (n < 2) continue;
        const glm::mat4& local = line->GetTransform().LocalToWorld();
        // A loop adds a segment from the last point to the first. Four points give 4 segments, the
        // last going from 3 to 0 by the modulo above; an open line gives 3.
        const size_t segments = line->loop ? n : n - 1;
        for (size_t i = 0; i < segments; ++i) {
            glm::vec3 a = points[i], b = points[(i + 1) % n];
            if (!line->useWorldSpace) {
                a = glm::vec3(local * glm::vec4(a, 1));
                b = glm::vec3(local * glm::vec4(b, 1));
            }
            const glm::vec3 along = b - a;
            const float length = glm::length(along);
            // Also keeps the division by length below from meeting zero, as when two neighbouring
            // points coincide.
            if (length < 1e-5f) continue;
            // One value for the whole segment, taken at its start: four segments use 0, 0.25, 0.5
            // and 0.75.
            const float t = static_cast<float>(i) / static_cast<float>(segments);
            const float w = line->startWidth + (line->endWidth - line->startWidth) * t;
            const Color c = Color::Lerp(line->startColor, line->endColor, t);
            // A ribbon: its width across the view, its face toward the camera.
            const glm::vec3 dir = along / length;
            const glm::vec3 toEye = glm::normalize(camera.eye - (a + b) * 0.5f);
            glm::vec3 side = glm::cross(toEye, dir);
            // Seen end on, the segment is parallel to the view direction and the cross product
            // vanishes. Normalising it would give NaN, so the camera's right stands in.
            if (glm::length(side) < 1e-5f) side = camera.right;
            side = glm::normalize(side);
            const glm::vec3 face = glm::cross(dir, side);
            DrawInstance inst;
            // The along column keeps its full length, so the unit quad centred on the midpoint
            // reaches exactly from a to b.
            inst.model = glm::mat4(glm::vec4(side * w, 0), glm::vec4(face, 0), glm::vec4(along, 0),
                                   glm::vec4((a + b) * 0.5f, 1));
            inst.color = {0, 0, 0, c.a};
            inst.emission = {c.r, c.g, c.b, 0};
            billboards.push_back(inst);
        }
        ++visible;
    }
}

bool RenderWorld::ToWindow(const glm::vec3& world, glm::vec2& out) const {
    const glm::vec4 clip = camera.viewProj * glm::vec4(world, 1.0f);
    // A point at or behind the eye has no place in the window, and dividing by its w would mirror
    // it or blow it up.
    if (clip.w <= 1e-5f) return false;
    const glm::vec3 ndc = glm::vec3(clip) / clip.w;
    // The y axis is flipped for the top-left origin: in a 1920 x 1080 window, ndc (0, 0) lands on
    // (960, 540) and ndc y = 1 on the top edge.
    out = {(ndc.x * 0.5f + 0.5f) * static_cast<float>(width), (0.5f - ndc.y * 0.5f) * static_cast<float>(height)};
    return true;
}

void RenderWorld::DrawInterface() {
    auto* events = Engine::Current().FindSubsystem<EventSystem>();
    if (!events) return;
    canvases.clear();
    events->GetCanvasesInDrawOrder(canvases);
    for (Canvas* canvas : canvases) DrawCanvas(*canvas);
}

void RenderWorld::DrawCanvas(Canvas& canvas) {
    auto* events = Engine::Current().FindSubsystem<EventSystem>();
    // Parents before children, earlier siblings before later ones; nested sorting roots
    // are drawn in their own turn.
    // Group alpha is carried down the walk (parent's alpha times the object's own groups),
    // so no graphic looks its ancestors up.
    walk.clear();
    // The alpha of -1 marks the starting object, since real alphas are not negative. It makes the
    // walk ask once for the groups above the canvas.
    walk.push_back({&canvas.GetGameObject(), -1.0f});
    while (!walk.empty()) {
        // Copied out rather than referenced, because the pop and the later pushes would invalidate
        // a reference into the stack.
        const auto [object, parentAlpha] = walk.back();
        walk.pop_back();
        // Leaving before the children are pushed drops the whole subtree, here and for nested
        // sorting roots below.
        if (!object->ActiveInHierarchy()) continue;
        const EventSystem::Node& node = events->NodeOf(*object);
        if (node.canvas && node.canvas != &canvas && node.canvas->IsSortingRoot()) continue;
        float alpha = parentAlpha;
        if (parentAlpha < 0.0f) {
            alpha = CanvasGroup::AlphaOf(*object);  // the canvas itself: once, with what is above it
        } else if (node.group) {
            bool ignoresParents = false;
            const float own = CanvasGroup::OwnAlpha(*object, ignoresParents);
            // A group of 0.4 under a parent of 0.5 gives 0.2, or 0.4 when it ignores its parents.
            alpha = ignoresParents ? own : parentAlpha * own;
        }
        if (node.graphic && node.rect) DrawGraphic(*object, *node.graphic, canvas, alpha);
        const auto& children = object->GetTransform().Children();
        // Pushed last to first, so the first child is popped first and its whole subtree is drawn
        // before the next sibling. Children of a fully faded object are still walked, because a
        // group further down may ignore its parents.
        for (size_t i = children.size(); i-- > 0;) walk.push_back({&children[i]->GetGameObject(), alpha});
    }
}

// Finds the graphic's rectangle in window pixels and the scale from its own units to pixels, which
// text needs for its font size. Rectangles wholly outside the window are dropped before they are
// counted or drawn.
void RenderWorld::DrawGraphic(GameObject& object, Graphic& graphic, const Canvas& canvas, float alpha) {
    if (alpha <= 0.0f) return;
    const RectTransform& rect = graphic.GetRectTransform();
    glm::vec2 min, max;
    float scale = 1.0f;
    if (canvas.RootCanvas().IsScreenSpace()) {
        // Screen pixels, origin lower-left: flip to the window's top-left origin.
        const Rect r = rect.WorldRect();
        // With a height of 1080, a rect at y = 100 and 50 tall runs from 930 to 980. Its top edge
        // becomes the smaller y.
        min = {r.x, static_cast<float>(height) - (r.y + r.height)};
        max = {r.x + r.width, static_cast<float>(height) - r.y};
        // The root canvas scales its own transform, so this already holds its scale factor.
        const glm::vec3 s = object.GetTransform().LossyScale();
        // A mirrored object has a negative y scale, which must not turn into a negative font size.
        scale = std::abs(s.y);
    } else {
        glm::vec3 corners[4];
        rect.GetWorldCorners(corners);
        glm::vec2 p[4];
        for (int i = 0; i < 4; ++i)
            if (!ToWindow(corners[i], p[i])) return;
        // The upright box around the four projected corners, so a graphic turned in the world is
        // still drawn as an unrotated rectangle.
        min = glm::min(glm::min(p[0], p[1]), glm::min(p[2], p[3]));
        max = glm::max(glm::max(p[0], p[1]), glm::max(p[2], p[3]));
        const float h = rect.Size().y;
        scale = h > 0.0f ? (max.y - min.y) / h : 1.0f;
    }
    if (max.x <= 0 || max.y <= 0 || min.x >= static_cast<float>(width) || min.y >= static_cast<float>(height)) return;
    const Color& base = graphic.GetColor();
    const Color& tint = graphic.GetTint();
    const Color color(base.r * tint.r, base.g * tint.g, base.b * tint.b, base.a * tint.a * alpha);
    ++visible;
    if (graphic.Kind() == GraphicKind::Image) DrawImage(static_cast<const Image&>(graphic), min, max, color);
    else if (graphic.Kind() == GraphicKind::Text)
        DrawTextBlock(static_cast<const Text&>(graphic), min, max, scale, color);
}

// The first entry whose word occurs anywhere in the name wins, so a more specific word must stand
// before a shorter one contained in it.
IconShape RenderWorld::IconOf(const std::string& sprite) const {
    if (sprite.empty()) return IconShape::None;
    for (const SpriteIcon& e : spriteIcons)
        if (sprite.find(e.word) != std::string::npos) return e.icon;
    return IconShape::None;
}

void RenderWorld::DrawImage(const Image& image, const glm::vec2& min, const glm::vec2& max, const Color& color) {
    UiQuad q;
    q.min = min;
    q.max = max;
    q.color = color;
    const std::string& sprite = image.GetSprite();
    q.icon = IconOf(sprite);
    q.kind = q.icon != IconShape::None ? UiQuad::Kind::Icon : UiQuad::Kind::Shape;
    q.cornerRadius = CornerOf(sprite, max - min);
    if (image.type == ImageType::Filled) {
        q.fillAmount = image.GetFillAmount();
        // These are the codes UiQuad documents; whatever is neither horizontal nor vertical is
        // drawn as radial. An image that is not Filled keeps the quad's defaults of no method and
        // a full amount.
        q.fillMethod = image.fillMethod == FillMethod::Horizontal ? 1
                       : image.fillMethod == FillMethod::Vertical ? 2
                                                                  : 3;
        // The mask keeps the origin within the quad's 0 to 3: a value of 5 becomes 1.
        q.fillOrigin = static_cast<uint8_t>(image.fillOrigin & 3);
        q.fillClockwise = image.fillClockwise;
    }
    gl->AddUiQuad(q);
}

namespace {

// Walks the visible characters of a text, skipping rich-text tags like <b> or <color=...>.
struct Glyphs {
    std::string_view text;
    bool rich;
    // A byte offset, not a character count. Next leaves it just after the character it returned.
    size_t i = 0;
    bool Next(uint32_t& cp) {
        while (i < text.size()) {
            if (rich && text[i] == '<') {
                // A '<' opens a tag only when a '>' follows within 31 bytes and the next character
                // is a letter or '/', so "a < b" stays text. Finding the '>' first also guarantees
                // that text[i + 1] exists. The cast matters because isalpha is undefined for
                // negative values.
                const size_t close = text.find('>', i);
                const bool tag = close != std::string_view::npos && close - i < 32 &&
                                 (std::isalpha(static_cast<unsigned char>(text[i + 1])) || text[i + 1] == '/');
                if (tag) {
                    i = close + 1;
                    continue;
                }
            }
            cp = Font::NextCodepoint(text, i);
            return true;
        }
        return false;
    }
};

}  // namespace

// Far more lines than a screen shows; a text longer than this is cut there.
constexpr int MAX_TEXT_LINES = 1024;

// Breaks a text into lines that fit `boxWidth` (at spaces, and at every newline) and calls
// emit(begin, end, width) for each; walks the string in place. False when the text had more
// than MAX_TEXT_LINES lines and the rest was left out.
template <typename F>
bool ForEachLine(const Font& font, std::string_view text, bool rich, float size, float boxWidth, F&& emit) {
    constexpr size_t NONE = std::string_view::npos;
    size_t i = 0;
    for (int line = 0; line < MAX_TEXT_LINES; ++line) {
        Glyphs g{text, rich, i};
        float pen = 0.0f, widthAtSpace = 0.0f, lineWidth = 0.0f;
        size_t lastSpace = NONE, end = text.size(), next = text.size();
        bool newline = false;
        for (;;) {
            const size_t before = g.i;
            uint32_t cp;
            if (!g.Next(cp)) {
                lineWidth = pen;
                break;
            }
            if (cp == '\n') {
                end = before;
                next = g.i;
                lineWidth = pen;
                newline = true;
                break;
            }
            // Glyph moves the pen it is given, so a copy is passed. The real pen advances only
            // once the character is known to fit on this line.
            float advanced = pen;
            font.Glyph(cp, size, advanced);
            // A space never causes a break itself. The width noted here leaves it out, so
            // right-aligned and centred lines ignore the space they break at.
            if (cp == ' ') {
                lastSpace = before;
                widthAtSpace = pen;
            } else if (advanced > boxWidth && pen > 0.0f && lastSpace != NONE) {
                // The word that ran over is measured again on the next line. With a box of 100, a
                // word of 50, a space of 10 and a word of 55 reach 115, so the line ends at width
                // 50. A line without a space is not broken and runs past the box.
                end = lastSpace;
                next = lastSpace + 1;
                lineWidth = widthAtSpace;
                break;
            }
            pen = advanced;
        }
        emit(i, end, lineWidth);
        // A newline at the very end still opens one more, empty line: "a\n" makes two.
        if (next >= text.size() && !newline) return true;
        i = next;
    }
    return false;
}

// Goes through the text twice: first to count the lines, which vertical alignment needs, then to
// draw them. Both passes must get the same arguments, or the count would not match what is drawn.
void RenderWorld::DrawTextBlock(const Text& text, const glm::vec2& min, const glm::vec2& max, float scale,
                                const Color& color) {
    if (!font || !font->IsLoaded() || text.GetText().empty()) return;
    const std::string_view content = text.GetText();
    const float size = static_cast<float>(text.GetFontSize()) * scale;
    const float lineHeight = size * 1.2f * text.lineSpacing;
    const float boxWidth = max.x - min.x;
    const glm::vec2 anchor = AnchorFraction(text.alignment);
    int lines = 0;
    // The walk must stay left of the &&, since it also fills in lines. Were warnedLongText tested
    // first, later texts would be placed as if they had no lines.
    if (!ForEachLine(*font, content, text.richText, size, boxWidth, [&](size_t, size_t, float) { ++lines; }) &&
        !warnedLongText) {
        warnedLongText = true;
        Log::Warning("Text on '" + text.GetGameObject().Name() + "' runs over " + std::to_string(MAX_TEXT_LINES) +
                     " lines; only those are drawn. Split it or page it.");
    }
    // The spare height is shared out by the anchor: two lines of 24 in a box of 100 leave 52, so
    // 0.5 starts them 26 down. Text taller than its box gets a negative share and spills over the
    // top as well.
    const float top = min.y + ((max.y - min.y) - static_cast<float>(lines) * lineHeight) * anchor.y;
    const float em = size / font->BakedHeight();
    const float glyphHeight = (font->Ascent() - font->Descent()) * em;
    int line = 0;
    ForEachLine(*font, content, text.richText, size, boxWidth, [&](size_t begin, size_t end, float lineWidth) {
        // Centres the glyph height within the line height, then goes down by the ascent to reach
        // the baseline.
        const float baseline =
            top + static_cast<float>(line++) * lineHeight + (lineHeight - glyphHeight) * 0.5f + font->Ascent() * em;
        float pen = min.x + (boxWidth - lineWidth) * anchor.x;
        // Only the tail is cut off, so begin, an offset into the whole text, remains valid.
        Glyphs run{content.substr(0, end), text.richText, begin};
        uint32_t cp;
        while (run.Next(cp)) {
            const GlyphQuad q = font->Glyph(cp, size, pen);
            if (cp != ' ') PushGlyph(q, baseline, color);
        }
    });
}

void RenderWorld::PushGlyph(const GlyphQuad& g, float baseline, const Color& color) {
    UiQuad q;
    q.kind = UiQuad::Kind::Glyph;
    // Glyph boxes come relative to the baseline; x already includes the pen.
    q.min = g.min + glm::vec2(0, baseline);
    q.max = g.max + glm::vec2(0, baseline);
    q.uvMin = g.uvMin;
    q.uvMax = g.uvMax;
    q.color = color;
    gl->AddUiQuad(q);
}

// Draws a single line with no wrapping and no tags; y is the baseline, not the top.
void RenderWorld::DrawLabel(const char* text, float x, float y, float size, const Color& color) {
    if (!font || !font->IsLoaded()) return;
    float pen = x;
    for (std::string_view s(text); !s.empty();) {
        size_t i = 0;
        PushGlyph(font->Glyph(Font::NextCodepoint(s, i), size, pen), y, color);
        // Here i is the number of bytes the character took, so the view shrinks by whole
        // characters until it is empty.
        s.remove_prefix(i);
    }
}

void RenderWorld::DrawOverlay() {
    UiQuad panel;
    panel.min = {8, 8};
    panel.max = {260, 92};
    panel.color = Color(0, 0, 0, 0.6f);
    panel.cornerRadius = 8;
    gl->AddUiQuad(panel);
    char line[96];
    // snprintf cuts a line that is too long for the buffer and still ends it with a zero.
    std::snprintf(line, sizeof line, "frame %.2f ms  render %.2f ms", frameMs, renderMs);
    DrawLabel(line, 16, 34, 16, Color::White());
    std::snprintf(line, sizeof line, "draw calls %d", lastStats.drawCalls);
    DrawLabel(line, 16, 56, 16, Color::White());
    std::snprintf(line, sizeof line, "objects %d", visible);
    DrawLabel(line, 16, 78, 16, Color::White());
}

// Returns false and leaves the outputs alone when no renderer is attached or no size is known yet.
// It reads the back buffer, so call it after drawing and before the window swaps buffers.
bool RenderWorld::Capture(std::vector<uint8_t>& rgba, int& w, int& h) const {
    if (!gl || width <= 0) return false;
    w = width;
    h = height;
    gl->ReadPixels(width, height, rgba);
    return true;
}

}  // namespace engine
