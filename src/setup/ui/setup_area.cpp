/*
 * Puts the Setup Library into the main form as a work area. The area keeps the session and a
 * QPointer to the library, which becomes null if the library is deleted. It forwards database
 * changes, opening and closing to the library while it exists.
 */
#include "setup/ui/setup_area.h"

#include "setup/ui/setup_library.h"
#include "shell/session.h"
#include "shell/ui/keso_form.h"
#include "shell/work_areas.h"

namespace lumo {

SetupArea::SetupArea(KESOForm &form, Session &session)
    : m_session(session)
    , m_library(new SetupLibrary) {
    m_library->setExitHandler([&form] { form.closeArea(); });
}

SetupLibrary *SetupArea::library() const {
    return m_library;
}

QWidget *SetupArea::page() {
    return m_library;
}

// The path is ignored; the registers are read fresh from the session, and nothing happens once the
// library is gone.
void SetupArea::setWorkingDatabase(const QString &) {
    // The session follows the working date before the areas do.
    if (m_library)
        m_library->setRegisters(m_session.setupRegisters());
}

void SetupArea::opened() {
    if (m_library)
        m_library->open();
}

void SetupArea::closed() {
    if (m_library)
        m_library->closed();
}

void registerSetupArea(KESOForm &form, Session &session) {
    form.registerArea(workareas::Setup, std::make_unique<SetupArea>(form, session));
}

} // namespace lumo
