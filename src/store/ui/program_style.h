#pragma once

#include <QColor>
#include <QProxyStyle>

namespace lumo {

// The platform's own look, with the focus made plain: the button that Enter or Space would press
// wears a thick frame in the focus colour (the platform's own mark is a hairline that vanishes
// on the program's dark panels).
class ProgramStyle : public QProxyStyle {
public:
    ProgramStyle();
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
};

inline const QColor kFocusFrame(255, 128, 0);
constexpr int kFocusFrameWidth = 3;

// Puts ProgramStyle on the application.
void installProgramStyle();

} // namespace lumo
