#pragma once
#include <QSize>
#include <QString>
#include <functional>

class BorderlessFrame;
class QPainter;
class StayOnTop;
struct MainState;
struct MainWidgets;

// Places every widget of the main window for its size and display mode (normal,
// maximized, compact), paints the frame from the skin, and enters and leaves compact mode.
class ShellLayout
{
public:
    ShellLayout(MainWidgets &w, MainState &state, BorderlessFrame &frame, const QString &settingsPath);

    // Lays out the player area inside `qvod` (run as one step of every layout).
    void setPlayerAreaLayout(std::function<void()> layout) { m_layoutPlayerArea = std::move(layout); }

    // Lays out the whole window after a size change.
    void LayoutAll();
    // Repaints the frame and rounds the window's corners.
    void PaintFrame();
    void LayoutTitleBar();
    void LayoutContent();
    void LayoutSidePanel();
    void LayoutCompact();
    // Enters compact mode: a small always-on-top player window.
    void jian_Click();
    // Leaves compact mode: the normal window at its saved size, centred.
    void jbi_Click();
    // Fits the compact title strip to the title in ni_name (wraps a title that does not fit).
    void fitCompactTitle();
    // Puts the window above all others (1) or back among them (any other mode).
    void zhi_d(int mode);
    // Stores the window's size after the user resized it by an edge.
    void SaveSize();
    // Draws the frame of the current mode.
    void paintFrame(QPainter &painter) const;
    // Runs the player-area layout.
    void layoutPlayerArea();

    static constexpr int MinWidthTwips = 13000, MinHeightTwips = 7000;
    static constexpr int CompactMinWidthTwips = 4100, CompactMinHeightTwips = 3000;
    static constexpr int CompactWidthTwips = 5800, CompactHeightTwips = 4800;

    // Sets the smallest size the user can give the window (twips), within the work area.
    void setFloor(int widthTwips, int heightTwips);
    // Gives the window a size, cut down to the screen's work area.
    void resizeWithin(const QSize &size);

private:
    // The screen's work area (screen minus panels), in the window's pixels at any scale.
    QSize workArea() const;
    // A floor size in twips as pixels, never larger than the work area.
    QSize floorSize(int widthTwips, int heightTwips) const;
    bool clampToMinimum(int minWidthTwips, int minHeightTwips);

    MainWidgets &w;
    MainState &m_state;
    BorderlessFrame &m_frame;
    StayOnTop *m_stayOnTop = nullptr;  // made with the first change, owned by the window
    QString m_settingsPath;
    std::function<void()> m_layoutPlayerArea;
};
