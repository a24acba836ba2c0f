/*
 * Stages small fights between monsters and measures the hit points, positions and states they
 * leave behind. Helpers build the templates and ability assets in code; a test arms a monster with
 * an asset, usually has it possessed as a rival, uses the slot and advances simulated time. An
 * asset can be shared by several monsters, so several tests overlap two casters and check that
 * each one's effect ends on its own clock. Expected damage depends on the source: a rival's shot
 * deals half and its melee a third, while crates deal their full value.
 */
#include "tests/game/combat/CombatWorld.h"

#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "game/combat/Beam.h"
#include "game/combat/BeamAbilitySO.h"
#include "game/combat/BeamDamageTrigger.h"
#include "game/combat/DamageTrigger.h"
#include "game/combat/DashAbility.h"
#include "game/combat/ExplosiveBox.h"
#include "game/combat/FlyAbilitySO.h"
#include "game/combat/GameController.h"
#include "game/combat/GhostifyAbilitySO.h"
#include "game/combat/HealAbilitySO.h"
#include "game/combat/MeleeAttackSO.h"
#include "game/combat/ProjectileAbilitySO.h"
#include "game/combat/ProjectileDamageHandler.h"
#include "game/combat/ProjectileFlight.h"
#include "game/combat/ShieldAbilitySO.h"
#include "game/combat/SpeedBuffAbilitySO.h"

#include <gtest/gtest.h>

