#include "services/localize/text_static_localizer.h"

#include "engine/core/node.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"
#include "library/localize/localizer.h"
#include "platform/log.h"

namespace Corvix::Localize {

void TextStaticLocalizer::Start() {
    if (stringKey.empty()) {
        Platform::Log::Warning(
            "[TextStaticLocalizer] No localization key for text in GameObject: '" +
            GetNode().Name() + "'.");
    }
    RefreshText();
}

void TextStaticLocalizer::OnEnable() {
    _localeChanged = Localizer::Instance().OnLocaleDidChange.Connect([this](const std::string&) {
        if (autosync) {
            RefreshText();
        }
    });
}

void TextStaticLocalizer::OnDisable() {
    _localeChanged.Disconnect();
}

void TextStaticLocalizer::RefreshText() {
    // Our engine has one kind of plain label and one of rich text; both are screen texts.
    if (auto* text = GetNode().GetComponent<Engine::Text>()) {
        text->SetText(Localizer::Localize(stringKey));
    } else if (auto* rich = GetNode().GetComponent<Engine::RichText>()) {
        rich->SetText(Localizer::Localize(stringKey));
    } else {
        Platform::Log::Warning("[TextStaticLocalizer] No supported text component to localize.");
    }
}

}  // namespace Corvix::Localize
