#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class QProcess;

namespace Velmora::Linux {

// Every program Velmora starts on this machine is started through here, so
// each gets what Velmora itself was given rather than what it changed for
// itself: the limit on open files it was started with (OpenFilesLimit),
// every signal handled the default way and none blocked.
class ChildStart
{
public:
    struct Request
    {
        QString program; // a path, or a name looked up on the search path
        QStringList arguments;
        // Descriptors that become the child's standard input and output;
        // -1 leaves ours.
        int standardInput = -1;
        int standardOutput = -1;
        bool standardErrorToNull = false;
        // A descriptor of ours the child keeps under the same number (ours
        // are opened close-on-exec); -1 for none.
        int keepOpen = -1;
        // The child's environment as "NAME=value" entries; ours when absent.
        std::optional<QList<QByteArray>> environment;
        // A session of its own: our terminal's signals never reach it, and
        // it leads a process group that can be ended as a whole.
        bool newSession = false;
        // Not our child at all: it runs on after we end, and nobody need
        // reap it.
        bool detached = false;
    };

    // The child's process id (0 for a detached child), or nothing when the
    // program could not be started, with the reason in `error`.
    static std::optional<qint64> start(const Request &request, QString *error = nullptr);
    // Starts `program` on its own, not waiting for it.
    static bool startDetached(const QString &program, const QStringList &arguments);
    // For a QProcess about to start: its child gets the same.
    static void prepare(QProcess &process);
};

} // namespace Velmora::Linux
