/*
 * Follows the coin balance from the store through its listeners to the counters on screen, and
 * checks what a win adds to it. Tests built on an EntityWorld attach a Wallet with a chosen stored
 * balance, change the coins and compare the balance in memory with the stored one. The two drift
 * apart during play and meet again at a save point or with a change made outside play. The final
 * test instead runs two whole sessions over one directory, to show that the balance outlives the
 * first. Setup order counts: the stored value is written before the coin module is created, and
 * counters and payouts get their fields while their nodes are inactive.
 */
#include "tests/game/entities/EntityWorld.h"

#include "engine/ui/UIText.h"
#include "game/core/GameSession.h"
#include "game/progression/Coin.h"
#include "game/progression/CoinAnimated.h"
#include "game/progression/CoinModule.h"
#include "game/progression/WinCoins.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace Kestrune::test {
namespace {

/// The entity world with a wallet starting from `stored` coins in the store, and a count of its updates.
class Wallet {
public:
    // The store is filled first so that the module starts from that value, and the listener is
    // added before the first frame so that its opening update is counted: updates is already 1
    // when construction ends. Tests of later changes therefore compare against a count taken
    // beforehand.
    explicit Wallet(EntityWorld& world, int stored = 0) : _world(world) {
        world.prefs.Store().SetInt(CoinModule::COINS, stored);
        ash::Node* node = world.scene.CreateNode("Coins");
        coins = node->AddComponent<CoinModule>();
        // The listener holds this wallet's address, so the wallet must stay where it was built for
        // as long as the module can raise updates.
        coins->AddListener(coins, [this] { ++updates; });
        world.Frames(1);
    }

    // The default of -1 tells a balance that was never written from a stored zero.
    int Stored() const { return _world.prefs.Store().GetInt(CoinModule::COINS, -1); }

    CoinModule* coins = nullptr;
    int updates = 0;

private:
    // Only referred to, so the world has to outlive the wallet.
    EntityWorld& _world;
};

TEST(CoinModuleTest, StartsFromTheStoredBalanceAndTellsTheCounters) {
    EntityWorld world;
    Wallet wallet(world, 70);
    EXPECT_EQ(wallet.coins->Total(), 70);
    EXPECT_EQ(wallet.coins->Previous(), 70);
    EXPECT_EQ(wallet.updates, 1) << "the first frame shows the balance on every counter";
}

TEST(CoinModuleTest, AStoredBalanceOutOfRangeStartsAtZero) {
    EntityWorld world;
    Wallet wallet(world, -40);
    EXPECT_EQ(wallet.coins->Total(), 0);
    EXPECT_EQ(wallet.Stored(), 0) << "the bad value is replaced";
}

TEST(CoinModuleTest, SpendingTakesWhatTheBalanceHoldsAndRefusesTheRest) {
    struct Case {
        const char* name;
        int balance, spend;
        bool spent;
        int after;
    } cases[] = {
        {"exactly the balance", 50, 50, true, 0},
        {"less than the balance", 50, 20, true, 30},
        {"one more than the balance", 50, 51, false, 50},
        {"from an empty wallet", 0, 1, false, 0},
        {"a negative price would credit coins", 50, -10, false, 50},
    };
    // Each case gets a fresh world and wallet, so neither balance nor update count carries over.
    // The negative price matters because plain subtraction would turn 50 - (-10) into 60.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EntityWorld world;
        Wallet wallet(world, c.balance);
        const int updatesBefore = wallet.updates;
        EXPECT_EQ(wallet.coins->TryRemoveCoin(c.spend), c.spent);
        EXPECT_EQ(wallet.coins->Total(), c.after);
        EXPECT_EQ(wallet.Stored(), c.after) << "outside play a spend is written at once";
        EXPECT_EQ(wallet.updates - updatesBefore, c.spent ? 1 : 0) << "a refused spend changes nothing";
        if (c.spent) {
            EXPECT_EQ(wallet.coins->Previous(), c.balance);
        }
    }
}

TEST(CoinModuleTest, TheBalanceStaysBetweenZeroAndItsMaximum) {
    EntityWorld world;
    Wallet wallet(world, 30);
    // Unlike TryRemoveCoin, which refuses a price above the balance, RemoveCoins takes what is
    // there: 30 less 100 ends at 0, not at -70.
    wallet.coins->RemoveCoins(100);
    EXPECT_EQ(wallet.coins->Total(), 0);
    wallet.coins->AddCoins(INT_MAX);
    // The first addition already fills the wallet; the second adds to a full one, where a plain
    // int sum would go past INT_MAX.
    wallet.coins->AddCoins(INT_MAX);
    EXPECT_EQ(wallet.coins->Total(), CoinModule::MAX_COINS) << "no overflow into a negative balance";
    EXPECT_EQ(wallet.Stored(), CoinModule::MAX_COINS);
    wallet.coins->RemoveCoins(-5);
    EXPECT_EQ(wallet.coins->Total(), CoinModule::MAX_COINS) << "a negative removal is refused";
}

