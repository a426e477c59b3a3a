/*
 * Wraps Fusion and lets it draw every control first. It then paints a focus frame over push
 * buttons that are both focused and enabled, with antialiasing off so the 3-pixel edges stay
 * sharp.
 */
#include "store/ui/program_style.h"

#include <QApplication>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

namespace lumo {

ProgramStyle::ProgramStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void ProgramStyle::drawControl(ControlElement element, const QStyleOption *option,
                               QPainter *painter, const QWidget *widget) const {
    QProxyStyle::drawControl(element, option, painter, widget);
    if (element != CE_PushButton || !(option->state & State_HasFocus) ||
        !(option->state & State_Enabled))
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    QPen pen(kFocusFrame, kFocusFrameWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    // With width 3, half is 1, so the rectangle is inset by 1 pixel at the left and top and by 2
    // at the right and bottom.
    const int half = kFocusFrameWidth / 2;
    painter->drawRect(option->rect.adjusted(half, half, -half - 1, -half - 1));
    painter->restore();
}

void installProgramStyle() {
    QApplication::setStyle(new ProgramStyle);
}

} // namespace lumo
