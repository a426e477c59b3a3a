#pragma once

#include "store/outcome.h"

#include <QString>

#include <functional>

namespace lumo {

// How a window shows what a core call brought back, the same way in every area:
// - refused: the message window, then the cursor into the field the refusal names;
// - in use: the message window, then the cursor into the field the caller names for it;
// - failed: a warning with the engine's message after the caller's lead-in, then the screen is
//   read again so that it shows what is stored;
// - done: the success box (when there is a text for it), then the screen is read again.
class OutcomePresenter {
public:
    // `focus` puts the cursor into a field of the area's group by number.
    explicit OutcomePresenter(std::function<void(int field)> focus);

    struct Texts {
        QString done;        // the success box; empty for none
        QString failedLead;  // put before the engine's message in the warning
        int inUseField = -1; // where the cursor goes after an "in use" message
    };

    // The screen's re-read after a change or a failure.
    void setReread(std::function<void()> reread) { m_reread = std::move(reread); }

    // True when the outcome is done.
    bool present(const Outcome &outcome, const Texts &texts) const;
    bool present(const Outcome &outcome) const;

private:
    void focus(int field) const;

    std::function<void(int)> m_focus;
    std::function<void()> m_reread;
};

} // namespace lumo