// During play changes stay in memory; each of the save points writes them, the level's gains are cleared and
// the counters hear of the change from the stored value to the balance.
TEST(CoinModuleTest, ChangesDuringPlayAreWrittenAtEachSavePoint) {
    enum class Point { Home, Pause, Quit };
    struct Case {
        const char* name;
        Point point;
    } cases[] = {{"returning home", Point::Home}, {"the application pausing", Point::Pause},
                 {"the application quitting", Point::Quit}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EntityWorld world;
        Wallet wallet(world, 10);
        world.Play();
        wallet.coins->AddCoins(30);
        // A negative addition is accepted and counts against the level's gains: the total goes 10,
        // 40, 35, while Current holds the net 25.
        wallet.coins->AddCoins(-5);
        EXPECT_EQ(wallet.coins->Total(), 35);
        EXPECT_EQ(wallet.coins->Current(), 25);
        EXPECT_EQ(wallet.Stored(), 10) << "nothing is written during play: a killed process loses it";
        // Starts at -1 so that a save which raises no update cannot pass for one that reported 10.
        int heardPrevious = -1;
        // Previous has to be read inside the listener: for home and pause it has moved on to 35 by
        // the time the save returns.
        wallet.coins->AddListener(wallet.coins, [&] { heardPrevious = wallet.coins->Previous(); });
        switch (c.point) {
            case Point::Home: world.game->SetState(Game::States::Home); break;
            case Point::Pause: world.app.SetPaused(true); break;
            case Point::Quit: world.app.Quit(); break;
        }
        EXPECT_EQ(wallet.Stored(), 35);
        EXPECT_EQ(heardPrevious, 10) << "the counters animate from the stored value";
        // After quitting, only the stored balance and the value heard by the listener are checked.
        if (c.point != Point::Quit) {
            EXPECT_EQ(wallet.coins->Current(), 0);
            EXPECT_EQ(wallet.coins->Previous(), 35);
        }
    }
}

TEST(CoinModuleTest, ASaveWithNothingChangedRaisesNothingButClearsTheLevelsGains) {
    EntityWorld world;
    Wallet wallet(world, 40);
    world.Play();
    // The two changes cancel out, so the balance equals the stored 40 again while the level has
    // still seen additions.
    wallet.coins->AddCoins(15);
    wallet.coins->AddCoins(-15);
    const int updatesBefore = wallet.updates;
    world.app.SetPaused(true);
    EXPECT_EQ(wallet.updates, updatesBefore);
    EXPECT_EQ(wallet.coins->Current(), 0);
    EXPECT_EQ(wallet.Stored(), 40);
}

TEST(CoinModuleTest, AnAdditionAfterTheLevelKeepsItsUnsavedChanges) {
    EntityWorld world;
    Wallet wallet(world, 0);
    world.Play();
    wallet.coins->AddCoins(10);
    world.game->SetState(Game::States::Win);
    // Made in the Win state, outside play, so it is written at once. The write has to carry the
    // whole balance of 35; storing just this 25 on top of the old value would lose the level's 10.
    wallet.coins->AddCoins(25);
    EXPECT_EQ(wallet.coins->Total(), 35);
    EXPECT_EQ(wallet.Stored(), 35) << "the level's 10 coins are not dropped by the write";
}

/// A counter text on its own node, which is also the element that pops.
struct Counters {
    // Both nodes are switched off before their components are added and back on only once the text
    // and scaler are assigned, so the counters never become active with these fields unset.
    explicit Counters(EntityWorld& world) {
        ash::Node* plainNode = world.scene.CreateNode("Coin");
        plainNode->SetActive(false);
        plain = plainNode->AddComponent<Coin>();
        plain->_tCoin = plainNode->AddComponent<ash::UIText>();
        ash::Node* poppingNode = world.scene.CreateNode("CoinAnimated");
        poppingNode->SetActive(false);
        popping = poppingNode->AddComponent<CoinAnimated>();
        popping->_tCoin = poppingNode->AddComponent<ash::UIText>();
        popping->_scaler = poppingNode;
        plainNode->SetActive(true);
        poppingNode->SetActive(true);
    }
    std::string Plain() const { return plain->_tCoin->text; }
    std::string Popping() const { return popping->_tCoin->text; }
    // Reads the same node that was assigned as the scaler, so this is the size of the pop itself.
    float Scale() const { return popping->GetNode().LocalScale().x; }

    Coin* plain = nullptr;
    CoinAnimated* popping = nullptr;
};

