#include "game/ai/PlayerBot.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/base/GameContext.h"
#include "game/combat/AbilityHolder.h"
#include "game/combat/Boss.h"
#include "game/core/Cam.h"
#include "game/core/Map.h"
#include "game/core/Player.h"
#include "game/entities/ADamageable.h"
#include "game/entities/EnemyGhost.h"
#include "game/entities/Monster.h"
#include "game/entities/PlayerGhost.h"
#include "game/ai/ButtonTap.h"
#include "game/core/Game.h"
#include "game/ui/MenuHome.h"
#include "game/ui/MenuLose.h"
#include "game/publisher/AdsManager.h"
#include "game/publisher/VXManager.h"
#include "game/publisher/sim/SimulatedAdService.h"
#include "game/ui/MenuWin.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace Kestrune {
namespace {

constexpr ash::GamepadButton kButtons[2] = {ash::GamepadButton::A, ash::GamepadButton::B};

template <class T>
T* InParents(ash::Node* node) {
    for (; node; node = node->Parent())
        if (T* found = node->GetComponent<T>()) return found;
    return nullptr;
}

/// Abilities that hit a rival (rather than move or protect the caster).
bool IsStrike(const AnAbilitySO& ability) {
    return ability.kind == "MeleeAttack" || ability.kind == "Projectile" || ability.kind == "Beam";
}

uint32_t Mask(const char* layer) {
    const int index = ash::Layers::NameToLayer(layer);
    return index >= 0 ? 1u << index : 0u;
}

}  // namespace

glm::vec2 PlayerBot::StickFor(glm::vec3 wanted, glm::vec3 cameraForward, glm::vec3 cameraRight) {
    // Steering maps the stick (x, y) to right * x + forward * y on the ground; solve that 2x2 system.
    const float a = cameraRight.x, b = cameraForward.x, c = cameraRight.z, d = cameraForward.z;
    const float det = a * d - b * c;
    if (std::abs(det) < 1e-6f) return glm::vec2(0.f);
    glm::vec2 stick((d * wanted.x - b * wanted.z) / det, (a * wanted.z - c * wanted.x) / det);
    const float length = glm::length(stick);
    return length > 1e-6f ? stick / length : glm::vec2(0.f);
}

ash::Node* PlayerBot::NearestFreeMonster(ash::Scene& scene, glm::vec3 from) {
    ash::PhysicsWorld* world = ash::PhysicsWorld::Of(scene);
    if (!world) return nullptr;
    const int n = world->OverlapSphereInto(from, SIGHT, _found.data(), MAX_CANDIDATES, Mask(Monster::POSSESSABLE_LAYER),
                                           ash::QueryTriggers::Ignore);
    ash::Node* best = nullptr;
    float bestDistance = 0.f;
    for (int i = 0; i < n; ++i) {
        Monster* monster = InParents<Monster>(&_found[size_t(i)]->GetNode());
        if (!monster || !monster->IsPossessable()) continue;
        const float distance = glm::distance(monster->GetNode().Position(), from);
        if (!best || distance < bestDistance) {
            best = &monster->GetNode();
            bestDistance = distance;
        }
    }
    return best;
}

ash::Node* PlayerBot::NearestRival(ash::Scene& scene, const Monster* own, glm::vec3 from) {
    ash::PhysicsWorld* world = ash::PhysicsWorld::Of(scene);
    if (!world) return nullptr;
    const int n = world->OverlapSphereInto(from, SIGHT, _found.data(), MAX_CANDIDATES,
                                           Mask(Monster::MONSTERS_LAYER) | Mask("Ghosts"), ash::QueryTriggers::Ignore);
    ash::Node* best = nullptr;
    float bestDistance = 0.f;
    for (int i = 0; i < n; ++i) {
        ash::Node* node = &_found[size_t(i)]->GetNode();
        ash::Node* rival = nullptr;
        if (Monster* monster = InParents<Monster>(node)) {
            if (monster != own && monster->isAlive() && dynamic_cast<EnemyGhost*>(monster->myGhost()))
                rival = &monster->GetNode();
        } else if (EnemyGhost* ghost = InParents<EnemyGhost>(node); ghost && ghost->isAlive()) {
            rival = &ghost->GetNode();
        }
        if (!rival) continue;
        const float distance = glm::distance(rival->Position(), from);
        if (!best || distance < bestDistance) {
            best = rival;
            bestDistance = distance;
        }
    }
    return best;
}

