#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/engine_loop.h"
#include "engine/device/application_lifecycle.h"
#include "engine/scene/scene_manager.h"
#include "game/model/game_engine.h"
#include "game/scenes/autoplay/autoplayer.h"
#include "game/scenes/game_scenes.h"
#include "game/support/ad_callback_pump.h"
#include "game/support/constants.h"
#include "game/support/progress.h"
#include "game/support/virtual_currency.h"
#include "game/whole_game/game_session.h"
#include "library/storage/pref_storage.h"
#include "support/log_capture.h"

namespace {

// Under ThreadSanitizer (ten times slower, and the autoplay is main-thread work) the first pack
// of each language is played and the others are stored finished beforehand.
#if defined(__SANITIZE_THREAD__)
constexpr bool PlayFirstPackOnly = true;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
constexpr bool PlayFirstPackOnly = true;
#else
constexpr bool PlayFirstPackOnly = false;
#endif
#else
constexpr bool PlayFirstPackOnly = false;
#endif

using WholeGame::GameSession;
using zib::appendix::Constants;
using zib::appendix::Privacy;
using zib::appendix::Progress;
using zib::controllers::scenes::Autoplayer;

// The game's scenes on a fixed-step loop, opened on the home screen, with an autoplayer.
struct PlayedFromHome {
    Engine::EngineLoop loop;
    Engine::SceneManager& scenes = loop.Service<Engine::SceneManager>();
    const Engine::Connection adCallbacks = zib::appendix::AdCallbackPump::AttachTo(loop);
    Autoplayer& player = Open(scenes);

