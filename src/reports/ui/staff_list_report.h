#pragma once

class QWidget;

namespace lumo {

class Session;

// Report option "List of Staffs, FDs and CBCs": asks which list, then runs it to the Reports
// Output destination. Returns when the preview is closed or the pages are sent.
void runStaffListReport(Session &session, QWidget *parent = nullptr);

} // namespace lumo