namespace Kestrune::test {
namespace {

constexpr glm::quat kIdentity{1.f, 0.f, 0.f, 0.f};

ash::Asset<ash::Template> ShotTemplate(float damage, bool explosive, float radius = 5.f) {
    return MakeTemplate("Combat/Shot", [&](ash::Node& root) {
        root.SetTag("DamagingAbility");
        auto* body = root.AddComponent<ash::RigidBody>();
        body->SetUseGravity(false);
        auto* sphere = root.AddComponent<ash::SphereCollider>();
        sphere->SetRadius(0.2f);
        // A trigger reports overlaps without pushing what it meets, so a struck monster is not
        // knocked about by the shot's own collider.
        sphere->SetTrigger(true);
        // The layers that can stop the shot. One test narrows this list to show that a shot flies
        // through everything else.
        root.AddComponent<ProjectileFlight>()->collidableLayers = {"Default", "Monsters", "Ghosts"};
        auto* handler = root.AddComponent<ProjectileDamageHandler>();
        handler->damage = damage;
        handler->isExplosive = explosive;
        handler->radius = radius;
    });
}

std::shared_ptr<ProjectileAbilitySO> Gun(float damage, bool explosive, float radius = 5.f) {
    auto gun = std::make_shared<ProjectileAbilitySO>();
    gun->kind = "Projectile";
    gun->cooldownTime = 0.5f;
    gun->projectile = ShotTemplate(damage, explosive, radius);
    gun->projectileSpeed = 1000.f;  // 20 m/s for a body of 1 kg
    return gun;
}

/// A detector of the "Monsters" layer on a child of `parent` (its layers are read when it comes alive).
RadiusTargetDetector* AddDetector(ash::Node& parent, float radius) {
    auto node = std::make_unique<ash::Node>("Eyes");
    node->SetActive(false);
    auto* detector = node->AddComponent<RadiusTargetDetector>();
    detector->targetedLayers = {"Monsters"};
    detector->aggroRadius = radius;
    detector->seeThroughWalls = true;
    // The move hands over ownership of the node but does not relocate it, so the `detector`
    // pointer taken earlier stays valid.
    ash::Node* child = parent.AddChild(std::move(node));
    child->SetActive(true);
    return detector;
}

// Net loss against full hit points, so damage that has been healed no longer counts. It gives a
// test's damage only for a monster that began at full.
float Lost(const Monster& monster) { return monster.baseHps - monster.hps(); }

// Projectiles ----------------------------------------------------------------------------------------------

TEST(Projectile, HitsTheFirstBodyAheadAndSparesItsShooter) {
    CombatWorld world;
    Monster& shooter = world.Possessed(world.ArmedMonster({0.f, 1.f, 0.f}, AbilityAsset(Gun(20.f, false))));
    Monster& target = world.Possessed(world.SpawnMonster({0.f, 1.f, 8.f}));
    Monster& behind = world.Possessed(world.SpawnMonster({0.f, 1.f, 14.f}));
    CombatWorld::Primary(shooter).UseAbility();
    // At 20 m/s the shot needs about 0.4 s to the target and 0.7 s to the monster behind it.
    // Within this second it would have struck both had it flown on.
    world.Seconds(1.f);
    // A rival's shot deals half of the template's damage.
    EXPECT_FLOAT_EQ(Lost(target), 10.f);
    EXPECT_FLOAT_EQ(Lost(shooter), 0.f);
    EXPECT_FLOAT_EQ(Lost(behind), 0.f) << "the shot stops at its first hit";
}

TEST(Projectile, ExplosionHurtsEveryoneInRangeOnceExceptTheShooterAndPushesPieces) {
    CombatWorld world;
    // The blast goes off near z = 3 with a radius of 5. The shooter is 3 units from there,
    // `beside` 2.5 and the piece 1.5, all in range, while `far` stands 12 away.
    Monster& shooter = world.Possessed(world.ArmedMonster({0.f, 1.f, 0.f}, AbilityAsset(Gun(20.f, true, 5.f))));
    Monster& target = world.Possessed(world.SpawnMonster({0.f, 1.f, 3.f}));
    Monster& beside = world.Possessed(world.SpawnMonster({2.5f, 1.f, 3.f}));
    Monster& far = world.Possessed(world.SpawnMonster({12.f, 1.f, 3.f}));
    ash::Node* piece = world.scene.CreateNode("Piece");
    piece->SetTag("Piece");
    piece->SetPosition({-1.5f, 0.3f, 3.f});
    // Only a collider, no body: the test later expects the blast to have added one.
    piece->AddComponent<ash::BoxCollider>()->SetSize({0.4f, 0.4f, 0.4f});
    world.Frames(1);
    CombatWorld::Primary(shooter).UseAbility();
    world.Seconds(0.5f);
    EXPECT_FLOAT_EQ(Lost(target), 10.f) << "the direct hit counts once, not again for the blast";
    EXPECT_FLOAT_EQ(Lost(beside), 10.f);
    EXPECT_FLOAT_EQ(Lost(far), 0.f);
    EXPECT_FLOAT_EQ(Lost(shooter), 0.f) << "the shooter stands in the blast but is never hurt";
    ash::RigidBody* pushed = piece->GetComponent<ash::RigidBody>();
    ASSERT_NE(pushed, nullptr) << "a piece without a body gets one to be pushed";
    EXPECT_FALSE(pushed->IsKinematic());
    EXPECT_GT(glm::length(pushed->Velocity()), 0.5f);
    // A Ref reads as null once its node is destroyed, where the raw `piece` pointer would dangle.
    ash::Ref<ash::Node> pieceRef = piece;
    world.Seconds(5.5f);
    EXPECT_EQ(pieceRef.Get(), nullptr) << "pieces are removed a few seconds after the blast";
}

TEST(Projectile, AimsAtTheDetectedTargetAndRemovesDestructibles) {
    CombatWorld world;
    Monster& shooter = world.ArmedMonster({0.f, 1.f, 0.f}, AbilityAsset(Gun(20.f, false)));
    // On the shooter's own node, which its search leaves out.
    shooter.GetNode().SetActive(false);
    // Added while the node is inactive, because a detector reads its layers when it comes alive.
    auto* detector = shooter.GetNode().AddComponent<RadiusTargetDetector>();
    detector->targetedLayers = {"Monsters"};
    detector->aggroRadius = 20.f;
    shooter.GetNode().SetActive(true);
    shooter.aTargetDetector = detector;
    world.Possessed(shooter);
    // The target stands to the side: a shot along the facing would miss it.
    Monster& target = world.Possessed(world.SpawnMonster({6.f, 1.f, 6.f}));
    ash::Node* wall = world.scene.CreateNode("Crate");
    wall->SetTag("Destructible");
    // Stands behind the shooter, out of the way of the first shot, which goes towards the detected
    // target.
    wall->SetPosition({0.f, 1.f, -5.f});
    wall->AddComponent<ash::BoxCollider>()->SetSize({2.f, 2.f, 0.5f});
    ash::Ref<ash::Node> wallRef = wall;
    world.Frames(2);
    CombatWorld::Primary(shooter).UseAbility();
    world.Seconds(1.f);
    EXPECT_FLOAT_EQ(Lost(target), 10.f);

    // Without a target the shot flies along the facing: turned around, it meets the wall and removes it.
    detector->SetEnabled(false);
    shooter.aTargetDetector = nullptr;
    // Half a turn makes the facing -Z, straight at the crate 5 units away. The gun's 0.5 s
    // cooldown has run out during the second that passed.
    shooter.GetNode().SetEulerAngles({0.f, 180.f, 0.f});
    world.Frames(2);
    CombatWorld::Primary(shooter).UseAbility();
    world.Seconds(1.f);
    EXPECT_EQ(wallRef.Get(), nullptr);
}

TEST(Projectile, LayersThatAreNotCollidableLetTheShotThrough) {
    CombatWorld world;
    auto gun = Gun(20.f, false);
    // Changed before any shot is made from the template, so the shot carries the narrowed list.
    // The target, on the "Monsters" layer, is then not something it can hit.
    const_cast<ash::Node&>(gun->projectile->Root()).GetComponent<ProjectileFlight>()->collidableLayers = {"Ghosts"};
    Monster& shooter = world.Possessed(world.ArmedMonster({0.f, 1.f, 0.f}, AbilityAsset(gun)));
    Monster& target = world.Possessed(world.SpawnMonster({0.f, 1.f, 6.f}));
    CombatWorld::Primary(shooter).UseAbility();
    world.Seconds(1.f);
    EXPECT_FLOAT_EQ(Lost(target), 0.f);
}

// Beams ----------------------------------------------------------------------------------------------------

ash::Asset<ash::Template> BeamTemplate() {
    // The beam's damage is dealt by this separate end piece: a trigger volume on a kinematic body,
    // so that it is placed by code and not moved by forces.
    auto end = MakeTemplate("Combat/BeamEnd", [](ash::Node& root) {
        auto* sphere = root.AddComponent<ash::SphereCollider>();
        sphere->SetRadius(0.8f);
        sphere->SetTrigger(true);
        auto* body = root.AddComponent<ash::RigidBody>();
        body->SetKinematic(true);
        body->SetUseGravity(false);
        root.AddComponent<BeamDamageTrigger>();
    });
    return MakeTemplate("Combat/Beam", [end](ash::Node& root) {
        auto* beam = root.AddComponent<Beam>();
        beam->beamEndPrefab = end;
        // The end volume has a radius of 0.8, so even with this offset it still covers the point
        // the beam strikes.
        beam->beamEndOffset = 0.3f;
        beam->collidable = {"Monsters"};
    });
}

std::shared_ptr<BeamAbilitySO> Ray(float damage, float activeTime) {
    auto ray = std::make_shared<BeamAbilitySO>();
    ray->kind = "Beam";
    ray->beamPrefab = BeamTemplate();
    ray->damage = damage;
    ray->activeTime = activeTime;
    ray->cooldownTime = 1.f;
    return ray;
}

TEST(BeamTest, DamagesItsTargetAboutEveryTenthOfASecondAndEndsWithTheCooldown) {
    CombatWorld world;
    auto ray = Ray(5.f, 1.f);
    Monster& caster = world.Possessed(world.ArmedMonster({0.f, 1.f, 0.f}, AbilityAsset(ray)));
    Monster& target = world.Possessed(world.SpawnMonster({0.f, 1.f, 5.f}));
    CombatWorld::Primary(caster).UseAbility();
    // Stops just short of the 1 s active time, so the beam and its end piece are still there to be
    // inspected.
    world.Seconds(0.98f);
    const float lost = Lost(target);
    // Hits at most every 0.1 s (the invincibility window), and one lands nearly every window.
    EXPECT_GE(lost, 35.f);
    // With 5 damage a hit, the bounds stand for 7 to 10 hits in just under a second.
    EXPECT_LE(lost, 50.f);
    EXPECT_FLOAT_EQ(Lost(caster), 0.f);
    Beam* beam = ray->BeamOf(caster);
    ASSERT_NE(beam, nullptr);
    EXPECT_NE(beam->beamEnd(), nullptr);
    world.Seconds(0.2f);
    EXPECT_EQ(CombatWorld::Primary(caster).abilityState(), AbilityHolder::AbilityState::InCooldown);
    // The Beam object outlives its use: the same pointer is read after the ability ends, and only
    // the end piece has gone.
    EXPECT_EQ(beam->beamEnd(), nullptr);
    const float afterEnd = Lost(target);
    // Had the beam gone on, this half second would have added about five more hits.
    world.Seconds(0.5f);
    EXPECT_FLOAT_EQ(Lost(target), afterEnd);
}

TEST(BeamTest, VanishesAtOnceWhenItsCasterDiesWhileTheSlotStaysActive) {
    CombatWorld world;
    // Active for 3 s, so the caster's death at 0.2 s falls well inside the phase.
    auto ray = Ray(5.f, 3.f);
    Monster& caster = world.Possessed(world.ArmedMonster({0.f, 1.f, 0.f}, AbilityAsset(ray)));
    world.Possessed(world.SpawnMonster({0.f, 1.f, 5.f}));
    CombatWorld::Primary(caster).UseAbility();
    world.Seconds(0.2f);
    // The caster and its slot are still read three frames later, so a killed monster must stay in
    // the scene at least that long, with its slot's clock unaffected by the death.
    caster.Kill();
    world.Frames(3);
    EXPECT_FALSE(ray->BeamOf(caster)->IsCreated());
    EXPECT_EQ(ray->BeamOf(caster)->beamEnd(), nullptr);
    EXPECT_EQ(CombatWorld::Primary(caster).abilityState(), AbilityHolder::AbilityState::Active);
}

TEST(BeamTest, TwoCastersOfOneAssetEachStopTheirOwnBeam) {
    CombatWorld world;
    auto ray = Ray(5.f, 1.f);
    Monster& first = world.Possessed(world.ArmedMonster({0.f, 1.f, 0.f}, AbilityAsset(ray)));
    Monster& second = world.Possessed(world.ArmedMonster({10.f, 1.f, 0.f}, AbilityAsset(ray)));
    CombatWorld::Primary(first).UseAbility();
    // The first beam runs from 0 to 1 s and the second from 0.5 to 1.5 s. The checks at 1.2 and
    // 1.7 s fall after one end and then after both.
    world.Seconds(0.5f);
    CombatWorld::Primary(second).UseAbility();
    Beam* firstBeam = ray->BeamOf(first);
    Beam* secondBeam = ray->BeamOf(second);
    ASSERT_NE(firstBeam, nullptr);
    ASSERT_NE(secondBeam, firstBeam);
    world.Seconds(0.7f);
    EXPECT_FALSE(firstBeam->IsCreated()) << "the first caster's cooldown ended its beam";
    EXPECT_TRUE(secondBeam->IsCreated());
    world.Seconds(0.5f);
    EXPECT_FALSE(secondBeam->IsCreated());
}

TEST(BeamTest, WithoutTargetShootsStraightAhead) {
    CombatWorld world;
    auto ray = Ray(5.f, 1.f);
    Monster& caster = world.Possessed(world.ArmedMonster({0.f, 1.f, 0.f}, AbilityAsset(ray)));
    // A quarter turn makes the facing +X. With nothing in the way the beam's end must lie far
    // along x and keep z at zero, whatever the caster's original heading was.
    caster.GetNode().SetEulerAngles({0.f, 90.f, 0.f});
    world.Frames(2);
    CombatWorld::Primary(caster).UseAbility();
    world.Frames(3);
    const glm::vec3 end = ray->BeamOf(caster)->EndPoint();
    EXPECT_GT(end.x, 50.f);
    EXPECT_NEAR(end.z, 0.f, 1e-3f);
}

TEST(BeamTest, HitsABodyPressedOnTheMuzzleInsteadOfPassingThroughIt) {
    CombatWorld world;
    auto ray = Ray(5.f, 1.f);
    Monster& caster = world.Possessed(world.ArmedMonster({0.f, 1.f, 0.f}, AbilityAsset(ray)));
    auto muzzle = std::make_unique<ash::Node>("FirePoint");
    // The pressed monster's body has a radius of 0.8 around z = 1.5 and so spans 0.7 to 2.3, with
    // this muzzle at z = 1 inside it.
    muzzle->SetLocalPosition({0.f, 0.f, 1.f});
    caster.monsterFirePoint = caster.GetNode().AddChild(std::move(muzzle));
    // Its body holds the muzzle: a ray from there starts inside it and would see only what lies behind.
    Monster& pressed = world.Possessed(world.SpawnMonster({0.f, 1.f, 1.5f}));
    Monster& behind = world.Possessed(world.SpawnMonster({0.f, 1.f, 8.f}));
    CombatWorld::Primary(caster).UseAbility();
    world.Seconds(0.5f);
    EXPECT_GT(Lost(pressed), 0.f);
    EXPECT_FLOAT_EQ(Lost(behind), 0.f);
    EXPECT_FLOAT_EQ(Lost(caster), 0.f);
}

// Melee volumes --------------------------------------------------------------------------------------------

DamageTrigger& AddMeleeVolume(Monster& monster, float damage, glm::vec3 at) {
    auto node = std::make_unique<ash::Node>("MeleeVolume");
    node->SetTag("DamagingAbility");
    // Left inactive on purpose, unlike the detector's node: the melee attack opens the volume for
    // its hit window and closes it again.
    node->SetActive(false);
    node->SetLocalPosition(at);
    auto* sphere = node->AddComponent<ash::SphereCollider>();
    sphere->SetRadius(1.f);
    sphere->SetTrigger(true);
    auto* volume = node->AddComponent<DamageTrigger>();
    volume->damage = damage;
    monster.GetNode().AddChild(std::move(node));
    return *volume;
}

std::shared_ptr<MeleeAttackSO> Claw() {
    auto claw = std::make_shared<MeleeAttackSO>();
    claw->kind = "MeleeAttack";
    claw->cooldownTime = 0.6f;
    // The volume opens at once and closes after 0.3 s, and the next swing is possible after 0.6 s.
    // The tests wait long enough for a whole swing to pass.
    claw->hitDelay = 0.f;
    claw->hitWindow = 0.3f;
    return claw;
}

TEST(MeleeVolume, HitsOncePerEntryAndNeverItsOwner) {
    CombatWorld world;
    Monster& attacker = world.ArmedMonster({0.f, 1.f, 0.f}, AbilityAsset(Claw()));
    // The volume spans z = 0.4 to 2.4 and so overlaps its owner's body, which reaches 0.8. That
    // makes the owner's zero loss a real check and not a matter of distance.
    AddMeleeVolume(attacker, 30.f, {0.f, 0.f, 1.4f});
    world.Possessed(attacker);  // a rival: its melee damage is a third
    Monster& victim = world.Possessed(world.SpawnMonster({0.f, 1.f, 2.4f}));
    CombatWorld::Primary(attacker).UseAbility();
    world.Seconds(0.5f);
    EXPECT_FLOAT_EQ(Lost(victim), 10.f) << "standing inside the open volume is one entry, one hit";
    EXPECT_FLOAT_EQ(Lost(attacker), 0.f);
    // Together with the 0.5 s before, this passes the claw's 0.6 s cooldown, so the second swing
    // is accepted.
    world.Seconds(0.3f);
    CombatWorld::Primary(attacker).UseAbility();
    world.Seconds(0.5f);
    EXPECT_FLOAT_EQ(Lost(victim), 20.f) << "the next swing is a new entry";
}

// Crates ---------------------------------------------------------------------------------------------------

ExplosiveBox& AddCrate(CombatWorld& world, glm::vec3 at, float damage) {
    ash::Node* node = world.scene.CreateNode("Crate");
    node->SetPosition(at);
    node->AddComponent<ash::BoxCollider>()->SetSize({1.f, 1.f, 1.f});
    ash::Node* fuse = world.scene.CreateNode("Fuse", node);
    auto* trigger = fuse->AddComponent<ash::BoxCollider>();
    // The fuse sticks out 0.3 on each side of the solid box, so something stopped at the box's
    // surface already lies inside the trigger.
    trigger->SetSize({1.6f, 1.6f, 1.6f});
    trigger->SetTrigger(true);
    auto* crate = node->AddComponent<ExplosiveBox>();
    crate->damage = damage;
    crate->radius = 4.f;
    return *crate;
}

TEST(Crate, SetOffByAMeleeSwingHurtsEveryoneInRangeTheAttackerIncludedAndChains) {
    CombatWorld world;
    Monster& attacker = world.ArmedMonster({0.f, 1.f, 0.f}, AbilityAsset(Claw()));
    AddMeleeVolume(attacker, 30.f, {0.f, 0.f, 1.4f});
    world.Possessed(attacker);
    // The swing reaches z = 2.4 and this crate's fuse begins at 1.8, so it goes off. Its blast of
    // radius 4 takes in the attacker 2.6 away and the second crate 3 away, but not the bystander
    // 5.9 away. The second crate reaches the bystander, 2.9 away, but not the attacker, so each
    // loses 15 just once.
    ExplosiveBox& first = AddCrate(world, {0.f, 0.5f, 2.6f}, 15.f);
    ExplosiveBox& second = AddCrate(world, {0.f, 0.5f, 5.6f}, 15.f);
    ExplosiveBox& distant = AddCrate(world, {0.f, 0.5f, 20.f}, 15.f);
    Monster& bystander = world.Possessed(world.SpawnMonster({0.f, 1.f, 8.5f}));
    world.Frames(1);
    CombatWorld::Primary(attacker).UseAbility();
    // Short enough to look at the first blast alone; the chain is given its time further down.
    world.Seconds(0.1f);
    EXPECT_TRUE(first.HasExploded());
    // An exploded crate is switched off but not destroyed, which is why it can still be asked
    // whether it has exploded.
    EXPECT_FALSE(first.GetNode().ActiveSelf());
    EXPECT_FLOAT_EQ(Lost(attacker), 15.f) << "a crate spares nobody, the one who set it off included";
    world.Seconds(0.5f);
    EXPECT_TRUE(second.HasExploded()) << "a crate in the blast goes off too";
    EXPECT_FLOAT_EQ(Lost(bystander), 15.f) << "reached by the second crate only";
    EXPECT_FALSE(distant.HasExploded());
    // Called by hand on a spent crate with the bystander still in range: a second blast would
    // raise the loss to 30.
    second.Explode();
    EXPECT_FLOAT_EQ(Lost(bystander), 15.f) << "a crate explodes once";
}

TEST(Crate, AShotThatStrikesItSetsItOff) {
    CombatWorld world;
    Monster& shooter = world.Possessed(world.ArmedMonster({0.f, 1.f, 0.f}, AbilityAsset(Gun(20.f, false))));
    ExplosiveBox& crate = AddCrate(world, {0.f, 0.5f, 8.f}, 15.f);
    // Stands 2.5 units to the side of the shot's line, so only the blast can hurt it. It loses the
    // crate's full 15, with no halving although a rival set it off.
    Monster& near = world.Possessed(world.SpawnMonster({2.5f, 1.f, 8.f}));
    world.Frames(1);
    CombatWorld::Primary(shooter).UseAbility();
    world.Seconds(1.f);
    EXPECT_TRUE(crate.HasExploded());
    EXPECT_FLOAT_EQ(Lost(near), 15.f);
    EXPECT_FLOAT_EQ(Lost(shooter), 0.f) << "out of the blast's reach";
}

// Abilities on their caster ---------------------------------------------------------------------------------

/// A ghostly phase of 1 s with a 1 s cooldown.
std::shared_ptr<GhostifyAbilitySO> Phase() {
    auto phase = std::make_shared<GhostifyAbilitySO>();
    phase->kind = "Ghostify";
    phase->activeTime = 1.f;
    phase->cooldownTime = 1.f;
    return phase;
}

TEST(Abilities, GhostlyMonsterCannotBeTouchedOrTargetedUntilThePhaseEnds) {
    CombatWorld world;
    auto phase = Phase();
    Monster& ghostly = world.Possessed(world.ArmedMonster({0.f, 1.f, 0.f}, AbilityAsset(phase)));
    ash::Node* watcher = world.scene.CreateNode("Watcher");
    watcher->SetPosition({3.f, 1.f, 0.f});
    // The watcher is 3 units from the monster and sees 6, so distance never explains a lost
    // target; only the phase can.
    RadiusTargetDetector* eyes = AddDetector(*watcher, 6.f);
    world.Frames(2);
    ASSERT_EQ(eyes->currentTarget(), &ghostly.GetNode());

    CombatWorld::Primary(ghostly).UseAbility();
    world.Frames(2);
    EXPECT_EQ(eyes->currentTarget(), nullptr);
    // Set off one unit from the monster, where a touchable body would lose 20.
    AddCrate(world, {1.f, 0.5f, 0.f}, 20.f).Explode();
    EXPECT_FLOAT_EQ(Lost(ghostly), 0.f);

    // Past the 1 s phase but still inside the cooldown, so the monster must be back as soon as the
    // phase ends, not when the slot is ready again.
    world.Seconds(1.2f);
    EXPECT_EQ(CombatWorld::Primary(ghostly).abilityState(), AbilityHolder::AbilityState::InCooldown);
    world.Frames(2);
    EXPECT_EQ(eyes->currentTarget(), &ghostly.GetNode());
    EXPECT_EQ(ghostly.GetNode().Layer(), ash::Layers::NameToLayer("Monsters"));
}

// Two monsters carrying one asset phase at overlapping times: each comes back when its own phase ends. With
// only the latest use remembered, the first stayed ghostly for good, a rival nothing could find or hit.
TEST(Abilities, EveryCasterOfASharedPhaseComesBack) {
    CombatWorld world;
    auto phase = Phase();
    Monster& first = world.Possessed(world.ArmedMonster({0.f, 1.f, 0.f}, AbilityAsset(phase)));
    Monster& second = world.Possessed(world.ArmedMonster({5.f, 1.f, 0.f}, AbilityAsset(phase)));
    CombatWorld::Primary(first).UseAbility();
    world.Seconds(0.5f);
    CombatWorld::Primary(second).UseAbility();
    // Time is now 1.2 s: the first phase ended at 1 s, and the second runs from 0.5 to 1.5 s.
    world.Seconds(0.7f);
    const int monsters = ash::Layers::NameToLayer("Monsters");
    EXPECT_EQ(first.GetNode().Layer(), monsters) << "the first phase is over";
    EXPECT_NE(second.GetNode().Layer(), monsters) << "the second is not";
    world.Seconds(0.5f);
    // The layer alone would not prove a full return: with its collider off or its body kinematic,
    // a monster could be found but would not behave like a normal one.
    for (Monster* monster : {&first, &second}) {
        EXPECT_EQ(monster->GetNode().Layer(), monsters);
        EXPECT_FALSE(monster->GetNode().GetComponent<ash::RigidBody>()->IsKinematic());
        EXPECT_TRUE(monster->GetNode().GetComponent<ash::SphereCollider>()->IsEnabled());
    }
}

TEST(Abilities, FlightLiftsTheBodyAndGravityBringsItBack) {
    CombatWorld world;
    auto wings = std::make_shared<FlyAbilitySO>();
    wings->kind = "Fly";
    wings->altitude = 3.f;
    wings->activeTime = 1.f;
    wings->cooldownTime = 2.f;
    Monster& flyer = world.Possessed(world.ArmedMonster({0.f, 0.8f, 0.f}, AbilityAsset(wings)));
    ash::RigidBody* body = flyer.GetNode().GetComponent<ash::RigidBody>();
    // The landing at the end of this test depends on gravity, so it is switched on explicitly.
    body->SetUseGravity(true);
    world.Seconds(0.5f);
    // Measured after the body has settled, so that the heights below are relative to where it
    // really rests.
    const float ground = flyer.GetNode().Position().y;
    CombatWorld::Primary(flyer).UseAbility();
    world.Seconds(0.7f);
    EXPECT_TRUE(body->IsKinematic());
    EXPECT_NEAR(flyer.GetNode().Position().y, ground + 3.f, 0.1f);
    world.Seconds(0.5f);
    EXPECT_FALSE(body->IsKinematic());
    // Falling 3 units takes roughly 0.8 s under normal gravity, so this leaves time to land and
    // come to rest.
    world.Seconds(1.5f);
    EXPECT_NEAR(flyer.GetNode().Position().y, ground, 0.2f);
}

// One asset serves every monster that carries the ability: each caster still wears its own bubble, which goes
// when that caster's slot cools down (remembering only the latest use left a second caster with nothing).
TEST(Abilities, ShieldMakesTheCasterInvincibleAndEveryCasterOfASharedAssetWearsItsOwnBubble) {
    CombatWorld world;
    auto bubble = std::make_shared<ShieldAbilitySO>();
    bubble->kind = "Shield";
    bubble->activeTime = 1.f;
    bubble->cooldownTime = 1.f;
    // An empty node is enough, since the test only asks whether a bubble exists and whose child it
    // is.
    bubble->shieldPrefab = MakeTemplate("Combat/Shield", [](ash::Node&) {});
    Monster& first = world.Possessed(world.ArmedMonster({0.f, 1.f, 0.f}, AbilityAsset(bubble)));
    Monster& second = world.Possessed(world.ArmedMonster({5.f, 1.f, 0.f}, AbilityAsset(bubble)));
    CombatWorld::Primary(first).UseAbility();
    // Read without advancing a frame: the protection and the bubble must be there as soon as the
    // ability is used.
    EXPECT_GE(first.InvincibilityLeft(), 1.f);
    ASSERT_NE(bubble->ShieldOf(first), nullptr);
    EXPECT_TRUE(bubble->ShieldOf(first)->IsChildOf(first.GetNode()));
    first.TakeDamage(50.f);
    EXPECT_FLOAT_EQ(Lost(first), 0.f);

    world.Seconds(0.5f);
    CombatWorld::Primary(second).UseAbility();
    EXPECT_GE(second.InvincibilityLeft(), 1.f);
    ASSERT_NE(bubble->ShieldOf(second), nullptr);
    EXPECT_TRUE(bubble->ShieldOf(second)->IsChildOf(second.GetNode()));
    // At 1.2 s the first bubble's second has run out, while the other, raised at 0.5 s, lasts
    // until 1.5 s.
    world.Seconds(0.7f);
    EXPECT_EQ(bubble->ShieldOf(first), nullptr) << "the first caster's cooldown took its bubble";
    EXPECT_NE(bubble->ShieldOf(second), nullptr);
    world.Seconds(0.5f);
    EXPECT_EQ(bubble->ShieldOf(second), nullptr);
}

TEST(Abilities, HealDashAndSprintActOnTheCaster) {
    CombatWorld world;
    auto heal = std::make_shared<HealAbilitySO>();
    heal->kind = "Heal";
    heal->healAmount = 40.f;
    heal->cooldownTime = 1.f;
    auto sprint = std::make_shared<SpeedBuffAbilitySO>();
    sprint->kind = "SpeedBuff";
    sprint->boostMultiplier = 2.f;
    sprint->activeTime = 0.5f;
    Monster& monster = world.Possessed(world.ArmedMonster({0.f, 1.f, 0.f}, AbilityAsset(heal), AbilityAsset(sprint)));
    ash::Node* jet = world.scene.CreateNode("Jet", &monster.GetNode());
    jet->SetActive(false);
    monster.jetsVfx.push_back(jet);

    // Of the 60 points lost, the first heal returns 40 and leaves 20 missing. The second would
    // overshoot by 20 and has to stop at full.
    monster.TakeDamage(60.f);
    CombatWorld::Primary(monster).UseAbility();
    EXPECT_FLOAT_EQ(monster.hps(), monster.baseHps - 20.f);
    // The heal's cooldown is 1 s, and a use before that would not count.
    world.Seconds(1.1f);
    CombatWorld::Primary(monster).UseAbility();
    EXPECT_FLOAT_EQ(monster.hps(), monster.baseHps) << "healing stops at the full hit points";

    // Taken before the sprint, so the test can tell that the exact old speed returns and not just
    // a lower one.
    const float speed = monster.mvtController->speedPlayer;
    CombatWorld::Second(monster).UseAbility();
    EXPECT_FLOAT_EQ(monster.mvtController->speedPlayer, speed * 2.f);
    EXPECT_TRUE(jet->ActiveSelf());
    world.Seconds(0.7f);
    EXPECT_FLOAT_EQ(monster.mvtController->speedPlayer, speed);
    EXPECT_FALSE(jet->ActiveSelf());

    auto dash = std::make_shared<DashAbility>();
    dash->kind = "Dash";
    dash->dashLength = 5.f;
    dash->dashDuration = 0.2f;
    dash->dashAnimationTrigger.clear();
    // Placed 10 units to the side of the first monster, so nothing stands in the lunge's path. It
    // starts at z = 0 and should end 5 further on.
    Monster& runner = world.Possessed(world.ArmedMonster({10.f, 1.f, 0.f}, AbilityAsset(dash)));
    CombatWorld::Primary(runner).UseAbility();
    world.Seconds(0.4f);
    EXPECT_NEAR(runner.GetNode().Position().z, 5.f, 0.3f);
}

// A lunge is a tween of the position: without a check it would carry the body through a wall and off the
// arena. Against a wall it stops with the body's radius clear of it; a wall to the side changes nothing.
TEST(Abilities, ADashStopsShortOfAWallInItsPath) {
    struct Case {
        const char* name;
        float wallX;  // a wall across the lunge's line at z = 3 centred on this x
        float expectedZ;
    };
    // The wall is 1 deep around z = 3, so its near face is at 2.5, and a body of radius 0.8 must
    // stop at 1.7. In the other case the wall covers x = 38 to 42, and the lunge runs its full 5.
    const Case cases[] = {{"open floor", 40.f, 5.f}, {"wall ahead", 0.f, 2.5f - 0.8f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CombatWorld world;
        ash::Node* wall = world.scene.CreateNode("Wall");
        wall->SetPosition({c.wallX, 1.f, 3.f});
        wall->AddComponent<ash::BoxCollider>()->SetSize({4.f, 3.f, 1.f});
        auto dash = std::make_shared<DashAbility>();
        dash->kind = "Dash";
        dash->dashLength = 5.f;
        dash->dashDuration = 0.2f;
        dash->dashAnimationTrigger.clear();
        Monster& runner = world.Possessed(world.ArmedMonster({0.f, 0.5f, 0.f}, AbilityAsset(dash)));
        world.Frames(2);
        CombatWorld::Primary(runner).UseAbility();
        world.Seconds(0.5f);
        EXPECT_NEAR(runner.GetNode().Position().z, c.expectedZ, 0.3f);
    }
}

// Desktop keys ---------------------------------------------------------------------------------------------

TEST(DesktopKeys, UseThePlayersMonsterAbilitiesOnlyWhileTheGhostIsInside) {
    CombatWorld world;
    ash::Input& input = world.scene.AddSystem<ash::Input>();
    world.scene.CreateNode("Controller")->AddComponent<GameController>();
    auto primary = std::make_shared<RecordingAbility>();
    auto secondary = std::make_shared<RecordingAbility>();
    Monster& monster = world.ArmedMonster({0.f, 1.f, 4.f}, AbilityAsset(primary), AbilityAsset(secondary));
    // The level brings the player and its ghost, which this test needs, unlike the fights above
    // that place monsters alone.
    world.BuildLevel();
    world.Frames(2);
    // Each key is held for one frame and then released, so it counts as a single press.
    input.SetKey(ash::Key::V, true);
    world.Frames(1);
    input.SetKey(ash::Key::V, false);
    EXPECT_TRUE(primary->calls.empty()) << "the ghost is free";

    // Goes through the player's own ghost and not the Possessed helper, since the keys must act on
    // the monster the player is in.
    world.player->playerGhost()->PossessMonster(monster);
    world.Frames(2);
    input.SetKey(ash::Key::V, true);
    world.Frames(1);
    input.SetKey(ash::Key::V, false);
    input.SetKey(ash::Key::B, true);
    world.Frames(1);
    input.SetKey(ash::Key::B, false);
    // V must reach just the first slot and B just the second. If either key drove both, the counts
    // would rise above two.
    EXPECT_EQ(primary->calls.size(), 2u) << "use and cooldown hooks";
    EXPECT_EQ(secondary->calls.size(), 2u);
}

}  // namespace
}  // namespace Kestrune::test
