/*
 * Gives entity tests a playable scene and the means to fill and step it. Free functions assemble
 * node trees outside any scene and wrap them as templates. EntityWorld's constructor wires the
 * services and permanent objects while the main nodes are inactive, then switches those on and
 * runs one frame. A test that wants a map calls BuildLevel() before spawning, since the spawners
 * hang their entities under the game's map when there is one. Play() starts the game, and Frames()
 * or Seconds() move time on.
 */
#pragma once
// A small world for the entity tests, built in code: the game with its short-lived container and effects
// catalogue, the store, the player, the camera rig, a flat floor, and templates for the player's ghost, a
// rival ghost and a monster. Physics, tweens and the game clock run as in the game, on the manual clock.
#include "tests/game/core/GameTestSupport.h"

#include "engine/camera/CameraDirector.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"
#include "engine/resources/Template.h"
#include "engine/scene/Application.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenSystem.h"
#include "game/ai/RadiusTargetDetector.h"
#include "game/core/Cam.h"
#include "game/core/DataManager.h"
#include "game/core/Game.h"
#include "game/core/GameServices.h"
#include "game/core/Map.h"
#include "game/core/Player.h"
#include "game/entities/ComeToLife.h"
#include "game/entities/EnemyGhost.h"
#include "game/entities/EntityComponents.h"
#include "game/entities/Monster.h"
#include "game/entities/MultiplayerInfo.h"
#include "game/entities/MvtController.h"
#include "game/entities/PlayerGhost.h"
#include "game/entities/PlayerMulti.h"
#include "game/entities/VfxManager.h"
#include "game/ui/HpBar.h"

#include <memory>
#include <string>

