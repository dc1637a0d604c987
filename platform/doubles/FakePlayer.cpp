/*
 * Creates the player's widget under the same parent and names it.
 */
#include "platform/doubles/FakePlayer.h"

FakePlayer::FakePlayer(QWidget *parent)
    : PlayerControl(parent), m_widget(new QWidget(parent))
{
    m_widget->setObjectName("QvodC");
}