TEST(CoinCountersTest, ThePoppingCounterSwellsOnAGainShrinksOnALossAndStaysStillOnNoChange) {
    struct Case {
        const char* name;
        int change;
        float peak;
    } cases[] = {{"a gain", 30, 1.2f}, {"a loss", -30, 0.8f}, {"no change", 0, 1.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EntityWorld world;
        Wallet wallet(world, 50);
        Counters counters(world);
        world.Frames(1);
        EXPECT_EQ(counters.Popping(), "50") << "shown at once when it appears";
        // With a start of 50 the cases end at 80, 20 and 50. The plain counter must follow within
        // the call, whereas the popping one keeps the old figure until its swell is over.
        wallet.coins->AddCoins(c.change);
        const std::string after = std::to_string(50 + c.change);
        EXPECT_EQ(counters.Plain(), after);
        // Without a change there is no swell to time, so this case checks that no tween was
        // started and skips the rest.
        if (c.change == 0) {
            EXPECT_EQ(counters.Popping(), "50");
            ash::TweenSystem* tweens = world.scene.GetSystem<ash::TweenSystem>();
            EXPECT_FALSE(tweens->IsTweening(counters.popping->GetNode())) << "no pop without a change";
            continue;
        }
        EXPECT_EQ(counters.Popping(), "50") << "the old figure while swelling";
        // Sampled just before the turning point: the scale must be within 0.03 of its peak, and
        // two frames later the text must have switched. The following 0.2 seconds cover the way
        // back to normal size.
        world.Seconds(0.125f);
        EXPECT_NEAR(counters.Scale(), c.peak, 0.03f);
        world.Frames(2);
        EXPECT_EQ(counters.Popping(), after) << "the new figure once the swell ends";
        world.Seconds(0.2f);
        EXPECT_FLOAT_EQ(counters.Scale(), 1.f) << "back at rest";
    }
}

TEST(CoinCountersTest, ACounterShownAfterAChangeItMissedShowsTheBalance) {
    EntityWorld world;
    Wallet wallet(world, 5);
    Counters counters(world);
    counters.plain->GetNode().SetActive(false);
    counters.popping->GetNode().SetActive(false);
    // Both counters are inactive and miss this change from 5 to 25. No frame runs after they are
    // shown again, so activation alone must bring the text up to date, and without a pop.
    wallet.coins->AddCoins(20);
    counters.plain->GetNode().SetActive(true);
    counters.popping->GetNode().SetActive(true);
    EXPECT_EQ(counters.Plain(), "25");
    EXPECT_EQ(counters.Popping(), "25");
    EXPECT_FLOAT_EQ(counters.Scale(), 1.f);
}

TEST(WinCoinsTest, AWinPaysTheBaseOfItsKindPlusEachRivalKilled) {
    // Worked through: three rivals give 25 + 3 * 5 = 40, and the boss level gives 60 + 1 * 5 = 65,
    // where the boss amount replaces the ordinary one instead of adding to it.
    const CoinRewardsSO amounts{.winCoins = 25, .bossWinCoins = 60, .coinsPerRivalKilled = 5};
    struct Case {
        const char* name;
        bool boss;
        int rivals, total;
    } cases[] = {
        {"a level won with no kill", false, 0, 25},
        {"three rivals killed", false, 3, 40},
        {"a boss level", true, 1, 65},
        {"more rivals than any level holds cannot overflow", false, INT_MAX, CoinModule::MAX_COINS},
    };
    for (const Case& c : cases) {
        const WinCoins::Payout payout = WinCoins::Compute(amounts, c.boss, c.rivals);
        EXPECT_EQ(payout.total, c.total) << c.name;
        // A product of INT_MAX and 5 that wrapped round could come out negative, which a capped
        // total alone might hide.
        EXPECT_GE(payout.rivalCoins, 0) << c.name;
    }
}

/// The world with a wallet and a payout, its amounts as given.
struct PaidWorld {
    // The amounts are handed over as a ready asset, and the path is what error messages name as
    // the file. Both are set before the node becomes active, because the payout checks its amounts
    // while this world is being built.
    explicit PaidWorld(const CoinRewardsSO& amounts, const std::string& path = "Progression/CoinRewards")
        : wallet(world, 100) {
        ash::Node* node = world.scene.CreateNode("WinCoins");
        node->SetActive(false);
        payout = node->AddComponent<WinCoins>();
        payout->rewards.path = path;
        payout->rewards.asset = std::make_shared<CoinRewardsSO>(amounts);
        node->SetActive(true);
    }
    // Raised without an enemy, as the tests need only the number of kills.
    void KillRival() { EnemyGhost::onEnemyKilled(*payout).Raise(nullptr); }

    // Declared before wallet because members are built in this order and wallet's constructor
    // already uses the world; destruction runs the other way round.
    EntityWorld world;
    Wallet wallet;
    WinCoins* payout = nullptr;
};

TEST(WinCoinsTest, TheWalletIsPaidAsTheWinIsAnnouncedAndKillsCountOnlyDuringPlay) {
    for (bool boss : {false, true}) {
        SCOPED_TRACE(boss ? "boss level" : "ordinary level");
        PaidWorld w(CoinRewardsSO{.winCoins = 20, .bossWinCoins = 50, .coinsPerRivalKilled = 4});
        w.KillRival();  // before the level: not part of it
        w.world.game->SetIsBossMap(boss);
        w.world.Play();
        w.KillRival();
        w.KillRival();
        w.world.game->SetState(Game::States::Win);
        // The kill raised before play is left out, so two count: 20 + 8 = 28 for an ordinary level
        // and 50 + 8 = 58 for a boss, on top of the 100 already in the wallet.
        const int expected = (boss ? 50 : 20) + 2 * 4;
        EXPECT_EQ(w.payout->LastPayout().total, expected);
        EXPECT_EQ(w.payout->LastPayout().rivalsKilled, 2);
        EXPECT_EQ(w.wallet.coins->Total(), 100 + expected);
        EXPECT_EQ(w.wallet.Stored(), 100 + expected) << "written with the win";
        EXPECT_EQ(w.wallet.coins->Previous(), 100) << "the win screen's counter pops from there";
        w.world.game->SetState(Game::States::Home);
        // A second level in the same world shows that losing neither pays anything nor repeats the
        // earlier payout.
        w.world.Play();
        w.world.game->SetState(Game::States::Lose);
        EXPECT_EQ(w.wallet.coins->Total(), 100 + expected) << "a lost level pays nothing";
    }
}

TEST(WinCoinsTest, AmountsOutOfRangeAreReportedWithFileAndFieldAndFallBack) {
    // Must exist before the world, since the errors are logged while PaidWorld is being
    // constructed.
    LogCapture log("game");
    PaidWorld w(CoinRewardsSO{.winCoins = -3, .bossWinCoins = 60, .coinsPerRivalKilled = 2000000});
    EXPECT_TRUE(log.AnyErrorContains("Progression/CoinRewards.json: winCoins: -3")) << log.Text();
    EXPECT_TRUE(log.AnyErrorContains("Progression/CoinRewards.json: coinsPerRivalKilled: 2000000")) << log.Text();
    // Compared with a default-constructed CoinRewardsSO, so the test holds whatever the defaults
    // are. Fallback works field by field: the boss amount of 60 survives between two rejected
    // neighbours.
    EXPECT_EQ(w.payout->Amounts().winCoins, CoinRewardsSO{}.winCoins);
    EXPECT_EQ(w.payout->Amounts().bossWinCoins, 60) << "a sound value is kept";
    EXPECT_EQ(w.payout->Amounts().coinsPerRivalKilled, CoinRewardsSO{}.coinsPerRivalKilled);
}

// The game's own scene: its payout reads the authored file without a complaint, a win pays into the wallet
// and the balance is there at the next start.
TEST(WinCoinsTest, TheGamesSceneCreditsAWinThatSurvivesARestart) {
    // Declared first so that the directory outlives both sessions. The inner block ends the first
    // session before the second opens the same data, and paid sits outside it to carry the amount
    // across.
    TempDir dir;
    int paid = 0;
    {
        LogCapture log("game");
        GameSession session{GameSessionOptions{.dataDir = dir.Path()}};
        ASSERT_TRUE(session.Start());
        session.RunFrames(2);
        CoinModule* coins = CoinModule::Instance(session.Context()).Get();
        ASSERT_NE(coins, nullptr);
        std::vector<WinCoins*> payouts;
        ash::Scene& scene = session.App().GetScene();
        for (size_t i = 0; i < scene.RootCount(); ++i) scene.Root(i)->FindAllInSubtree(payouts, true);
        ASSERT_EQ(payouts.size(), 1u);
        EXPECT_FALSE(log.AnyErrorContains("CoinRewards")) << log.Text();
        Game& game = *session.Context().services.game;
        game.SetState(Game::States::Playing);
        session.RunFrames(2);
        game.SetState(Game::States::Win);
        paid = payouts[0]->LastPayout().total;
        // Compared with the amounts the payout itself loaded, so editing the authored numbers does
        // not break the test as long as a win pays more than zero.
        EXPECT_EQ(paid, payouts[0]->Amounts().winCoins) << "the first level is no boss level and nobody died";
        EXPECT_GT(paid, 0);
        // The directory is new and the wallet starts empty, so the whole balance is this one
        // payout.
        EXPECT_EQ(coins->Total(), paid);
        session.Quit();
    }
    GameSession again{GameSessionOptions{.dataDir = dir.Path()}};
    ASSERT_TRUE(again.Start());
    again.RunFrames(1);
    EXPECT_EQ(CoinModule::Instance(again.Context())->Total(), paid);
}

}  // namespace
}  // namespace Kestrune::test
