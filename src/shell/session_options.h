#pragma once

namespace lumo {

class Settings;

// The supervisor switches of section "SuperVisor" as the main window applies them. They are read
// again at every activation, so a change in the user administration window counts from then on.
struct SessionOptions {
    bool askSupervisor = false; // "Delete": updates and deletes ask for the supervisor password
    bool drAccess = false;      // "DRAccess": only level 4 and above edit D.R.s
    bool cashLimit = false;     // "CashLimit": cash purchases held to the credit limit
    bool popDateCash = false;   // "PopDateCash": the cashier is offered a date editor

    // Level 5 is never held by "Delete" or "DRAccess".
    static SessionOptions read(const Settings &settings, int level);

    bool operator==(const SessionOptions &) const = default;
};

} // namespace lumo
