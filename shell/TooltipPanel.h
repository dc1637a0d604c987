#pragma once

class QLabel;
class QWidget;

// The skinned windows' own tooltip: a small panel `P1` holding the label `bo_tip`.
namespace TooltipPanel {

// Makes the hidden panel in `window`; `label` receives its label.
QWidget *Make(QWidget *window, QLabel **label);

// Shows the button's tooltip text just under the button.
void ShowUnder(QWidget *panel, QLabel *label, const QWidget *button);

} // namespace TooltipPanel
