/*
 * Wraps GetDoubleNo for an entry area: an empty string when no proposal comes back, otherwise the
 * proposed number, after any warning it carries has been shown.
 */
#include "stock/ui/double_number_prompt.h"

#include "store/ui/dialogs.h"

namespace lumo {

QString proposeDoubleNo(const QString &workingDatabase, DoubleKind kind, const QString &number) {
    auto proposal = GetDoubleNo(workingDatabase, kind, number);
    if (!proposal)
        return {};
    if (!proposal->warning.isEmpty())
        dialogs().warning(proposal->warning);
    return proposal->number;
}

} // namespace lumo
