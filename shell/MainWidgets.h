#pragma once
#include "shell/LazyWebViews.h"

#include <QPixmap>
#include <array>

class PictureButton;
class PlayerControl;
class QTimer;
class QFrame;
class QLabel;
class QWidget;
class WebView;

// The named widgets of the main window, by the names the rest of the client uses.
struct MainWidgets {
    QWidget *window = nullptr;
    std::array<PictureButton *, 13> npc{};        // title-bar buttons, tabs, side toggles
    std::array<QPixmap, 12> ppt;                  // the current skin's strips
    std::array<QPixmap, 18> but;                  // transport button pictures (same in every skin)
    QLabel *ni_name = nullptr;                    // product name / compact title
    QLabel *ni_bo1 = nullptr;                     // title of the playing video in compact mode
    QLabel *jian = nullptr;                       // "⊙精简模式"
    QLabel *jbi = nullptr;                        // "x": leaves compact mode
    std::array<PictureButton *, 2> i_pp{};        // music box, games
    QWidget *P1 = nullptr;                        // custom tooltip panel
    QLabel *bo_tip = nullptr;
    QWidget *zz = nullptr;                        // content area
    QWidget *L1 = nullptr;                        // main area
    QWidget *wait = nullptr;                      // loading cover / error panel
    QLabel *jia = nullptr;
    QLabel *webe = nullptr;
    QWidget *qvod = nullptr;                      // player area
    QWidget *Pic1 = nullptr, *Pic2 = nullptr, *Pic3 = nullptr, *Pic4 = nullptr, *Pic5 = nullptr;
    QWidget *l2 = nullptr;                        // side panel
    QWidget *l3 = nullptr;
    QWidget *u_k = nullptr;                       // user box
    std::array<PictureButton *, 3> zhu{};
    std::array<QLabel *, 2> denglu{};             // "登陆", "注册"
    QLabel *Image1 = nullptr;
    QWidget *shan = nullptr;                      // side bottom bar
    QLabel *qk = nullptr;                         // "∴ 清空任务" / "∴ 清空列表"
    QFrame *Line1 = nullptr;
    QWidget *bo_foot = nullptr;                   // transport bar
    std::array<PictureButton *, 7> bo_but{};
    QLabel *bo_name = nullptr;                    // title of the playing item
    QWidget *yin = nullptr;                       // volume track
    QWidget *bo_v = nullptr;                      // volume thumb
    QLabel *bo_y = nullptr;                       // volume fill
    QWidget *bo_ad = nullptr;                     // placeholder shown instead of the video
    PictureButton *adp = nullptr;                 // play picture in the placeholder
    QLabel *next_s = nullptr;                     // "正准备播放下一集，请稍后..."
    QWidget *bo_zt = nullptr;                     // status strip
    QLabel *zhun = nullptr;                       // status text
    QLabel *times = nullptr;                      // "00:00 / 00:00"
    QWidget *gunt = nullptr;                      // seek track
    QWidget *gunt1 = nullptr;                     // seek thumb
    QLabel *huan = nullptr;                       // download progress on the seek track
    QTimer *Timer1 = nullptr;                     // status monitor, every second
    QTimer *Timer2 = nullptr;                     // end of playback, 2 s
    QTimer *Timer4 = nullptr;                     // next-episode retry, 60 s
    LazyWebViews web;                             // web[1]..web[5] are Web1..Web5, made when needed
    PlayerControl *player = nullptr;
};
