#pragma once

namespace lumo {

class KESOForm;
class Session;

// "&Schedule Setup": reads the four schedule settings, asks the starting date and replaces both
// schedule tables of the working database.
void runScheduleSetup(Session &session);

// Gives the main window's menu item its command.
void registerScheduleSetup(KESOForm &form, Session &session);

} // namespace lumo
