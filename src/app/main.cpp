#include "app/application.h"
#include "app/endapplication.h"
#include "app/launchchoice.h"
#include "app/nesteddesktop.h"
#include "app/quitsignals.h"
#include "app/singleinstance.h"
#include "app/windowmanagerprobe.h"
#include "bar/applicationpopoverservices.h"
#include "bar/desktopclickcatcherwindows.h"
#include "platform/linux/sessionbuslaunch.h"
#include "platform/sim/simplatform.h"
#include "simview/desktopbackdrops.h"
#include "simview/searchpanel.h"
#include "simview/systemsettingspane.h"
#include "simview/windowspread.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>

#include <memory>
#include <optional>

namespace {

using Velmora::SingleInstance;

const QString nestedOption = QStringLiteral("nested");

struct Options
{
    bool quitAfterStart = false;
    bool nested = false;
};

// Reads the command line before anything needs a display, so --help and
// --version work on a machine without one.
Options parseOptions(const QCoreApplication &application)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("A taskbar for every display."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption quitAfterStart(
        QStringLiteral("quit-after-start"), QStringLiteral("Start, run the event loop once and exit (smoke test)."));
    const QCommandLineOption nested(nestedOption,
        QStringLiteral("Show the simulated desktop in a window of its own, as inside a desktop session "
                       "(what the login item starts)."));
    parser.addOptions({ quitAfterStart, nested });
    parser.process(application);
    return Options { parser.isSet(quitAfterStart), parser.isSet(nested) };
}

enum class Hold {
    // This process is the display's Velmora.
    Run,
    // It takes over from the instance that restarted.
    TakeOver,
    // Another one is, and heard of this start.
    Leave,
    // Another one is, but does not answer.
    LeaveUnanswered,
};

// One Velmora per user and display: a later start hands a reopen to the
// running one. Waits that long for one that is still starting up.
constexpr int reopenTimeoutMs = 15000;

Hold holdDisplay(SingleInstance &instance)
{
    switch (instance.claim()) {
    case SingleInstance::Claim::First:
        return Hold::Run;
    case SingleInstance::Claim::Successor:
        return Hold::TakeOver;
    case SingleInstance::Claim::Unavailable:
        qWarning().noquote() << "Velmora: no lock can be made in" << SingleInstance::runtimeFolder()
                             << "- a second start on this display would not be noticed.";
        return Hold::Run;
    case SingleInstance::Claim::Running:
        break;
    }
    switch (instance.reopenRunning(reopenTimeoutMs)) {
    case SingleInstance::Reopen::Delivered:
        return Hold::Leave;
    case SingleInstance::Reopen::HolderGone:
        return Hold::Run;
    case SingleInstance::Reopen::NoAnswer:
        break;
    }
    return Hold::LeaveUnanswered;
}

// On a person's desktop: the simulated desktop in a nested server, with
// Velmora inside it; this process waits for it and passes reopens on.
int runNested(QCoreApplication &application, SingleInstance *instance)
{
    Velmora::QuitSignals quitSignals;
    QStringList arguments = QCoreApplication::arguments().mid(1);
    arguments.removeAll(QStringLiteral("--") + nestedOption);
    Velmora::NestedDesktop nested({
        .program = QCoreApplication::applicationFilePath(),
        .arguments = arguments,
        .screenSize = qEnvironmentVariable("VELMORA_SCREEN_SIZE"),
        .runtimeFolder = SingleInstance::runtimeFolder(),
    });
    if (instance) {
        // Reopens that come while the nested server starts wait in the socket's queue.
        instance->listen();
        QObject::connect(instance, &SingleInstance::reopenRequested, &nested, &Velmora::NestedDesktop::forwardReopen);
    }
    QString error;
    if (!nested.start(&error)) {
        qCritical().noquote() << "Velmora:" << error;
        return 1;
    }
    qInfo().noquote() << "Velmora: the simulated desktop is in a window of its own, on display" << nested.display();
    QObject::connect(
        &nested, &Velmora::NestedDesktop::finished, &application, &QCoreApplication::exit, Qt::QueuedConnection);
    QObject::connect(&quitSignals, &Velmora::QuitSignals::quitRequested, &nested, &Velmora::NestedDesktop::stop);
    return application.exec();
}

int runDirect(int argc, char *argv[], SingleInstance *instance, bool takesOver, const Options &options)
{
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    QApplication::setOrganizationName(QStringLiteral("Velmora"));
    QApplication::setApplicationVersion(QStringLiteral(VELMORA_VERSION));
    // The bar lives until the user quits it, not until its last window closes.
    QApplication::setQuitOnLastWindowClosed(false);
    // A logout, a kill or Ctrl+C quits the way the person quits.
    Velmora::QuitSignals quitSignals;
    QObject::connect(&quitSignals, &Velmora::QuitSignals::quitRequested, &qapp, &Velmora::endApplication);

    if (instance) {
        // The display is reached: the restarted instance may end now, and
        // this one goes on once it has.
        if (takesOver && !instance->takeOver(5000)) {
            qCritical("Velmora: started as the new instance of a restart that did not ask for it.");
            return 1;
        }
        instance->listen();
    }

    int status = 0;
    {
        Velmora::Application app(instance);
        if (!app.start())
            return 1;
        // The simulated desktop, drawn behind the panels for the person at the
        // screen once the bars are up: it can come a moment after them.
        Velmora::SimView::DesktopBackdrops backdrops(
            app.simulatedDesktop().desktop, &app.simulatedDesktop().statusItem);
        QTimer::singleShot(0, &backdrops, &Velmora::SimView::DesktopBackdrops::start);
        // Without a compositing manager no clear window can lie over the desktop:
        // the drawn desktop then catches the click that closes a flyout.
        Velmora::DesktopClickCatcherWindows &catchers = app.popovers().clickCatcherWindows();
        catchers.setDrawnDesktop(&backdrops);
        // Where the product sends the person for a permission or the Dock: the
        // person grants there, so the simulated one who grants on every prompt
        // stands aside.
        Velmora::Sim::SimDesktop &desktop = app.simulatedDesktop().desktop;
        desktop.setGrantsAccessibilityOnPrompt(false);
        desktop.setGrantsScreenCaptureOnRequest(false);
        Velmora::SimView::SystemSettingsPane settings(desktop);
        // The Dock's spread of an application's windows ("Show All Windows").
        Velmora::SimView::WindowSpread spread(desktop, &backdrops);
        // The desktop's search, which the bar's Search button toggles.
        Velmora::SimView::SearchPanel search(desktop, app.simulatedDesktop().workspace);

        if (options.quitAfterStart)
            QTimer::singleShot(0, &qapp, &QCoreApplication::quit);
        status = qapp.exec();
        // The backdrops go before the flyouts that might still ask them.
        catchers.setDrawnDesktop(nullptr);
    }
    // Every window has gone: a new instance waiting for this one goes on.
    if (instance)
        instance->close();
    return status;
}

} // namespace