    static Autoplayer& Open(Engine::SceneManager& scenes) {
        zib::scenes::GameScenes::Register(scenes);
        scenes.Load("Home");
        return Autoplayer::Attach(scenes.SurvivorsRoot());
    }
};

// The whole game played by the autoplayer through its screens, headless on a fixed-step
// clock, from the home screen until every pack of the language is finished.
class AutoplayTest : public ::testing::TestWithParam<std::string> {};

TEST_P(AutoplayTest, EveryPackFinishesThroughTheScreensWithCoinsAndCountersByTheRules) {
    GameSession session({GetParam(), Privacy::Consent::Agree, Privacy::Consent::Agree, nullptr});
    session.Start();
    const auto& packs = session.Engine().Packs();
    const std::size_t played = PlayFirstPackOnly ? 1 : packs.size();
    for (std::size_t i = played; i < packs.size(); ++i) {
        Progress::SetLevel(packs[i], packs[i].TotalLevels());
        Progress::SetBonusLevel(packs[i], static_cast<int>(packs[i].bonus_levels.size()));
    }
    const int coinsAtStart = zib::appendix::VirtualCurrency::GetCoins();
    GameSession::ClearSent();

    TestSupport::LogCapture log;
    PlayedFromHome game;
    Engine::EngineLoop& loop = game.loop;
    Engine::SceneManager& scenes = game.scenes;
    Autoplayer& player = game.player;
    const auto started = std::chrono::steady_clock::now();
    constexpr std::uint64_t FrameLimit = 2'000'000;
    while (!player.IsFinished() && loop.FrameCount() < FrameLimit) {
        loop.Step();
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    RecordProperty("wall_seconds", std::to_string(seconds));
    std::printf("autoplay %s: %llu frames, %llu taps, %.1f s\n", GetParam().c_str(),
                static_cast<unsigned long long>(loop.FrameCount()),
                static_cast<unsigned long long>(player.Taps()), seconds);
    ASSERT_TRUE(player.IsFinished()) << "stopped after " << loop.FrameCount() << " frames";
    EXPECT_EQ(scenes.ActiveSceneName(), "Home");

    int levels = 0;
    int bonusLevels = 0;
    for (std::size_t i = 0; i < packs.size(); ++i) {
        const zib::models::Pack& pack = packs[i];
        SCOPED_TRACE(pack.id);
        EXPECT_EQ(Progress::GetLevel(pack), pack.TotalLevels());
        EXPECT_EQ(Progress::GetBonusLevel(pack), static_cast<int>(pack.bonus_levels.size()));
        if (i < played) {
            levels += pack.TotalLevels();
            bonusLevels += static_cast<int>(pack.bonus_levels.size());
        }
    }
    EXPECT_TRUE(session.Engine().GameIsFinished());
    // One more game for every level moved on from; the retry of the lost bonus level is not one.
    EXPECT_EQ(Corvix::Storage::PrefStorage::GetInt(Constants::GAMES_COUNT), levels + bonusLevels);
    EXPECT_EQ(player.LostBonusLevels(), 1);
    EXPECT_GT(player.WrongTries(), 0);
    // The jokers the model took, as its analytics report them: each one paid for once (the
    // player shows the emoji joker once per level), the friend free.
    auto used = [](const std::string& event) {
        int count = 0;
        for (const nlohmann::json& call : GameSession::Sent("firebase")) {
            count += call.value("event", "") == event ? 1 : 0;
        }
        return count;
    };
    const int letterJokers = used("letter_joker_used");
    const int emojiJokers = used("emoji_joker_used");
    EXPECT_GT(letterJokers, 0);
    EXPECT_GT(emojiJokers, 0);
    EXPECT_GT(used("friend_joker_used"), 0);
    EXPECT_EQ(zib::appendix::VirtualCurrency::GetCoins(),
              coinsAtStart + levels * Constants::REWARD_WORD_LEVEL +
                  bonusLevels * Constants::REWARD_DIGIT_LEVEL -
                  letterJokers * Constants::PRICE_JOKER_LETTER -
                  emojiJokers * Constants::PRICE_JOKER_EMOJI);
    EXPECT_TRUE(log.Warnings().empty()) << log.Warnings().front();
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

// With a pack limit the player stops on the home screen once that many more packs are
// finished, the packs after them untouched: what a memory or time figure "for one pack" plays.
TEST(AutoplayPackLimitTest, StopsOnTheHomeScreenOnceTheNextPackIsFinished) {
    GameSession session({"English", Privacy::Consent::Agree, Privacy::Consent::Agree, nullptr});
    session.Start();
    const auto& packs = session.Engine().Packs();
    ASSERT_GE(packs.size(), 3u);
    // The first pack is finished already; the limit counts from where play begins.
    Progress::SetLevel(packs[0], packs[0].TotalLevels());
    Progress::SetBonusLevel(packs[0], static_cast<int>(packs[0].bonus_levels.size()));

    PlayedFromHome game;
    Engine::EngineLoop& loop = game.loop;
    Engine::SceneManager& scenes = game.scenes;
    Autoplayer& player = game.player;
    player.packLimit = 1;
    int finishedCalls = 0;
    player.onFinished = [&finishedCalls] { ++finishedCalls; };
    while (!player.IsFinished() && loop.FrameCount() < 500'000) {
        loop.Step();
    }
    ASSERT_TRUE(player.IsFinished()) << "stopped after " << loop.FrameCount() << " frames";
    const std::uint64_t taps = player.Taps();
    for (int frame = 0; frame < 200; ++frame) {
        loop.Step();
    }
    EXPECT_EQ(finishedCalls, 1);
    EXPECT_EQ(player.Taps(), taps);  // nothing more is played once it has stopped
    EXPECT_EQ(scenes.ActiveSceneName(), "Home");
    EXPECT_TRUE(session.Engine().PackIsFinished(packs[1]));
    for (std::size_t i = 2; i < packs.size(); ++i) {
        SCOPED_TRACE(packs[i].id);
        EXPECT_EQ(Progress::GetLevel(packs[i]), 0);
        EXPECT_EQ(Progress::GetBonusLevel(packs[i]), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, AutoplayTest, ::testing::Values("English", "French"),
                         [](const auto& info) { return info.param; });

}  // namespace