const Boss* PlayerBot::LevelBoss(ash::Scene& scene) {
    Game* game = GameContext::Of(scene).services.game.Get();
    Map* map = game ? game->map().Get() : nullptr;
    // One search per level: the boss is authored in the level and never comes back once dead.
    if (map != _searchedLevel.Get()) {
        _searchedLevel = map;
        _boss = map ? map->GetNode().FindInSubtree<Boss>(true) : nullptr;
    }
    const Boss* boss = _boss.Get();
    return boss && boss->isAlive() ? boss : nullptr;
}

glm::vec3 PlayerBot::SteerTo(ash::Scene& scene, glm::vec3 from, glm::vec3 to) {
    const ash::NavSystem* nav = ash::NavSystem::Of(scene);
    const ash::NavMesh* mesh = nav ? nav->Current() : nullptr;
    const double now = scene.GetTime().GameTime();
    if (mesh && (now - _pathTime > REPLAN_INTERVAL || glm::distance(to, _pathGoal) > 2.f)) {
        if (mesh->FindPath(from, to, _corners) == ash::NavPathResult::NoPath) _corners.clear();
        _corner = 1;
        _pathTime = now;
        _pathGoal = to;
    }
    glm::vec3 goal = to;
    if (mesh && _corners.size() >= 2) {
        _corner = NextCorner(_corners, _corner, from);
        goal = _corners[std::min(_corner, _corners.size() - 1)];
    }
    glm::vec3 d = goal - from;
    d.y = 0.f;
    const float length = glm::length(d);
    return length > 1e-4f ? d / length : glm::vec3(0.f);
}

size_t PlayerBot::NextCorner(const std::vector<glm::vec3>& corners, size_t corner, glm::vec3 from) {
    // Measured on the ground plane: corners lie on the floor, and a ghost hovering higher than the reach
    // above them would never count as there and would hover on the spot for good.
    auto reached = [&](const glm::vec3& c) {
        return glm::length(glm::vec2(c.x - from.x, c.z - from.z)) <= CORNER_REACH;
    };
    while (corner + 1 < corners.size() && reached(corners[corner])) ++corner;
    return corner;
}

bool PlayerBot::GroundAhead(ash::Scene& scene, glm::vec3 from, glm::vec3 direction) {
    ash::PhysicsWorld* world = ash::PhysicsWorld::Of(scene);
    if (!world || glm::dot(direction, direction) < 1e-8f) return true;
    // Walking bodies fall: never step where there is no floor a little ahead.
    const glm::vec3 probe = from + glm::normalize(direction) * LOOK_AHEAD + glm::vec3(0.f, 1.f, 0.f);
    ash::RaycastHit hit;
    // A drop of a storey is a step down (off a wall top a blast left the body on), not a fall.
    return world->Raycast(probe, glm::vec3(0.f, -1.f, 0.f), DROP_PROBE, hit, Mask("Default"), ash::QueryTriggers::Ignore);
}

void PlayerBot::Press(ash::Input& input, int button, AbilityHolder* slot, bool wanted) {
    // A press is an edge: let go for a frame between presses.
    const bool down = wanted && !_held[size_t(button)];
    input.SetGamepadButton(kButtons[button], down);
    _held[size_t(button)] = down;
    _pressedSlot[size_t(button)] = down ? slot : nullptr;
}

void PlayerBot::Release(ash::Input& input) {
    input.SetGamepadAxis(ash::GamepadAxis::LeftX, 0.f);
    input.SetGamepadAxis(ash::GamepadAxis::LeftY, 0.f);
    for (int i = 0; i < 2; ++i) Press(input, i, nullptr, false);
}

