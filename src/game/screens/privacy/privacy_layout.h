#pragma once

#include "engine/core/math.h"

namespace zib::screens {

// Where the views of the consent gate and the privacy panel go, in canvas units, measured
// from the top of their card (centres of the views). A designer changes the panels here.
struct PrivacyLayout {
    // Consent gate.
    static constexpr Engine::Vec2 GateCard{940.0f, 1300.0f};
    static constexpr float GateIconTop = 150.0f;
    static constexpr Engine::Vec2 GateIcon{190.0f, 190.0f};
    static constexpr float GateTitleTop = 320.0f;
    static constexpr Engine::Vec2 GateTitle{820.0f, 100.0f};
    static constexpr float GateTitleSize = 72.0f;
    static constexpr float GateExplanationTop = 520.0f;
    static constexpr Engine::Vec2 GateExplanation{800.0f, 260.0f};
    static constexpr float GateExplanationSize = 42.0f;
    static constexpr float GateAgeRowTop = 750.0f;
    static constexpr Engine::Vec2 GateAgeRow{820.0f, 130.0f};
    static constexpr float GateAcceptTop = 960.0f;
    static constexpr float GatePersonalizeTop = 1135.0f;

    // Privacy panel: a stack from the top of its card, each consent in a tinted section (its
    // name and switch, then its partners), then the save button. The sections are as tall as
    // their partners' lines, and the card as tall as the stack.
    static constexpr float PanelWidth = GateCard.x;
    static constexpr float PanelPaddingTop = 64.0f;
    static constexpr Engine::Vec2 PanelTitle{820.0f, 100.0f};
    static constexpr float PanelTitleSize = 68.0f;
    static constexpr float PanelTitleGap = 36.0f;  // title to the first section
    static constexpr float SectionWidth = 840.0f;
    static constexpr float SectionPadding = 30.0f;  // inside a section, on every side
    static constexpr float SectionCornerRadius = 40.0f;
    static constexpr float ConsentRowHeight = 100.0f;
    static constexpr float ProvidersGapBelowRow = 4.0f;
    static constexpr float ProvidersMinHeight = 48.0f;  // one line, when a list is empty
    static constexpr float SectionGap = 28.0f;          // between the two sections
    static constexpr float PanelButtonGap = 56.0f;      // last section to the save button
    static constexpr float PanelPaddingBottom = 64.0f;

    // Shared by both.
    static constexpr float RowLabelSize = 44.0f;
    static constexpr float ProvidersSize = 34.0f;
    static constexpr Engine::Vec2 Switch{150.0f, 84.0f};
    static constexpr Engine::Vec2 WideButton{700.0f, 130.0f};
    static constexpr float CardCentreX = 470.0f;  // half of both cards' width
};

}  // namespace zib::screens
