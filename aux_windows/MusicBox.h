#pragma once
#include "shell/SurfaceMove.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <array>

class PictureButton;
class QLabel;
class WebView;
class WebViewFactory;

// The music box: a small skinned window that shows the portal's music page in its own
// web view. Minimising or closing it brings the main window back.
class MusicBox : public QWidget
{
    Q_OBJECT
public:
    // `skinPieces` are the main window's current skin strips, read whenever the box paints;
    // `mainWindow` is shown again when the box is minimised or closed; the box opens over its centre.
    MusicBox(WebViewFactory &webViews, const std::array<QPixmap, 12> &skinPieces, QWidget *mainWindow,
             const QIcon &icon, QWidget *parent = nullptr);

    // The page shown, relative to the portal's base address.
    static inline const QString PagePath = QStringLiteral("js/music.html");

    // Repaints the frame and the title-bar buttons from the current skin (after a skin change).
    void repaintSkin();
    // The pointer moved over title-bar button i (0 minimise, 1 close) or left it.
    void npc_Hover(int i, bool inside);
    // Button 0 minimises the box, button 1 closes it; both show the main window.
    void npc_Click(int i);

    WebView *web() const { return m_web; }
    PictureButton *button(int i) const { return npc.at(i); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // Redraws the frame, rounds the corners and places the title-bar buttons.
    void paintFrame();
    // Places the title, the content panel and the web view for the window's size.
    void layoutContent();
    // Shows button i's normal or hover cell of the current skin.
    void setButtonImage(int i, bool hover);
    void showMainWindow();

    const std::array<QPixmap, 12> &m_pieces;
    QPointer<QWidget> m_mainWindow;
    QLabel *ni_name = nullptr;
    QWidget *zz = nullptr;
    WebView *m_web = nullptr;
    std::array<PictureButton *, 2> npc{};
    QWidget *P1 = nullptr;
    QLabel *bo_tip = nullptr;
    // The box moves by its surface.
    SurfaceMove m_surfaceMove;
};