void PlayerBot::Tick(ash::Scene& scene, ash::Input& input) {
    input.SetGamepadConnected(true);
    // Count what the game accepted from the previous frame's presses.
    for (const ash::Ref<AbilityHolder>& slot : _pressedSlot)
        if (slot && slot->abilityState() != AbilityHolder::AbilityState::Ready) ++_abilitiesUsed;

    const Player* player = GameContext::Of(scene).services.player.Get();
    const PlayerGhost* ghost = player ? player->playerGhost() : nullptr;
    if (!ghost) {
        Release(input);
        return;
    }
    glm::vec3 wanted(0.f);
    bool usePrimary = false, useSecond = false;
    AbilityHolder* primary = nullptr;
    AbilityHolder* second = nullptr;
    if (Monster* own = ghost->currentMonster()) {
        const glm::vec3 at = own->GetNode().Position();
        primary = SlotOf(own->primaryAbility);
        second = SlotOf(own->secondAbility);
        // On a boss level the boss is the target: its death wins. Its bulk counts against the distance.
        const Boss* boss = LevelBoss(scene);
        ash::Node* rival = boss ? &boss->GetNode() : NearestRival(scene, own, at);
        if (rival) {
            const float distance = glm::distance(rival->Position(), at) - (boss ? boss->BodyRadius() : 0.f);
            auto ready = [](const AbilityHolder* s) {
                return s && s->ability && s->abilityState() == AbilityHolder::AbilityState::Ready;
            };
            auto reach = [](const AbilityHolder* s) { return s && s->ability ? s->ability->range : 0.f; };
            const bool anyReady = ready(primary) || ready(second);
            // Close in to the shortest reach among the blows: a lunge's or a buff's range says nothing about
            // where a bite lands.
            float strike = 0.f;
            for (const AbilityHolder* s : {primary, second})
                if (s && s->ability && IsStrike(*s->ability.Get()))
                    strike = strike > 0.f ? std::min(strike, s->ability->range) : s->ability->range;
            if (strike <= 0.f) strike = std::max(reach(primary), reach(second));
            // Long shots mostly miss a rival that moves or stands behind a pillar: shooters come closer too.
            const float closeIn = std::clamp(0.8f * strike, 1.5f, CLOSE_IN_MAX);
            const bool low = own->hps() < RETREAT_HEALTH * own->baseHps;
            // A rival that takes no hit for a while is out of the blows' path: back off and come again.
            const ADamageable* body = InParents<ADamageable>(rival);
            const float rivalHps = body ? body->hps() : 0.f;
            const double now = scene.GetTime().GameTime();
            // A free ghost has no blows, so there is nothing to keep away from: meet it.
            const bool armed = !rival->GetComponent<EnemyGhost>();
            if (rival != _lastRival.Get() || !armed || !low) _warySince = now;
            if (rival != _lastRival.Get() || rivalHps != _lastRivalHps || distance > closeIn + 1.f) {
                _lastRival = rival;
                _lastRivalHps = rivalHps;
                _lastProgress = now;
            }
            if (now - _lastProgress > STALL_SECONDS) {
                _backOffUntil = now + BACK_OFF_SECONDS;
                _lastProgress = now;
            }
            glm::vec3 toward = SteerTo(scene, at, rival->Position());
            // Low and with nothing ready it keeps out of reach, but only just and not for good: a rival that
            // does not follow, or that its blows cannot reach from out there (a ramp in the way), is met again
            // once it has kept away long enough, or the two would wait each other out.
            const bool keepAway = armed && low && !anyReady && distance < closeIn + RETREAT_MARGIN &&
                                  now - _warySince < KEEP_AWAY_SECONDS;
            if (keepAway || now < _backOffUntil) {
                glm::vec3 away = at - rival->Position();
                away.y = 0.f;
                wanted = glm::length(away) > 1e-4f ? glm::normalize(away) : glm::vec3(0.f);
            } else if (distance > closeIn || std::abs(rival->Position().y - at.y) > STRIKE_RISE) {
                wanted = toward;
            } else {
                // Within reach: turn to face it with a nudge, so aimed abilities point at it.
                glm::vec3 face = rival->Position() - at;
                face.y = 0.f;
                wanted = glm::length(face) > 1e-4f ? glm::normalize(face) * 0.3f : glm::vec3(0.f);
            }
            // Abilities without reach (shields, heals, speed) work on the monster itself: use them in a fight.
            // A blow only where it lands; a lunge from farther than the blows reach, to close the gap.
            auto inReach = [&](const AbilityHolder* s) {
                if (!s || !s->ability) return false;
                if (IsStrike(*s->ability.Get())) return distance <= std::max(reach(s), 1.5f);
                if (s->ability->kind == "Dash") return distance > closeIn && distance <= reach(s);
                return distance <= std::max(reach(s), closeIn + 1.f);
            };
            usePrimary = ready(primary) && inReach(primary);
            useSecond = !usePrimary && ready(second) && inReach(second);
        }
    } else if (ash::Node* monster = NearestFreeMonster(scene, ghost->GetNode().Position())) {
        wanted = SteerTo(scene, ghost->GetNode().Position(), monster->Position());
    } else if (ash::Node* rival = NearestRival(scene, nullptr, ghost->GetNode().Position())) {
        // No body left to take: a ghost cannot fight or win any more. Hiding in a corner the rivals' paths do
        // not reach would only stall the level, so it gives up and meets the nearest rival in the open.
        // In front of it, where its blows land (on its back nothing reaches the ghost).
        wanted = SteerTo(scene, ghost->GetNode().Position(), rival->Position() + rival->Forward() * MEET_DISTANCE);
    }

    if (Monster* own = ghost->currentMonster()) {
        const glm::vec3 at = own->GetNode().Position();
        wanted = _unstick.Adjust(scene.GetTime().GameTime(), at, wanted);
        if (!GroundAhead(scene, at, wanted)) wanted = glm::vec3(0.f);
    }

    glm::vec3 forward(0.f, 0.f, 1.f), right(1.f, 0.f, 0.f);
    if (const Cam* cam = GameContext::Of(scene).services.cam.Get())
        if (const ash::Camera* camera = cam->vxCamera.Get()) {
            forward = camera->GetNode().Forward();
            right = camera->GetNode().Right();
        }
    glm::vec2 stick = StickFor(wanted, forward, right);
    if (glm::length(wanted) < 0.5f) stick *= glm::length(wanted) > 1e-4f ? 0.3f : 0.f;
    input.SetGamepadAxis(ash::GamepadAxis::LeftX, stick.x);
    // The pad's vertical axis points down.
    input.SetGamepadAxis(ash::GamepadAxis::LeftY, -stick.y);
    Press(input, 0, primary, usePrimary);
    Press(input, 1, second, useSecond);
}