namespace Kestrune::test {

constexpr float kFrame = 1.f / 60.f;

/// A free template tree: `build` fills the root.
template <class Build>
ash::Asset<ash::Template> MakeTemplate(const std::string& path, Build&& build) {
    // The tree belongs to no scene while build fills it. build runs before MakeTemplate returns,
    // so callers may capture their arguments by reference.
    auto root = std::make_unique<ash::Node>(path);
    build(*root);
    ash::Asset<ash::Template> asset;
    asset.path = path;
    asset.asset = std::make_shared<ash::Template>(path, std::move(root));
    return asset;
}

/// A name tag below `parent`: a "Tag" node with the PlayerMulti, whose first child is the panel.
inline PlayerMulti* AddTag(ash::Node& parent) {
    auto tagNode = std::make_unique<ash::Node>("Tag");
    auto* tag = tagNode->AddComponent<PlayerMulti>();
    auto panel = std::make_unique<ash::Node>("TagPanel");
    panel->SetLocalPosition({0.f, 2.f, 0.f});
    tag->_pseudoText = panel->AddComponent<ash::UIText>();
    tag->_flagImage = panel->AddComponent<ash::UIImage>();
    tagNode->AddChild(std::move(panel));
    // Moving the unique_ptr hands over ownership without moving the node, so tag still points at
    // the live component.
    parent.AddChild(std::move(tagNode));
    return tag;
}

inline void AddBody(ash::Node& node, float radius, bool gravity) {
    auto* body = node.AddComponent<ash::RigidBody>();
    body->SetUseGravity(gravity);
    // Blocks tipping over but leaves rotation about Y free, so a body can still turn. The casts
    // are there to combine the enum's flags.
    body->SetConstraints(ash::RigidBodyConstraints(uint32_t(ash::RigidBodyConstraints::FreezeRotationX) |
                                                   uint32_t(ash::RigidBodyConstraints::FreezeRotationZ)));
    node.AddComponent<ash::SphereCollider>()->SetRadius(radius);
}

// Fits a ghost type that has the members set below. The wiring stays inside one tree: the detector
// looks for the Possessable layer within possessRange, and ghost, controller and detector share
// the root.
template <class Ghost>
ash::Asset<ash::Template> GhostTemplate(const std::string& path, float baseHps, float possessRange) {
    return MakeTemplate(path, [&](ash::Node& root) {
        // Looked up by name, so the layers must be set up first; EntityWorld calls
        // SetupEntityLayers before it builds a ghost.
        root.SetLayer(ash::Layers::NameToLayer("Ghosts"));
        AddBody(root, 0.4f, false);
        auto* ghost = root.AddComponent<Ghost>();
        ghost->baseHps = baseHps;
        ghost->mvtController = root.AddComponent<MvtController>();
        auto* detector = root.AddComponent<RadiusTargetDetector>();
        detector->targetedLayers = {"Possessable"};
        detector->aggroRadius = possessRange;
        ghost->aTargetDetector = detector;
        ghost->playerMulti = AddTag(root);
    });
}

inline ash::Asset<ash::Template> MonsterTemplate(const std::string& path, int id, float baseHps,
                                                 ash::Asset<ash::Template> evolved = {}) {
    return MakeTemplate(path, [&](ash::Node& root) {
        AddBody(root, 0.8f, false);
        auto* monster = root.AddComponent<Monster>();
        monster->ID = id;
        monster->baseHps = baseHps;
        monster->mvtController = root.AddComponent<MvtController>();
        monster->highlighter = root.AddComponent<ash::Outline>();
        monster->comeToLife = root.AddComponent<ComeToLife>();
        // Moves out of the captured parameter, which works because the lambda runs once. By
        // default the template is empty, so the monster has no evolved form.
        monster->evolvedMonsterPrefab = std::move(evolved);
        auto body = std::make_unique<ash::Node>("Body");
        body->AddComponent<ash::MeshRenderer>()->GetMaterial().SetMainColor({0.9f, 0.3f, 0.1f, 1.f});
        root.AddChild(std::move(body));
        auto marker = std::make_unique<ash::Node>("Indicator");
        // The raw pointer is read before the move below empties marker; the bar further down
        // follows the same order.
        monster->indicator = marker.get();
        root.AddChild(std::move(marker));
        auto bar = std::make_unique<ash::Node>("HpBar");
        auto* hpBar = bar->AddComponent<HpBar>();
        // Fill must come first. The conditional assignment stores an image in directFill while
        // that is null and in followFill afterwards, so swapping the names would swap the two
        // images.
        for (const char* name : {"Fill", "Follow"}) {
            auto fill = std::make_unique<ash::Node>(name);
            auto* image = fill->AddComponent<ash::UIImage>();
            image->fillMethod = ash::FillMethod::Horizontal;
            (hpBar->directFill ? hpBar->followFill : hpBar->directFill) = image;
            bar->AddChild(std::move(fill));
        }
        monster->hpBar = bar.get();
        root.AddChild(std::move(bar));
        monster->playerMulti = AddTag(root);
    });
}

/// One effect: a node with a half-transparent particle system.
inline ash::Asset<ash::Template> EffectTemplate(const std::string& name) {
    return MakeTemplate("Effects/" + name, [](ash::Node& root) {
        auto* particles = root.AddComponent<ash::ParticleSystem>();
        particles->startColor = ash::ColorRange(glm::vec4(1.f, 1.f, 1.f, 0.5f));
        particles->looping = false;
    });
}

class EntityWorld {
public:
    // The order counts: context and stores first, then layers and systems, then objects. The main
    // objects are wired on inactive nodes, because on an active one a component could come alive
    // before its references were set.
    EntityWorld() {
        prefs.Wire(InstallGameContext(scene));
        SetupEntityLayers();
        ash::PhysicsWorld::Install(scene);
        scene.AddSystem<ash::TweenSystem>();

        ash::Node* gameNode = scene.CreateNode("Game");
        gameNode->SetActive(false);
        game = gameNode->AddComponent<Game>();
        trash = scene.CreateNode("Trash", gameNode);
        game->trash = trash;
        vfx = gameNode->AddComponent<VfxManager>();
        for (const char* name : {"Pocess2", "PocessGround", "Exit", "Heal", "AiGhostExplosion",
                                 "PlayerGhostExplosion", "Explosion", "Fly"})
            vfx->prefabs.push_back({name, EffectTemplate(name)});
        vfx->enemyAIGradiant = ash::ColorGradient{{0.f, {1.f, 0.f, 0.f, 1.f}}, {1.f, {1.f, 0.5f, 0.f, 1.f}}};
        game->vfxManager = vfx;

        ash::Node* dataNode = scene.CreateNode("DataManager");
        dataNode->SetActive(false);
        data = dataNode->AddComponent<DataManager>();

        ash::Node* tags = scene.CreateNode("MultiplayerInfo");
        tags->SetActive(false);
        multi = tags->AddComponent<MultiplayerInfo>();

        ash::Node* playerNode = scene.CreateNode("Player");
        playerNode->SetActive(false);
        player = playerNode->AddComponent<Player>();
        // 3 hit points and a possession range of 1.5, the same figures SpawnRival uses for rivals.
        player->playerGhostPrefab = GhostTemplate<PlayerGhost>("Ghosts/PlayerGhost", 3.f, 1.5f);

        // As in the game scene: the real camera and the two virtual ones side by side under the rig.
        ash::Node* camNode = scene.CreateNode("Cam");
        camNode->SetActive(false);
        cam = camNode->AddComponent<Cam>();
        ash::Node* mainCamera = scene.CreateNode("MainCamera", camNode);
        mainCamera->SetEulerAngles({52.f, 0.f, 0.f});
        cam->vxCamera = mainCamera->AddComponent<ash::Camera>();
        director = mainCamera->AddComponent<ash::CameraDirector>();
        ash::Node* normal = scene.CreateNode("VCam", camNode);
        normal->SetEulerAngles({52.f, 0.f, 0.f});
        cam->vCam = normal->AddComponent<ash::VirtualCamera>();
        ash::Node* boss = scene.CreateNode("VCamBoss", camNode);
        cam->vCamBoss = boss->AddComponent<ash::VirtualCamera>();

        ash::Node* floor = scene.CreateNode("Floor");
        // The box is 1 high and centred at -0.5, so its top lies at y = 0; it reaches 30 units
        // each way along x and z.
        floor->SetPosition({0.f, -0.5f, 0.f});
        floor->AddComponent<ash::BoxCollider>()->SetSize({60.f, 1.f, 60.f});

        // Everything comes alive together, as a loaded scene does.
        for (ash::Node* n : {gameNode, dataNode, tags, playerNode, camNode}) n->SetActive(true);
        // The game's first frame enters Home (which builds no level here: there is no catalogue).
        Frames(1);
    }

