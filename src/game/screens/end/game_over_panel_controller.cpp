#include "game/screens/end/game_over_panel_controller.h"

#include <stdexcept>

#include "engine/core/node.h"
#include "engine/device/haptics.h"
#include "engine/input/input.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/shadow.h"
#include "engine/ui/text.h"
#include "game/model/game_engine.h"
#include "game/screens/panels/slidable.h"
#include "library/localize/localizer.h"
#include "platform/text/text_format.h"

namespace zib::screens {

namespace {

constexpr const char* Bold = "NotoSans-Bold.ttf";
constexpr Engine::Color Card{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Engine::Color Ink{0.239f, 0.188f, 0.157f, 1.0f};
constexpr Engine::Color SoftButton{0.949f, 0.918f, 0.878f, 1.0f};

Engine::Text& Label(Engine::Node& parent, const char* name, float size, Engine::Color color) {
    Engine::Text& text = parent.Add<Engine::Text>(name);
    text.Transform().Stretch();
    text.SetFont(Bold);
    text.SetFontSize(size);
    text.SetColor(color);
    text.SetAutoSize(true, size * 0.6f, size);
    text.SetPointerTarget(false);
    return text;
}

Engine::Button& SmallButton(Engine::Node& panel, const char* name, const char* key, float x) {
    Engine::Node& node = panel.AddChild(name);
    node.Transform().SetAnchor({0.5f, 0.0f});
    node.Transform().SetPivot({0.5f, 0.0f});
    node.Transform().SetSize({440.0f, 120.0f});
    node.Transform().SetAnchoredPosition({x, 70.0f});
    Engine::Image& image = node.AddComponent<Engine::Image>();
    image.SetColor(SoftButton);
    image.SetCornerRadius(60.0f);
    Engine::Text& text = Label(node, "Label", 44.0f, Ink);
    text.Transform().SetSizeDelta({-50.0f, 0.0f});
    // One line, smaller when it must be: a label broken in two touches the pill's edges.
    text.SetWrapping(false);
    text.SetText(Corvix::Localize::Localizer::Localize(key));
    return node.AddComponent<Engine::Button>();
}

}  // namespace

GameOverPanelController::Parts GameOverPanelController::BuildLayout(Engine::Node& view) {
    Parts parts;
    Engine::Node& panel = view.AddChild("Panel");
    panel.Transform().SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    panel.Transform().SetPivot({0.5f, 0.0f});
    panel.Transform().SetSizeDelta({0.0f, 640.0f});
    panel.AddComponent<Engine::Shadow>(Engine::Vec2{0.0f, 8.0f}, 40.0f, 60.0f,
                                       Engine::Color{0.24f, 0.16f, 0.1f, 0.18f});
    Engine::Image& card = panel.AddComponent<Engine::Image>();
    card.SetColor(Card);
    card.SetCornerRadius(60.0f);
    panel.AddComponent<Slidable>();
    parts.panel = &panel;

    Engine::Node& title = panel.AddChild("Title");
    title.Transform().SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    title.Transform().SetPivot({0.5f, 1.0f});
    title.Transform().SetSizeDelta({-120.0f, 120.0f});
    title.Transform().SetAnchoredPosition({0.0f, -50.0f});
    parts.title = &Label(title, "Text", 76.0f, Ink);
    parts.title->SetText(Corvix::Localize::Localizer::Localize("lbl.level.complete"));

    Engine::Node& next = panel.AddChild("Next button");
    next.Transform().SetAnchor({0.5f, 0.0f});
    next.Transform().SetPivot({0.5f, 0.0f});
    next.Transform().SetSize({900.0f, 170.0f});
    next.Transform().SetAnchoredPosition({0.0f, 240.0f});
    next.AddComponent<Engine::Shadow>(Engine::Vec2{0.0f, -8.0f}, 24.0f, 85.0f,
                                      Engine::Color{0.24f, 0.16f, 0.1f, 0.18f});
    parts.nextButtonContainer = &next.AddComponent<Engine::Image>();
    parts.nextButtonContainer->SetColor(WordLevelColor);
    parts.nextButtonContainer->SetCornerRadius(85.0f);
    parts.nextButtonText = &Label(next, "Label", 68.0f, Engine::Color::White());
    parts.nextButtonText->Transform().SetSizeDelta({-80.0f, 0.0f});
    parts.nextButton = &next.AddComponent<Engine::Button>();

    parts.infosButton = &SmallButton(panel, "Source button", "btn.source", -230.0f);
    parts.reportButton = &SmallButton(panel, "Report button", "btn.report", 230.0f);
    return parts;
}

GameOverPanelController& GameOverPanelController::Create(Engine::Node& parent) {
    Engine::Node& view = parent.AddChild("Game over panel");
    view.Transform().Stretch();
    const Parts parts = BuildLayout(view);
    return view.AddComponent<GameOverPanelController>(parts);
}

GameOverPanelController::GameOverPanelController(Parts parts) : _parts(parts) {}

void GameOverPanelController::Awake() {
    _slidable = _parts.panel->GetComponent<Slidable>();
    if (_slidable == nullptr) {
        throw std::logic_error(
            "GameOverPanelController needs a Slidable on its sliding panel; BuildLayout adds one.");
    }
    _next = _parts.nextButton->OnClick.Connect([this] { OnNextButtonDidClick(); });
    _infos = _parts.infosButton->OnClick.Connect([this] { OnInfosButtonDidClick(); });
    _report = _parts.reportButton->OnClick.Connect([this] { OnReportButtonDidClick(); });
    _parts.panel->Transform().SetY(-PanelHeight());
    GetNode().Hide();
}

void GameOverPanelController::OnEnable() {
    _keys = Engine::Input::Current().KeyPressed.Connect([this](Engine::Key key) {
        if (key == Engine::Key::Enter && _up) {
            OnMainKeyPressed();
        }
    });
}

void GameOverPanelController::OnDisable() {
    _keys.Disconnect();
}

float GameOverPanelController::PanelHeight() const {
    return _parts.panel->Transform().Size().y;
}

void GameOverPanelController::Show(int level, bool nextIsBonus, std::function<void()> onComplete,
                                   float duration) {
    using Corvix::Localize::Localizer;
    if (nextIsBonus) {
        _parts.nextButtonContainer->SetColor(BonusLevelColor);
        _parts.nextButtonText->SetText(Localizer::Localize("lbl.bonus"));
    } else {
        _parts.nextButtonContainer->SetColor(WordLevelColor);
        if (models::GameEngine::Instance().CurrentPackIsFinished()) {
            _parts.nextButtonText->SetText(Localizer::Localize("btn.continue"));
        } else {
            _parts.nextButtonText->SetText(Platform::FormatList(
                Localizer::Localize("lbl.level.format"), {std::to_string(level)}));
        }
    }
    GetNode().Show();
    GetNode().BringToFront();
    _up = true;
    _slidable->Slide(0.0f, duration, 0.0f, std::move(onComplete));
}

void GameOverPanelController::Dismiss(std::function<void()> onComplete, float duration) {
    _up = false;
    _slidable->Slide(-PanelHeight(), duration, 0.0f, [this, onComplete = std::move(onComplete)] {
        if (onComplete) {
            onComplete();
        }
        GetNode().Hide();
    });
}

void GameOverPanelController::OnInfosButtonDidClick() {
    Engine::Haptics::Selection();
    OnGameOverShouldDisplayInfos();
}

void GameOverPanelController::OnReportButtonDidClick() {
    Engine::Haptics::Selection();
    OnGameOverShouldReportError();
}

void GameOverPanelController::OnNextButtonDidClick() {
    Engine::Haptics::Selection();
    OnGameOverShouldPlayNextLevel();
}

}  // namespace zib::screens
