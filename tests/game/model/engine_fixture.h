#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/model/game_engine.h"
#include "game/model/model_fixtures.h"
#include "game/model/word_test_helpers.h"
#include "game/support/constants.h"
#include "game/support/progress.h"
#include "library/storage/pref_storage.h"
#include "platform/prefs/preference_store.h"
#include "services/remote_config.h"
#include "support/analytics_recorder.h"
#include "support/seeded_random.h"
#include "support/temp_data_dir.h"

namespace ModelTests {

// The engine over the "engine" fixture catalogue, a fresh preference database and recorded
// analytics. Restart() closes the database file and reopens it, as a new run of the game would.
class EngineTest : public ::testing::Test {
public:
    using GameEngine = zib::models::GameEngine;
    using Letter = zib::models::Letter;
    using Pack = zib::models::Pack;

    void SetUp() override {
        Platform::PreferenceStore::ResetDefault();
        Vantrel::Services::RemoteConfig::SetDefaultsRemoteConfig(
            zib::appendix::Constants::DefaultsRemoteConfig());
        engine.Setup("English");
        analytics.Clear();
    }
    void TearDown() override { Platform::PreferenceStore::ResetDefault(); }

    const Pack& PackWithId(const std::string& id) const {
        for (const Pack& pack : engine.Packs()) {
            if (pack.id == id) {
                return pack;
            }
        }
        throw std::logic_error("no pack " + id);
    }

    void Select(const std::string& id) { engine.SelectPack(PackWithId(id)); }

    void Restart(const std::string& packId) {
        Platform::PreferenceStore::ResetDefault();
        engine.Setup("English");
        Select(packId);
    }

    // Takes back the misplaced letters of the current word, then taps the right letter for
    // each open slot in order (a tapped letter always lands in the first open slot).
    void SolveCurrentWord() {
        const int word = engine.GetIndexCurrentWord();
        const std::u32string slots = SlotCharacters(engine.GetAnswers()[word]);
        for (const Letter& letter : engine.GetLetters(word)) {
            if (!letter.IsOnKeyboard() && slots[letter.IndexInWord()] != letter.Character()) {
                engine.PlayLetter(letter);
            }
        }
        const std::string placed = SlotsOf(engine.GetLetters(word));
        const std::u32string current = Platform::Unicode::Decode(placed);
        for (std::size_t s = 0; s < slots.size(); ++s) {
            if (current[s] != slots[s]) {
                engine.PlayLetter(KeyboardLetter(engine.GetLetters(word), slots[s]));
            }
        }
    }

    void SolveLevel() {
        while (!engine.LevelIsFinished()) {
            SolveCurrentWord();
        }
    }

    std::string SavedProgression(const std::string& packId) const {
        return Platform::PreferenceStore::Default().GetString("progress.progression." + packId, "");
    }

    TestSupport::TempDataDir dataDir;
    FixtureAssets assets{"engine"};
    TestSupport::SeededRandom seed{11};
    TestSupport::AnalyticsRecorder& analytics = TestSupport::AnalyticsRecorder::Instance();
    GameEngine& engine = GameEngine::Instance();
};

}  // namespace ModelTests