    /// A level with a spawn point at the origin, a bonus spawn point and the game's map set to it.
    Map& BuildLevel() {
        ash::Node* levelNode = scene.CreateNode("Level", &game->GetNode());
        // Inactive while it is wired, and handed to the game before activation, so the spawn
        // points and game->map() are both set when Map comes alive.
        levelNode->SetActive(false);
        Map* level = levelNode->AddComponent<Map>();
        ash::Node* spawn = scene.CreateNode("Spawn", levelNode);
        spawn->SetLocalPosition({0.f, 1.f, 0.f});
        level->spawnPoint = spawn;
        ash::Node* bonus = scene.CreateNode("Bonus", levelNode);
        bonus->SetLocalPosition({0.f, 1.f, -6.f});
        level->bonusSpawnPoint = bonus;
        game->SetMap(level);
        levelNode->SetActive(true);
        return *level;
    }

    Monster& SpawnMonster(glm::vec3 at, float baseHps = 200.f, int id = 1) {
        // Adds a template per call, even for a repeated id. The vector keeps it alive after the
        // call returns.
        monsterTemplates.push_back(MonsterTemplate("Monsters/M" + std::to_string(id), id, baseHps));
        // Without a level, each spawn gets a new Loose node of its own as parent.
        Node& parent = game->map() ? game->map()->GetNode() : *scene.CreateNode("Loose");
        ash::Node* node = scene.Instantiate(monsterTemplates.back()->Root(), at, glm::quat(1.f, 0.f, 0.f, 0.f), &parent);
        return *node->GetComponent<Monster>();
    }

    EnemyGhost& SpawnRival(glm::vec3 at) {
        // Built on the first call and reused by later ones, since rivals take no parameter but a
        // position.
        if (!rivalTemplate) rivalTemplate = GhostTemplate<EnemyGhost>("Ghosts/Rival", 3.f, 1.5f);
        Node& parent = game->map() ? game->map()->GetNode() : *scene.CreateNode("Loose");
        ash::Node* node = scene.Instantiate(rivalTemplate->Root(), at, glm::quat(1.f, 0.f, 0.f, 0.f), &parent);
        return *node->GetComponent<EnemyGhost>();
    }

    void Frames(int n) { app.RunFrames(n, kFrame); }
    // Rounds to the nearest whole frame: 0.5 s is 30 frames, and less than half a frame runs none.
    void Seconds(float s) { Frames(int(s / kFrame + 0.5f)); }
    // Runs no frame itself, so work left to the next update needs Frames() afterwards.
    void Play() { game->SetState(Game::States::Playing); }

    using Node = ash::Node;
    PrefsScope prefs;
    ash::Application app;
    // Refers into app, so it must be declared after it.
    ash::Scene& scene = app.GetScene();
    // Borrowed pointers into the scene, null until the constructor fills them; the scene's nodes
    // own what they point to.
    Game* game = nullptr;
    ash::Node* trash = nullptr;
    VfxManager* vfx = nullptr;
    DataManager* data = nullptr;
    MultiplayerInfo* multi = nullptr;
    Player* player = nullptr;
    Cam* cam = nullptr;
    ash::CameraDirector* director = nullptr;
    std::vector<ash::Asset<ash::Template>> monsterTemplates;
    // Empty until SpawnRival first needs it.
    ash::Asset<ash::Template> rivalTemplate;
};

}  // namespace Kestrune::test
