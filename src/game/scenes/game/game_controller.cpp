#include "game/scenes/game/game_controller.h"

#include <string>
#include <utility>

#include "engine/core/node.h"
#include "engine/device/application.h"
#include "engine/device/haptics.h"
#include "engine/input/input.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/text.h"
#include "game/model/game_engine.h"
#include "game/screens/behaviours/scenery.h"
#include "game/screens/coins/currency_counter.h"
#include "game/screens/digit/digit_game_controller.h"
#include "game/screens/end/finish_pack_panel_controller.h"
#include "game/screens/end/finish_panel_controller.h"
#include "game/screens/settings/error_reporting_panel_controller.h"
#include "game/screens/word/word_game_controller.h"
#include "game/support/ads_helper.h"
#include "game/support/constants.h"
#include "game/support/progress.h"
#include "game/support/virtual_currency.h"
#include "library/analytics/analytics.h"
#include "library/localize/localizer.h"
#include "library/storage/pref_storage.h"
#include "platform/text/text_format.h"

namespace zib::controllers::scenes {

using appendix::Constants;
using appendix::VirtualCurrency;
using Corvix::Localize::Localizer;
using Corvix::Storage::PrefStorage;
using LevelType = models::GameEngine::LevelType;

void GameController::Awake() {
    _gameEngine = &models::GameEngine::Instance();
}

void GameController::OnEnable() {
    auto subscribe = [this](auto& controller) {
        _subscriptions.push_back(
            controller.OnShouldPlayNextLevel.Connect([this] { OnShouldPlayNextLevel(); }));
        _subscriptions.push_back(
            controller.OnShouldDisplayInfos.Connect([this] { OnInfosShouldDisplay(); }));
        _subscriptions.push_back(
            controller.OnShouldReportError.Connect([this] { OnErrorReportingShouldDisplay(); }));
        _subscriptions.push_back(controller.OnShouldRefreshCurrencyCounter.Connect(
            [this](bool animate, float delay) { RefreshCurrencyCounter(animate, delay); }));
        _subscriptions.push_back(
            controller.OnShouldRefreshForGameOver.Connect([this] { RefreshForGameOver(); }));
    };
    if (_views.wordGameController != nullptr) {
        subscribe(*_views.wordGameController);
    }
    if (_views.digitGameController != nullptr) {
        subscribe(*_views.digitGameController);
        _subscriptions.push_back(_views.digitGameController->OnShouldRetryLevel.Connect(
            [this] { OnShouldRetryLevel(); }));
    }
    _subscriptions.push_back(
        VirtualCurrency::OnCoinsAmountChanged.Connect([this] { OnCoinsAmountChanged(); }));
}

void GameController::OnDisable() {
    _subscriptions.clear();
}

void GameController::Start() {
    RefreshCurrencyCounter(false, 0.0f);
    StartGame();
}

void GameController::Update(float) {
    // The device's back key leaves for the home screen in every state.
    if (Loop().Service<Engine::Input>().GetKeyDown(Engine::Key::Escape)) {
        StartHomeScene();
    }
}

bool GameController::WordLevelIsShown() const {
    return _views.wordGameController != nullptr &&
           _views.wordGameController->GetNode().IsActiveSelf();
}

bool GameController::DigitLevelIsShown() const {
    return _views.digitGameController != nullptr &&
           _views.digitGameController->GetNode().IsActiveSelf();
}

void GameController::StartGame() {
    _changingLevel = false;
    if (_gameEngine->CurrentPackIsFinished()) {
        DismissBackButton();
        DisplayFinishPackPanel(_gameEngine->CurrentPack(), [this] {
            if (_gameEngine->GameIsFinished()) {
                DisplayFinishGamePanel([this] { StartHomeScene(); });
            } else {
                StartHomeScene();
            }
        });
        return;
    }
    if (_views.scenery != nullptr) {
        _views.scenery->Refresh(&_gameEngine->CurrentPack());
        if (_views.gameTitle != nullptr) {
            _views.gameTitle->SetColor(_views.scenery->TitleInk());
        }
    }
    _gameEngine->StartLevel();
    RefreshLevelLabel();
    switch (_gameEngine->GetLevelType()) {
        case LevelType::Digit:
            appendix::AdsHelper::RequestRewardedAd(Constants::ADS_REWARDED_AD_PID(), false);
            DismissBackButton();
            _views.digitGameController->Show();
            break;
        case LevelType::Word:
            ShowBackButton();
            _views.wordGameController->Show();
            break;
        case LevelType::None:
            break;
    }
}

void GameController::StartHomeScene() {
    if (_leaving) {
        return;
    }
    _leaving = true;
    Loop().Service<Engine::SceneManager>().LoadAsync(std::string(HomeSceneName));
}

void GameController::OnShouldPlayNextLevel() {
    if (_changingLevel) {
        return;
    }
    if (WordLevelIsShown()) {
        _changingLevel = true;
        _views.wordGameController->Dismiss([this] { ContinueToNextLevel(); });
    } else if (DigitLevelIsShown()) {
        _changingLevel = true;
        _views.digitGameController->Dismiss([this] { ContinueToNextLevel(); });
    }
}

void GameController::OnShouldRetryLevel() {
    if (_changingLevel || !DigitLevelIsShown()) {
        return;
    }
    _changingLevel = true;
    _views.digitGameController->Dismiss([this] { StartGame(); });
}

void GameController::ContinueToNextLevel() {
    PrefStorage::SetInt(Constants::GAMES_COUNT, PrefStorage::GetInt(Constants::GAMES_COUNT) + 1);
    StartGame();
}

void GameController::OnInfosShouldDisplay() {
    const std::optional<std::string> url = _gameEngine->GetLevelSourceURL();
    if (!url || url->empty()) {
        return;
    }
    Corvix::Analytics::Analytics::LogEvent("details_clicked", "level_id",
                                           _gameEngine->GetLevelId().value_or(""));
    Engine::Application::OpenUrl(*url);
}

void GameController::OnErrorReportingShouldDisplay() {
    screens::ErrorReportingPanelController& panel =
        screens::ErrorReportingPanelController::Create(*_views.canvas);
    panel.Show(_gameEngine->CurrentPack().id, _gameEngine->GetLevelId().value_or(""),
               _gameEngine->GetLevelType() == LevelType::Digit, TransitionSeconds, 0.0f, nullptr);
}

void GameController::OnCoinsAmountChanged() {
    RefreshCurrencyCounter(true, 0.0f);
}

void GameController::OnBackButtonDidClick() {
    Engine::Haptics::Selection();
    StartHomeScene();
}

void GameController::RefreshCurrencyCounter(bool animate, float delay) {
    if (_views.currencyCounter != nullptr) {
        _views.currencyCounter->Refresh(VirtualCurrency::GetCoins(), animate, delay);
    }
}

void GameController::RefreshLevelLabel() {
    if (_views.gameTitle == nullptr) {
        return;
    }
    switch (_gameEngine->GetLevelType()) {
        case LevelType::Digit:
            _views.gameTitle->SetText(Localizer::Localize("tutorial.bonus.title"));
            break;
        case LevelType::Word: {
            const int level = appendix::Progress::GetLevel(_gameEngine->CurrentPack());
            const bool finished = _gameEngine->LevelIsFinished();
            _views.gameTitle->SetText(Platform::FormatList(
                Localizer::Localize(finished ? "lbl.level.finished.format" : "lbl.level.format"),
                {std::to_string(finished ? level : level + 1)}));
            break;
        }
        case LevelType::None:
            break;
    }
}

void GameController::ShowBackButton() {
    if (_views.backButton != nullptr) {
        _views.backButton->Show();
    }
}

void GameController::DismissBackButton() {
    if (_views.backButton != nullptr) {
        _views.backButton->Hide();
    }
}

void GameController::DisplayFinishPackPanel(const models::Pack& pack,
                                            std::function<void()> onComplete) {
    screens::FinishPackPanelController::Create(*_views.canvas).Show(pack, std::move(onComplete));
}

void GameController::DisplayFinishGamePanel(std::function<void()> onComplete) {
    screens::FinishPanelController::Create(*_views.canvas)
        .Show(std::move(onComplete), TransitionSeconds, 0.0f, nullptr);
}

}  // namespace zib::controllers::scenes
