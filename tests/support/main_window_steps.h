#pragma once

#include "shell/users.h"

#include <QString>

namespace lumo {
class KESOForm;
}

namespace lumo::test {

// The signed-in user of window tests: ANNA of the given level.
CurrentUser testUser(int level, const QString &nameCode = {});

// Types the date into the date panel of a shown main window and confirms it with the time shown.
void confirmWorkingDate(KESOForm &form, const QString &date);

} // namespace lumo::test
