/*
 * Follows skins from the catalogue to the shop: buying, unlocking by video, wearing, and checking
 * the data. The SkinTest fixture puts a wallet, a SkinModule and a dressed ghost into one scene
 * over one preference store, so a purchase can be traced through coins, stored keys and materials.
 * The video test builds on RankWorld instead, because it needs the simulated ad service.
 * Components are added to inactive nodes, wired, and only then activated, so they start with their
 * catalogue and parts in place. The last test calls CheckSkins on its own, without a scene.
 */
#include "tests/game/entities/EntityWorld.h"
#include "tests/game/progression/RankWorld.h"

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/progression/CoinModule.h"
#include "game/progression/GhostSkin.h"
#include "game/progression/SkinCatalogue.h"
#include "game/progression/SkinModule.h"
#include "game/ui/MenuSkins.h"
#include "game/ui/SkinCard.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace Kestrune::test {
namespace {

// The tests rely on the order and the prices. Classic comes first and is therefore owned from the
// start. Ember at 150 and Mint at 100 can be bought or won by video, and the closing false on
// Royal keeps it out of the videos. Each call makes a separate catalogue.
std::shared_ptr<SkinCatalogue> Catalogue() {
    auto c = std::make_shared<SkinCatalogue>();
    c->skins = {{"Classic", "Classic", 0, {0.5f, 0.9f, 1.f, 0.9f}},
                {"Ember", "Ember", 150, {1.f, 0.6f, 0.3f, 0.9f}, {0.1f, 0.f, 0.f, 1.f}, "Horns", {0.3f, 0.1f, 0.1f, 1.f}},
                {"Royal", "Royal", 400, {0.7f, 0.6f, 1.f, 0.9f}, {0.f, 0.f, 0.1f, 1.f}, "Crown", {1.f, 0.8f, 0.3f, 1.f},
                 false},
                {"Mint", "Mint", 100, {0.6f, 1.f, 0.8f, 0.9f}, {0.f, 0.1f, 0.f, 1.f}, "Bow", {1.f, 0.4f, 0.5f, 1.f}}};
    return c;
}

/// The wallet, the skins over the catalogue above and a ghost dressed in them, as the game's scene has them.
class SkinTest : public ::testing::Test {
protected:
    SkinTest() {
        coins = world.scene.CreateNode("Coins")->AddComponent<CoinModule>();
        skins = MakeSkins();
        ash::Node* ghost = world.scene.CreateNode("Ghost");
        // The ghost is activated only once its head, sheet and eyes are set, and the frame at the
        // end lets it dress.
        ghost->SetActive(false);
        dress = ghost->AddComponent<GhostSkin>();
        ash::Node* model = world.scene.CreateNode("Model", ghost);
        dress->head = model;
        dress->sheet = world.scene.CreateNode("Sheet", model)->AddComponent<ash::MeshRenderer>();
        dress->eyes = {world.scene.CreateNode("Eye", model)->AddComponent<ash::MeshRenderer>()};
        ghost->SetActive(true);
        world.Frames(1);
    }
    // Also used to imitate a restart, by making a second module over the same preference store.
    SkinModule* MakeSkins() {
        ash::Node* node = world.scene.CreateNode("Skins");
        node->SetActive(false);
        auto* module = node->AddComponent<SkinModule>();
        module->catalogue = {"Progression/Skins", catalogue};
        node->SetActive(true);
        return module;
    }
    // Counts the pieces under the part node on the head, or 0 when nothing is worn. A part already
    // marked for destruction may still hang there, so it is passed over; otherwise the old part
    // could be counted after a change of skin.
    size_t PartPieces() const {
        for (size_t i = 0; i < dress->head->ChildCount(); ++i)
            if (ash::Node* part = dress->head->Child(i); part->Name() == GhostSkin::PART_NODE && !part->IsDestroying())
                return part->ChildCount();
        return 0;
    }

