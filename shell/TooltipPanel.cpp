/*
 * Builds the custom tooltip as a hidden child panel with a label, then fills, sizes and places it
 * beneath a button on demand.
 */
#include "shell/TooltipPanel.h"

#include <QLabel>
#include <QWidget>

QWidget *TooltipPanel::Make(QWidget *window, QLabel **label)
{
    auto *panel = new QWidget(window);
    panel->setObjectName(QStringLiteral("P1"));
    panel->setAttribute(Qt::WA_StyledBackground);
    panel->setStyleSheet(QStringLiteral("#P1 { background: #ffffe1; border: 1px solid #767676; }"));
    *label = new QLabel(panel);
    (*label)->setObjectName(QStringLiteral("bo_tip"));
    panel->hide();
    return panel;
}

void TooltipPanel::ShowUnder(QWidget *panel, QLabel *label, const QWidget *button)
{
    label->setText(button->toolTip());
    label->adjustSize();
    label->move(2, 2);
    // A 24 x 19 button at (100, 4) with a 40 x 14 label gives a 45 x 19 panel at (95, 26).
    panel->setGeometry(button->x() - 5, button->y() + button->height() + 3, label->width() + 5, label->height() + 5);
    panel->raise();
    panel->show();
}
