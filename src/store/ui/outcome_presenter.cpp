/*
 * Maps each kind of Outcome to one fixed reaction: refusal and in-use show the message window and
 * move the cursor, failure warns and re-reads, and done shows the optional success box and
 * re-reads. Only Done returns true.
 */
#include "store/ui/outcome_presenter.h"

#include "store/ui/dialogs.h"
#include "store/ui/field_routines.h"

namespace lumo {

OutcomePresenter::OutcomePresenter(std::function<void(int field)> focus)
    : m_focus(std::move(focus)) {}

// A negative number, such as inUseField's default of -1, moves no cursor, and neither does a
// missing focus callback.
void OutcomePresenter::focus(int field) const {
    if (field >= 0 && m_focus)
        m_focus(field);
}

bool OutcomePresenter::present(const Outcome &outcome) const {
    return present(outcome, Texts{});
}

bool OutcomePresenter::present(const Outcome &outcome, const Texts &texts) const {
    switch (outcome.kind()) {
    case Outcome::Kind::Refused:
        ShowMessage(outcome.message());
        focus(outcome.field());
        return false;
    case Outcome::Kind::InUse:
        ShowMessage(outcome.message());
        focus(texts.inUseField);
        return false;
    case Outcome::Kind::Failed:
        dialogs().warning(texts.failedLead + outcome.message());
        if (m_reread)
            m_reread();
        return false;
    case Outcome::Kind::Done:
        if (!texts.done.isEmpty())
            dialogs().information(texts.done);
        if (m_reread)
            m_reread();
        return true;
    }
    return false;
}

} // namespace lumo
