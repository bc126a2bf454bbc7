#pragma once

#include "store/settingswindowhost.h"

#include <QMargins>
#include <QObject>
#include <QRect>

#include <functional>
#include <memory>

class QWidget;

namespace Velmora {

class Displays;
class FrameExtentsWatcher;

// The one owner of the settings window: creates it around the settings
// page, answers for it (open means it exists and is visible or minimized)
// and sizes it as the store asks. The window is kept when it is closed, so
// showing it again finds the same window with its state.
//
// The window manager's frame around the window may become known only after
// the window was placed, however late: the window is then placed again with
// its content size kept, inside the area above the bar, and fitted to its
// content once more.
class AppSettingsWindowHost final : public QObject, public SettingsWindowHost
{
    Q_OBJECT
public:
    struct Environment
    {
        const Displays &displays;
        // The page the window shows; made when the window is created.
        std::function<QWidget *()> makePage;
        // Fits the window to its content again (the store's fitting); run
        // once the window manager has framed a window that was fitted before.
        std::function<void()> refit = {};
        // The frame the window manager draws around the window; by default
        // what Qt reports.
        std::function<QMargins(const QWidget &)> frameMargins = {};
    };

    static constexpr int initialContentWidth = 600;
    static constexpr int initialContentHeight = 740;

    explicit AppSettingsWindowHost(Environment environment, QObject *parent = nullptr);
    ~AppSettingsWindowHost() override;

    // The settings window, while it exists.
    QWidget *window() const { return m_window.get(); }
    // Builds the window, without showing it: "Velmora Settings", titled,
    // closable, minimizable and resizable, content at least 540 by 440 and
    // at first 600 by 740 points, placed on the screen under the pointer.
    // Replaces an earlier one.
    void createSettingsWindow();

    std::optional<QRectF> settingsWindowFrame() const override;
    bool isSettingsWindowOpen() const override;
    double frameHeightForContentHeight(double contentHeight) const override;
    std::optional<DisplayInfo> settingsWindowScreen() const override;
    void setSettingsWindowFrame(const QRectF &frame) override;

    // The window manager changed the frame around the window.
    void frameMarginsChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    double primaryHeight() const;
    QMargins frameMargins() const;
    // Places the window's frame at `frame` (Qt's coordinates) around the
    // frame as it is known now, and remembers what was placed.
    void placeFrame(const QRect &frame);
    void placeAgainIfFramedAnew();

    Environment m_env;
    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<FrameExtentsWatcher> m_extents;
    // What was last placed: the frame, the margins it was reckoned with and
    // the content inside them.
    QRect m_placedFrame;
    QMargins m_placedMargins;
    QSize m_placedContent;
    bool m_placeAgainPending = false;
};

} // namespace Velmora
