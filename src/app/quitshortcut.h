#pragma once

#include <QObject>

#include <functional>

class QWidget;

namespace Velmora {

// Control+Q quits Velmora the way "Quit Velmora" does, wherever one of its
// own windows has the keyboard: the status menu while it is open, the
// settings, onboarding and Task Manager windows, the bar's flyouts and
// menus. The drawn desktop and the simulated System Settings stand for other
// applications: there Control is their Command key, and the key goes to them.
class QuitShortcut : public QObject
{
    Q_OBJECT
public:
    // Installs itself on the application; `quit` is the status menu's quit.
    explicit QuitShortcut(std::function<void()> quit, QObject *parent = nullptr);
    ~QuitShortcut() override;

    // Whether the key quits in `window` (a top-level widget).
    static bool actsIn(const QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void()> m_quit;
};

} // namespace Velmora
