#pragma once

#include "shell/ui/work_area.h"

#include <QPointer>

namespace lumo {

class KESOForm;
class Session;
class SetupLibrary;

// The Setup Library as area 7 of the main window.
class SetupArea : public WorkArea {
public:
    // The library's exit button closes the area in `form`; its registers come from `session`.
    SetupArea(KESOForm &form, Session &session);

    QWidget *page() override;
    void setWorkingDatabase(const QString &path) override;
    void opened() override;
    void closed() override;

    SetupLibrary *library() const;

private:
    Session &m_session;
    QPointer<SetupLibrary> m_library;
};

// Puts the Setup Library into the main window.
void registerSetupArea(KESOForm &form, Session &session);

} // namespace lumo