bool PlayerBot::PressPlay(ash::Scene& scene) {
    const Game* game = GameContext::Of(scene).services.game.Get();
    auto* home = game ? dynamic_cast<MenuHome*>(game->menuHome.Get()) : nullptr;
    ash::Button* play = home && home->IsDisplayed() ? home->bPlay.Get() : nullptr;
    return play && TapButton(scene, *play);
}

bool PlayerBot::PressNext(ash::Scene& scene) {
    const Game* game = GameContext::Of(scene).services.game.Get();
    auto* win = game ? dynamic_cast<MenuWin*>(game->menuWin.Get()) : nullptr;
    ash::Button* next = win && win->IsDisplayed() ? win->bNext.Get() : nullptr;
    return next && TapButton(scene, *next);
}

bool PlayerBot::PressRetry(ash::Scene& scene) {
    const Game* game = GameContext::Of(scene).services.game.Get();
    auto* lose = game ? dynamic_cast<MenuLose*>(game->menuLose.Get()) : nullptr;
    ash::Button* retry = lose && lose->IsDisplayed() ? lose->bRetry.Get() : nullptr;
    return retry && TapButton(scene, *retry);
}

bool PlayerBot::PressAdvertClose(ash::Scene& scene) {
    const GameUtils::VXManager* root = GameContext::Of(scene).services.vxManager.Get();
    const auto* ads = root ? root->GetNode().GetComponent<GameUtils::SimulatedAdService>() : nullptr;
    // A rewarded video is watched to its end: closed early it pays nothing (no chest, no bonus).
    const GameUtils::AdsManager* layer = root ? root->adsManager().Get() : nullptr;
    if (ads && layer && layer->rewardedVisible() && ads->AdRemaining() > 0.f) return false;
    ash::Button* close = ads && ads->IsAdOnScreen() ? ads->Overlay().CloseButton() : nullptr;
    return close && TapButton(scene, *close);
}

}  // namespace Kestrune
