/*
 * Checks how two singleton base classes give one instance the slot of a game context. Each test
 * adds components to nodes of a fresh scene, lets Frame() finish pending destruction where it
 * needs to, then asks Instance(context) who holds the slot. Components come in through the scene,
 * while lookups go through the context wired to it.
 */
#include "tests/game/core/GameTestSupport.h"

#include "engine/scene/Application.h"
#include "engine/scene/Scene.h"
#include "game/base/ISingleton.h"
#include "game/base/VXSingleton.h"

#include <gtest/gtest.h>

namespace Kestrune::test {
namespace {

class Wallet : public ISingleton<Wallet> {
    ASH_COMPONENT(Wallet)
};

class Roster : public VXSingleton<Roster> {
    ASH_COMPONENT(Roster)
};

class SingletonTest : public ::testing::Test {
protected:
    void Frame() { app.Frame(1.f / 60.f); }

    // Declaration order matters: scene refers into app, and Wire needs that scene, so prefs and
    // app must come before the two references.
    PrefsScope prefs;
    ash::Application app;
    ash::Scene& scene = app.GetScene();
    GameContext& context = prefs.Wire(scene);
};

TEST_F(SingletonTest, ASecondInstanceRemovesItselfAsItsTemplateSays) {
    // ISingleton: only the duplicate component goes; VXSingleton: the duplicate's whole object goes.
    ash::Node* walletHome = scene.CreateNode("WalletHome");
    Wallet* wallet = walletHome->AddComponent<Wallet>();
    ash::Node* walletOther = scene.CreateNode("WalletOther");
    walletOther->AddComponent<Wallet>();
    // Taken before the frame, because this handle reads as null once its node is destroyed, where
    // a raw pointer would dangle.
    ash::Ref<ash::Node> walletOtherRef = walletOther;

    ash::Node* rosterHome = scene.CreateNode("RosterHome");
    Roster* roster = rosterHome->AddComponent<Roster>();
    ash::Node* rosterOther = scene.CreateNode("RosterOther");
    rosterOther->AddComponent<Roster>();
    ash::Ref<ash::Node> rosterOtherRef = rosterOther;
    Frame();

    EXPECT_EQ(Wallet::Instance(context).Get(), wallet);
    ASSERT_TRUE(walletOtherRef != nullptr) << "the object of a duplicate ISingleton survives";
    EXPECT_EQ(walletOtherRef->GetComponent<Wallet>(), nullptr);

    EXPECT_EQ(Roster::Instance(context).Get(), roster);
    EXPECT_TRUE(rosterOtherRef == nullptr) << "a duplicate VXSingleton takes its whole object with it";
}

TEST_F(SingletonTest, DestroyedInstanceFreesTheSlotForTheNextOne) {
    Wallet* first = scene.CreateNode("a")->AddComponent<Wallet>();
    Roster* firstRoster = scene.CreateNode("b")->AddComponent<Roster>();
    // One slot is released by destroying the component alone, the other by destroying the whole
    // node; both are empty once the frame has run.
    scene.Destroy(first);
    scene.Destroy(&firstRoster->GetNode());
    Frame();
    EXPECT_TRUE(Wallet::Instance(context) == nullptr);
    EXPECT_TRUE(Roster::Instance(context) == nullptr);

    Wallet* second = scene.CreateNode("c")->AddComponent<Wallet>();
    Roster* secondRoster = scene.CreateNode("d")->AddComponent<Roster>();
    EXPECT_EQ(Wallet::Instance(context).Get(), second);
    EXPECT_EQ(Roster::Instance(context).Get(), secondRoster);
    EXPECT_TRUE(second->IsSingletonInstance());
}

TEST_F(SingletonTest, DuplicateKnowsItIsNotTheInstance) {
    scene.CreateNode("a")->AddComponent<Wallet>();
    // No frame runs here: the duplicate is already marked for destruction when AddComponent
    // returns, yet it can still be queried.
    Wallet* duplicate = scene.CreateNode("b")->AddComponent<Wallet>();
    EXPECT_FALSE(duplicate->IsSingletonInstance());
    EXPECT_TRUE(duplicate->IsDestroying());
}

}  // namespace
}  // namespace Kestrune::test
