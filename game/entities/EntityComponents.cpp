/*
 * Prepares the resource system for entity templates: it names the layers, registers component
 * types and the monster state names, and installs loaders for pictures and animator controllers.
 * RegisterEntityTypes does all of it in one call, which has to come before templates that use
 * these types are loaded.
 */
#include "game/entities/EntityComponents.h"

#include "engine/anim/Animator.h"
#include "engine/camera/CameraDirector.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Layers.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "game/ai/RadiusTargetDetector.h"
#include "game/entities/AnimationTrigger.h"
#include "game/entities/ComeToLife.h"
#include "game/entities/EnemyGhost.h"
#include "game/entities/Monster.h"
#include "game/entities/MultiplayerInfo.h"
#include "game/entities/MvtController.h"
#include "game/entities/PlayerGhost.h"
#include "game/entities/PlayerMulti.h"
#include "game/entities/SoundTrigger.h"
#include "game/entities/VfxManager.h"
#include "game/progression/MonsterManager.h"
#include "game/progression/MonsterXPController.h"

namespace Kestrune {

void SetupEntityLayers() {
    ash::Layers::SetName(8, "Possessable");
    ash::Layers::SetName(9, "Monsters");
    ash::Layers::SetName(10, "Ghosts");
}

void RegisterEntityTypes(ash::Resources& resources) {
    // Layers are named here as well, so a caller of this function needs no separate call.
    SetupEntityLayers();
    ash::ComponentRegistry& registry = resources.Components();
    // Engine components first: the building blocks that entity templates combine with the game's
    // own types.
    registry.Register<ash::Animator>();
    registry.Register<ash::VirtualCamera>();
    registry.Register<ash::CameraDirector>();
    registry.Register<ash::Canvas>();
    registry.Register<ash::CanvasGroup>();
    registry.Register<ash::RectTransform>();
    registry.Register<ash::UIImage>();
    registry.Register<ash::UIText>();
    registry.Register<ash::Joystick>();

    // A new entity component needs a line here before a template can name it.
    registry.Register<Monster>();
    registry.Register<ComeToLife>();
    registry.Register<PlayerGhost>();
    registry.Register<EnemyGhost>();
    registry.Register<MvtController>();
    registry.Register<MultiplayerInfo>();
    registry.Register<PlayerMulti>();
    registry.Register<VfxManager>();
    registry.Register<SoundTrigger>();
    registry.Register<AnimationTrigger>();
    registry.Register<RadiusTargetDetector>();
    registry.Register<MonsterManager>();
    registry.Register<MonsterXPController>();
    using S = Monster::MonsterState;
    // Pairs each state with its text form; a value added to MonsterState needs its own pair to be
    // known by name.
    registry.RegisterEnum<S>({{"None", S::None}, {"Inanimate", S::Inanimate}, {"Possessed", S::Possessed}});

    // The sprite stays mutable until it has its name, then is shared as const. A picture file
    // "fr.png" gets the name "fr", without folder or extension. When LoadFile gives null, naming
    // is skipped and the null is returned to the resource system.
    resources.RegisterLoader<ash::Sprite>({".png"}, [](const std::filesystem::path& file) {
        std::shared_ptr<ash::Sprite> sprite = ash::Sprite::LoadFile(file.string());
        // Pictures are known by their file name: a flag's is its language code.
        if (sprite) sprite->name = file.stem().string();
        return std::shared_ptr<const ash::Sprite>(sprite);
    });
    // Controllers get no name here, so the loaded pointer turns const at once.
    resources.RegisterLoader<ash::AnimatorController>({".json"}, [](const std::filesystem::path& file) {
        return std::shared_ptr<const ash::AnimatorController>(ash::AnimatorController::LoadFile(file.string()));
    });
}

}  // namespace Kestrune
