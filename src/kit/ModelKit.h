#pragma once
// Builds the game's small low-poly models from the built-in meshes with flat colours, so no
// prefab repeats it: one part (mesh, pose, material or colour) under a parent, and the
// shapes needed everywhere: a humanoid with swinging limbs, a plank barrier, a coin, a
// diamond and a blob shadow. Colours name shared materials ("Kit/Color/RRGGBBAA"), made once,
// so equal colours batch together; each model stays a handful of parts.
// Model roots sit on the ground (y = 0) at the parent's origin, facing +z.
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

class ModelKit {
public:
    struct Part {
        engine::BuiltinMesh mesh = engine::BuiltinMesh::Box;
        glm::vec3 position{0.0f};
        glm::vec3 scale{1.0f};
        glm::vec3 rotation{0.0f};  // Euler degrees
        std::string material;      // a defined material; when empty, `color` names one
        engine::Color color = engine::Color::White();
    };

    // The names an animator finds the humanoid's joints by (children of the root; the arms
    // and the head under the torso). Each joint is a pivot at the hip, shoulder or neck with
    // its mesh under it, so turning the joint about x swings the limb.
    static constexpr const char* TORSO = "Torso";
    static constexpr const char* BODY = "Body";
    static constexpr const char* HEAD = "Head";
    static constexpr const char* ARM_LEFT = "ArmL";
    static constexpr const char* ARM_RIGHT = "ArmR";
    static constexpr const char* LEG_LEFT = "LegL";
    static constexpr const char* LEG_RIGHT = "LegR";

    struct HumanoidLook {
        engine::Color skin = engine::Color::Hex(0xF1C27D);
        engine::Color shirt = engine::Color::Hex(0x3D7BD9);
        engine::Color pants = engine::Color::Hex(0x2F3542);
        engine::Color arms = engine::Color::Hex(0x3D7BD9);  // sleeves, or skin for bare arms
        float height = 1.0f;                                // 1: about 1.8 units tall
        float leanDegrees = 0.0f;                           // the torso tips forward (zombies)
        bool armsForward = false;                           // arms held out in front (zombies)
    };
    struct Humanoid {
        engine::GameObject* root = nullptr;
        engine::Transform* torso = nullptr;
        engine::Transform* head = nullptr;
        engine::Transform* armLeft = nullptr;
        engine::Transform* armRight = nullptr;
        engine::Transform* legLeft = nullptr;
        engine::Transform* legRight = nullptr;
    };

    static constexpr engine::Color WOOD = engine::Color::Hex(0xA0703C);
    static constexpr engine::Color GOLD = engine::Color::Hex(0xF2C14E);
    static constexpr engine::Color DIAMOND = engine::Color::Hex(0x5AC8FA);
    static constexpr const char* GOLD_MATERIAL = "Kit/Gold";
    static constexpr const char* DIAMOND_MATERIAL = "Kit/Diamond";
    static constexpr const char* SHADOW_MATERIAL = "Kit/Shadow";

    // The mesh name a MeshRenderer carries for a built-in mesh.
    static const char* MeshName(engine::BuiltinMesh mesh);

    // The shared material of a flat colour (translucent when alpha < 1); made once.
    static std::string ColorMaterial(const engine::Color& color);
    // Adds or replaces a named material; returns its name.
    static std::string DefineMaterial(const engine::Material& material);

    // A renderer on a new child of `parent`.
    static engine::MeshRenderer* AddPart(const std::string& name, engine::Transform& parent, const Part& part);
    // A flat-coloured part from its four usual values.
    static Part Shape(engine::BuiltinMesh mesh, const glm::vec3& position, const glm::vec3& scale,
                      const engine::Color& color);
    // AddPart of such a part, a box unless told.
    static engine::MeshRenderer* AddShape(const std::string& name, engine::Transform& parent, const glm::vec3& center,
                                          const glm::vec3& size, const engine::Color& color,
                                          engine::BuiltinMesh mesh = engine::BuiltinMesh::Box);

    static Humanoid MakeHumanoid(const std::string& name, engine::Transform* parent, const HumanoidLook& look);
    // The look of a zombie: green skin, torn clothes, leaning with arms out.
    static HumanoidLook ZombieLook();
    // Planks across a doorway `width` wide, from knee to chest height.
    static engine::GameObject* MakePlankBarrier(const std::string& name, engine::Transform* parent, float width,
                                                int planks = 3, const engine::Color& color = WOOD);
    // A gold disc standing up (it spins about y), `diameter` across.
    static engine::GameObject* MakeCoin(const std::string& name, engine::Transform* parent, float diameter = 0.5f);
    // A cyan gem standing on its tip.
    static engine::GameObject* MakeDiamond(const std::string& name, engine::Transform* parent, float size = 0.5f);
    // A dark translucent disc just above the ground.
    static engine::GameObject* MakeBlobShadow(const std::string& name, engine::Transform* parent,
                                              float diameter = 1.0f);
};
