#pragma once

#include <QString>

// Texts of the main window's widgets that also tell their state (a button's tip says which way
// it switches, the side list's clear button which list is shown): every part that sets or reads
// them takes them from here, so they agree in every language.
namespace WindowTexts {
QString Pin();            // "置顶": the pin button while the window is not kept on top
QString Unpin();          // "取消置顶": while it is
QString HidePanel();      // "关闭侧栏": the side panel button while the panel shows
QString ShowPanel();      // "显示侧栏": while it is hidden
QString Close();          // "关闭": the close button, and the side lists' fold button while unfolded
QString Open();           // "打开": the fold button while the side lists are folded
QString ClearTasks();     // "∴ 清空任务": the clear button under the network list
QString ClearList();      // "∴ 清空列表": under the local list
QString Login();          // "登陆": the user box while nobody is logged in
QString Play();           // "播放": the play button while nothing plays
QString Pause();          // "暂停": while a media plays
QString Mute();           // "静音": the sound button while the sound is on
QString Unmute();         // "取消静音": while it is off
QString ShutdownArmed();  // "已开启自动关机": the switch-off button while switch-off is armed
QString ShutdownOff();    // "计划关机": while it is not
} // namespace WindowTexts