    EntityWorld world;
    // Member initialisers run before the constructor body, so the catalogue exists when MakeSkins
    // hands it out. Modules made later share it.
    std::shared_ptr<SkinCatalogue> catalogue = Catalogue();
    CoinModule* coins = nullptr;
    SkinModule* skins = nullptr;
    GhostSkin* dress = nullptr;
};

TEST_F(SkinTest, APurchaseWithoutTheCoinsIsRefusedAndChangesNothing) {
    // One coin short of the 150 that Ember costs.
    coins->AddCoins(149);
    EXPECT_EQ(skins->TryBuy("Ember"), SkinModule::BuyResult::NotEnoughCoins);
    EXPECT_FALSE(skins->IsOwned("Ember"));
    EXPECT_EQ(coins->Total(), 149);
    EXPECT_EQ(skins->Selected().id, "Classic") << "the first skin is everybody's and worn until another is";
    EXPECT_EQ(skins->TryBuy("Nope"), SkinModule::BuyResult::Unknown);
    EXPECT_FALSE(skins->Select("Ember")) << "a skin not owned cannot be worn";
    // Getting the default back shows that a refusal writes no selection, and that Classic is worn
    // without ever having been stored.
    EXPECT_EQ(world.prefs.Store().GetString(SkinModule::SELECTED, "none"), "none");
}

TEST_F(SkinTest, ABoughtSkinIsPaidStoredWornAndStillWornAfterARestart) {
    // Leaves 50 after the price of 150, which is too little for a second payment to go unnoticed.
    coins->AddCoins(200);
    EXPECT_EQ(skins->TryBuy("Ember"), SkinModule::BuyResult::Bought);
    EXPECT_EQ(coins->Total(), 50);
    // Ownership is stored per skin under "SKIN_" and its id, apart from the key for the skin being
    // worn.
    EXPECT_EQ(world.prefs.Store().GetInt("SKIN_Ember", 0), 1);
    EXPECT_EQ(world.prefs.Store().GetString(SkinModule::SELECTED, ""), "Ember");
    EXPECT_EQ(skins->TryBuy("Ember"), SkinModule::BuyResult::AlreadyOwned);
    EXPECT_EQ(coins->Total(), 50) << "nothing is paid twice";
    world.Frames(1);
    EXPECT_EQ(dress->Worn(), "Ember") << "the ghost changes at once";
    EXPECT_EQ(dress->sheet->GetMaterial().MainColor(), catalogue->skins[1].bodyColor);
    EXPECT_EQ(dress->eyes[0]->GetMaterial().MainColor(), catalogue->skins[1].eyeColor);
    EXPECT_EQ(PartPieces(), 2u) << "two horns";
    EXPECT_TRUE(skins->Select("Classic"));
    world.Frames(1);
    EXPECT_EQ(PartPieces(), 0u) << "the plain skin wears nothing";
    EXPECT_TRUE(skins->Select("Ember"));

    // Only the module is replaced. The store belongs to the world and stays, so the new module can
    // know about Ember only from the stored keys. The frame completes the removal before its
    // successor is made.
    world.scene.Destroy(&skins->GetNode());
    world.Frames(1);
    skins = MakeSkins();
    EXPECT_EQ(skins->Selected().id, "Ember");
    EXPECT_TRUE(skins->IsOwned("Ember"));
}

TEST_F(SkinTest, AVideoUnlocksOnlySkinsNotOwnedThatAVideoMayGiveUntilNoneIsLeft) {
    // The fixed seed makes the run repeatable, but the expected set holds for any order of
    // unlocking.
    ash::Random random(7);
    std::set<std::string> unlocked;
    // The loop ends when UnlockRandom returns null. The insert fails the test if a skin comes up a
    // second time.
    while (const SkinCatalogue::Skin* skin = skins->UnlockRandom(random)) {
        EXPECT_TRUE(unlocked.insert(skin->id).second) << skin->id << " twice";
        EXPECT_EQ(skins->Selected().id, skin->id) << "an unlocked skin is worn";
    }
    EXPECT_EQ(unlocked, (std::set<std::string>{"Ember", "Mint"})) << "Royal is for coins only";
    // Nothing is left for a video although Royal is still not owned, so this answer is not simply
    // "everything is owned".
    EXPECT_FALSE(skins->HasVideoUnlock());
    EXPECT_FALSE(skins->IsOwned("Royal"));
}

TEST_F(SkinTest, TheShopShowsWhatEachPressDoesAndSaysWhyAPurchaseFailed) {
    // The smallest card the shop can work with here: a button to press and a text that tells what
    // the press will do.
    auto card = MakeTemplate("UI/SkinCard", [](ash::Node& root) {
        root.AddComponent<ash::RectTransform>();
        auto* c = root.AddComponent<SkinCard>();
        c->bCard = root.AddComponent<ash::Button>();
        c->tAction = root.AddChild(std::make_unique<ash::Node>("Action"))->AddComponent<ash::UIText>();
    });
    ash::Node* node = world.scene.CreateNode("MenuSkins");
    node->SetActive(false);
    auto* shop = node->AddComponent<MenuSkins>();
    shop->content = world.scene.CreateNode("Content", node);
    shop->cardPrefab = card;
    shop->tMessage = world.scene.CreateNode("Message", node)->AddComponent<ash::UIText>();
    shop->tCoins = world.scene.CreateNode("Coins", node)->AddComponent<ash::UIText>();
    // 120 lies between Mint's 100 and Ember's 150, so the same page shows one card that can be
    // paid for and others that cannot.
    coins->AddCoins(120);
    shop->Display();
    world.Frames(1);
    // Asks the shop for its cards on every call, so the texts are those after the latest press.
    auto actions = [&] {
        std::vector<std::string> out;
        for (SkinCard* c : shop->Cards()) out.push_back(c->tAction->text);
        return out;
    };
    EXPECT_EQ(actions(), (std::vector<std::string>{"WORN", "150 coins", "400 coins", "100 coins"}));
    EXPECT_EQ(shop->Cards()[1]->Shown(), SkinCard::State::TooDear);
    EXPECT_EQ(shop->Cards()[3]->Shown(), SkinCard::State::Affordable);
    EXPECT_EQ(shop->tCoins->text, "120 coins");

    // The refused press must cost nothing, or the 120 coins would no longer pay for Mint below.
    shop->Cards()[1]->bCard->Click();
    EXPECT_EQ(shop->tMessage->text, "Not enough coins: Ember costs 150");
    shop->Cards()[3]->bCard->Click();
    EXPECT_EQ(shop->tMessage->text, "Mint is yours!");
    // Buying also puts the skin on: Mint goes to WORN and Classic, still owned, to WEAR. The
    // wallet is left with 120 - 100 = 20.
    EXPECT_EQ(actions(), (std::vector<std::string>{"WEAR", "150 coins", "400 coins", "WORN"}));
    EXPECT_EQ(shop->tCoins->text, "20 coins");
    shop->Cards()[0]->bCard->Click();
    EXPECT_EQ(skins->Selected().id, "Classic");
    EXPECT_EQ(coins->Total(), 20) << "wearing an owned skin costs nothing";
}

TEST(SkinVideo, AWatchedVideoUnlocksOneSkinHoweverOftenTheButtonIsPressedAndAnEarlyCloseNone) {
    for (const bool watched : {true, false}) {
        RankWorld w(watched);
        ash::Scene& scene = w.h.app.GetScene();
        ash::Node* skinsNode = scene.CreateNode("Skins");
        skinsNode->SetActive(false);
        auto* skins = skinsNode->AddComponent<SkinModule>();
        skins->catalogue = {"Progression/Skins", Catalogue()};
        skinsNode->SetActive(true);
        ash::Node* node = scene.CreateNode("MenuSkins");
        node->SetActive(false);
        auto* shop = node->AddComponent<MenuSkins>();
        // The shop gets only the button and the message this test uses; the card list, card
        // template and coin text stay unset.
        shop->bVideo = scene.CreateNode("Video", node)->AddComponent<ash::Button>();
        shop->tMessage = scene.CreateNode("Message", node)->AddComponent<ash::UIText>();
        shop->Display();
        w.Frames(1);
        shop->bVideo->Click();
        shop->bVideo->Click();  // while the video plays
        w.Seconds(12.f);
        int owned = 0;
        // Each owned skin adds 1. Classic is owned from the start, so a watched video gives 2 and
        // one closed early leaves 1.
        for (const SkinCatalogue::Skin& skin : skins->Skins()) owned += skins->IsOwned(skin.id);
        EXPECT_EQ(owned, watched ? 2 : 1) << "watched " << watched << ": the first skin and at most one unlocked";
        // Comparing the prefix test with watched covers both directions: the message must appear
        // after a full video and must not after an early close.
        EXPECT_EQ(shop->tMessage->text.rfind("New skin: ", 0) == 0, watched) << shop->tMessage->text;
    }
}

TEST(SkinCatalogueCheck, EveryFaultySkinIsReportedWithItsFieldAndLeftOut) {
    struct Case {
        const char* name;
        SkinCatalogue::Skin skin;
        const char* report;  // "" when the skin is kept
    };
    // Each row's skin is placed second, behind a Classic entry, so reports name skins[1] and the
    // "twice" row has an id to collide with.
    const Case cases[] = {
        {"sound", {"Mint", "Mint", 100}, ""},
        {"no id", {"", "Mint", 100}, "skins[1].id: empty"},
        {"twice", {"Classic", "Again", 100}, "skins[1].id: 'Classic' is used"},
        {"not a key", {"Mint Green", "Mint", 100}, "skins[1].id: 'Mint Green' is not"},
        {"negative price", {"Mint", "Mint", -100}, "skins[1].price: -100 is below 0"},
        {"unknown part", {"Mint", "Mint", 100, {}, {}, "Cape"}, "skins[1].part: 'Cape' is none of"},
    };
    for (const Case& c : cases) {
        LogCapture log("progression");
        SkinCatalogue catalogue;
        // The first skin is given a price of 30 so that the check has something to reset. The
        // faulty rows allow exactly one message, so setting the price to 0 is not reported itself.
        catalogue.skins = {{"Classic", "Classic", 30}, c.skin};
        const auto kept = CheckSkins(catalogue, "Progression/Skins.json");
        // A faulty second skin leaves only the first, and a sound one leaves both.
        EXPECT_EQ(kept.size(), *c.report ? 1u : 2u) << c.name;
        EXPECT_EQ(kept.front().price, 0) << c.name << ": the first skin is free";
        if (*c.report) {
            ASSERT_EQ(log.Messages().size(), 1u) << c.name;
            EXPECT_NE(log.Messages()[0].find(std::string("Progression/Skins.json: ") + c.report), std::string::npos)
                << c.name << ": " << log.Messages()[0];
        }
    }
    LogCapture log("progression");
    // With no skins given, the check still returns one, so code that takes the first entry has
    // something to use, and it logs a single message about it.
    EXPECT_EQ(CheckSkins(SkinCatalogue{}, "Progression/Skins.json").size(), 1u) << "an empty file still dresses the ghost";
    EXPECT_EQ(log.Messages().size(), 1u);
}

}  // namespace
}  // namespace Kestrune::test
