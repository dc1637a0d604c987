/*
 * Gives each state-telling text of the main window through QCoreApplication::translate under the
 * one context "WindowTexts", so the Chinese source text is the lookup key and a loaded translation
 * replaces it for every widget that sets it and every check that compares against it.
 */
#include "shell/WindowTexts.h"

#include <QCoreApplication>

namespace WindowTexts {

QString Pin() { return QCoreApplication::translate("WindowTexts", "置顶"); }
QString Unpin() { return QCoreApplication::translate("WindowTexts", "取消置顶"); }
QString HidePanel() { return QCoreApplication::translate("WindowTexts", "关闭侧栏"); }
QString ShowPanel() { return QCoreApplication::translate("WindowTexts", "显示侧栏"); }
QString Close() { return QCoreApplication::translate("WindowTexts", "关闭"); }
QString Open() { return QCoreApplication::translate("WindowTexts", "打开"); }
// The "∴ " mark belongs to the text and so to its key: a translation entry must carry it as well,
// and a widget text compared against this one only matches with it.
QString ClearTasks() { return QCoreApplication::translate("WindowTexts", "∴ 清空任务"); }
QString ClearList() { return QCoreApplication::translate("WindowTexts", "∴ 清空列表"); }
QString Login() { return QCoreApplication::translate("WindowTexts", "登陆"); }
QString Play() { return QCoreApplication::translate("WindowTexts", "播放"); }
QString Pause() { return QCoreApplication::translate("WindowTexts", "暂停"); }
QString Mute() { return QCoreApplication::translate("WindowTexts", "静音"); }
QString Unmute() { return QCoreApplication::translate("WindowTexts", "取消静音"); }
QString ShutdownArmed() { return QCoreApplication::translate("WindowTexts", "已开启自动关机"); }
QString ShutdownOff() { return QCoreApplication::translate("WindowTexts", "计划关机"); }

} // namespace WindowTexts
