#pragma once

#include <QStringList>

class QWidget;

namespace lumo::test {

// What a user cannot read on a shown window, one line per fault naming the control: a button,
// label or field too narrow (or a wrapped label too short) for its text, a tab bar that needs
// scroll arrows, a grid whose columns do not all fit its width, a grid cell or heading cut
// short, a control standing (partly) outside its window. Controls inside a scroll area count
// as shown when the area lets them be scrolled to. Empty when everything reads whole.
QStringList unreadable(const QWidget *window);

} // namespace lumo::test
