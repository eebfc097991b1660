#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"

namespace Corvix::Localize {

// Shows the text of one fixed key on the text of its node and follows locale changes. It
// lives beside the screens rather than in the localizer's library, because it is a view
// component and the library knows nothing of views.
class TextStaticLocalizer : public Engine::Component {
public:
    // The key whose text the node shows; set per text when the screen is built.
    std::string stringKey;
    // Refresh the text when the locale changes.
    bool autosync = true;

    // Sets the node's text (a plain label first, else a rich text) to the key's text.
    void RefreshText();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Connection _localeChanged;
};

}  // namespace Corvix::Localize
