#include "game/screens/coins/currency_counter.h"

#include <cmath>
#include <string>

#include "engine/core/node.h"
#include "engine/device/haptics.h"
#include "engine/render/sorting_layers.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/view_tweens.h"
#include "game/screens/style/palette.h"
#include "game/screens/style/widgets.h"

namespace zib::screens {

using namespace Engine;

void CurrencyCounter::Awake() {
    ResetAnimatedLabel();
}

void CurrencyCounter::ResetAnimatedLabel() {
    if (animatedLabel == nullptr) {
        return;
    }
    animatedLabel->SetColor(Color{1.0f, 1.0f, 1.0f, 0.0f});
    animatedLabel->Transform().SetY(DeltaStartY);
    if (animatedBackdrop != nullptr) {
        animatedBackdrop->SetColor(Color{Palette::Ink.r, Palette::Ink.g, Palette::Ink.b, 0.0f});
        animatedBackdrop->Transform().SetY(DeltaStartY);
    }
}

void CurrencyCounter::CancelAnimations() {
    Tweens& tweens = Loop().Service<Tweens>();
    tweens.CancelAll(GetNode());
    if (animatedLabel != nullptr) {
        tweens.CancelAll(animatedLabel->GetNode());
    }
    if (animatedBackdrop != nullptr) {
        tweens.CancelAll(animatedBackdrop->GetNode());
    }
}

namespace {

// Bold digits and the plus sign are about this wide for each unit of font size; the pill
// leaves room for half a digit on each side.
constexpr float BoldDigitWidth = 0.6f;
constexpr float PillHeightPerFontSize = 1.3f;

}  // namespace

void CurrencyCounter::FloatBackdrop(float delay) {
    if (animatedBackdrop == nullptr || animatedLabel == nullptr) {
        return;
    }
    const float fontSize = animatedLabel->FontSize();
    const float characters = static_cast<float>(animatedLabel->Value().size());
    const float height = fontSize * PillHeightPerFontSize;
    Node& pill = animatedBackdrop->GetNode();
    pill.Transform().SetSize({(characters + 1.0f) * BoldDigitWidth * fontSize, height});
    animatedBackdrop->SetCornerRadius(height * 0.5f);
    Tweens& tweens = Loop().Service<Tweens>();
    Image& backdrop = *animatedBackdrop;
    Engine::TweenAlpha(tweens, backdrop, DeltaBackdropOpacity, DeltaFadeInSeconds).SetDelay(delay);
    tweens.MoveY(pill, DeltaEndY, DeltaRiseSeconds).SetDelay(delay).SetOnComplete([&backdrop] {
        Engine::TweenAlpha(backdrop.Loop().Service<Tweens>(), backdrop, 0.0f, DeltaFadeOutSeconds);
    });
}

void CurrencyCounter::Refresh(int count, bool animated, float delay) {
    CancelAnimations();
    if (!animated) {
        if (label != nullptr) {
            label->SetText(std::to_string(count));
        }
        _previousCount = count;
        return;
    }
    const int from = _previousCount;
    const bool incrementing = count > from;
    Tweens& tweens = Loop().Service<Tweens>();
    Text* balance = label;
    tweens
        .Value<float>(&GetNode(), static_cast<float>(from), static_cast<float>(count), CountSeconds,
                      [balance, incrementing](float value) {
                          if (balance == nullptr) {
                              return;
                          }
                          const std::string shown =
                              std::to_string(static_cast<int>(std::trunc(value)));
                          if (shown != balance->Value()) {
                              balance->SetText(shown);
                              if (incrementing) {
                                  Haptics::Selection();
                              }
                          }
                      })
        .SetDelay(delay);

    if (animatedLabel != nullptr) {
        const int delta = count - from;
        animatedLabel->SetText(incrementing ? "+" + std::to_string(delta) : std::to_string(delta));
        ResetAnimatedLabel();
        Text& floating = *animatedLabel;
        Engine::TweenAlpha(tweens, floating, 1.0f, DeltaFadeInSeconds).SetDelay(delay);
        tweens.MoveY(floating.GetNode(), DeltaEndY, DeltaRiseSeconds)
            .SetDelay(delay)
            .SetOnComplete([&floating] {
                Engine::TweenAlpha(floating.Loop().Service<Tweens>(), floating, 0.0f,
                                   DeltaFadeOutSeconds);
            });
        FloatBackdrop(delay);
    }
    _previousCount = count;
}

Vec3 CurrencyCounter::GetCurrencyReceiverPosition() const {
    if (icon == nullptr) {
        return Transform().WorldPosition();
    }
    const Vec2 centre = icon->Transform().TransformPoint(icon->Transform().LocalRect().Center());
    return Vec3{centre.x, centre.y, 0.0f};
}

CurrencyCounter& CurrencyCounter::Create(Node& parent, std::string name, Vec2 size) {
    Node& node = parent.AddChild(std::move(name));
    node.Transform().SetSize(size);
    Widgets::Card(node, Palette::Card, size.y * 0.5f, 6.0f);

    const float iconSide = size.y * 0.7f;
    Node& coin = node.AddChild("Coin");
    coin.Transform().SetAnchor({0.0f, 0.5f});
    coin.Transform().SetSize({iconSide, iconSide});
    coin.Transform().SetAnchoredPosition({size.y * 0.55f, 0.0f});
    Image& coinImage = coin.AddComponent<Image>();
    coinImage.SetPicture("UI/Coins/coin");
    coinImage.SetPreserveAspect(true);
    coinImage.SetPointerTarget(false);

    Text& amount = Widgets::Label(node, "Amount", "0", size.y * 0.46f, Palette::Ink, true);
    amount.Transform().SetSizeDelta({-(iconSide + size.y * 0.4f), 0.0f});
    amount.Transform().SetAnchoredPosition({(iconSide + size.y * 0.2f) * 0.5f, 0.0f});

    // The floating change starts just under the pill and rises over its lower edge, on a dark
    // pill of its own made before it so that it is drawn under the glyphs. Both are drawn with
    // the coin bursts, above the screen's cards that the change floats over (the fact card
    // right under the counter) and below any panel.
    Node& backdrop = node.AddChild("Delta backdrop");
    backdrop.AddComponent<SortingLayer>(std::string(SortingLayers::Effects));
    backdrop.Transform().SetAnchor({0.5f, 0.0f});
    Image& backdropImage = backdrop.AddComponent<Image>();
    backdropImage.SetPointerTarget(false);

    Text& delta = node.Add<Text>("Delta");
    delta.GetNode().AddComponent<SortingLayer>(std::string(SortingLayers::Effects));
    delta.Transform().SetAnchor({0.5f, 0.0f});
    delta.Transform().SetSize({size.x, size.y * 0.6f});
    delta.SetFont(Palette::BoldFont);
    delta.SetFontSize(size.y * 0.42f);
    delta.SetWrapping(false);
    delta.SetPointerTarget(false);

    CurrencyCounter& counter = node.AddComponent<CurrencyCounter>();
    counter.icon = &coin;
    counter.label = &amount;
    counter.animatedLabel = &delta;
    counter.animatedBackdrop = &backdropImage;
    counter.ResetAnimatedLabel();
    return counter;
}

}  // namespace zib::screens