int main(int argc, char *argv[])
{
    // Qt's own event loop instead of GLib's: an idle bar wakes only for its
    // timers, and each turn of GLib's loop costs several times as much for
    // sources we never use. A person who sets the variable keeps their choice.
    if (!qEnvironmentVariableIsSet("QT_NO_GLIB"))
        qputenv("QT_NO_GLIB", "1");
    // With no session bus to be found or started, start-up would wait for a
    // try at starting one that cannot succeed.
    Velmora::Linux::SessionBusLaunch::avoidHopelessLaunch();

    auto core = std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Velmora"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VELMORA_VERSION));
    const Options options = parseOptions(*core);

    std::unique_ptr<SingleInstance> instance;
    Hold hold = Hold::Run;
    if (const std::optional<QString> key = SingleInstance::displayKey()) {
        instance = std::make_unique<SingleInstance>(SingleInstance::place(SingleInstance::runtimeFolder(), *key));
        hold = holdDisplay(*instance);
    }
    if (hold == Hold::Leave)
        return 0;
    if (hold == Hold::LeaveUnanswered) {
        const std::optional<qint64> holder = SingleInstance::holderOf(instance->where().lockPath);
        qCritical().noquote() << "Velmora already runs on this display"
                              << (holder ? QStringLiteral("(pid %1)").arg(*holder) : QString())
                              << "but does not answer.";
        return 1;
    }

    // A restart stays where the instance it replaces ran.
    const Velmora::LaunchChoice::Launch launch = hold == Hold::TakeOver
        ? Velmora::LaunchChoice::Launch::Direct
        : Velmora::LaunchChoice::choose(Velmora::LaunchChoice::fromEnvironment(options.nested),
            [] { return Velmora::isWindowManagerRunning(qEnvironmentVariable("DISPLAY")).value_or(false); });
    switch (launch) {
    case Velmora::LaunchChoice::Launch::NoDisplay:
        qCritical("Velmora draws its simulated desktop on an X display, and DISPLAY is not set. "
                  "scripts/run starts one for it.");
        return 1;
    case Velmora::LaunchChoice::Launch::Nested:
        return runNested(*core, instance.get());
    case Velmora::LaunchChoice::Launch::Direct:
        break;
    }
    core.reset();
    return runDirect(argc, argv, instance.get(), hold == Hold::TakeOver, options);
}
