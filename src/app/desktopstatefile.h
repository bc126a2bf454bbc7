#pragma once

#include "platform/sim/simdesktopstate.h"

#include <QJsonObject>
#include <QObject>
#include <QString>

#include <optional>

namespace Velmora {

namespace Sim {
class SimDesktop;
}

// Keeps what a person changed on the simulated desktop (the Dock's place and
// hiding, the two permissions) in a file of its own beside the settings, so
// the next start finds the desktop as it was left rather than as it was built.
//
// start() lays the file over the desktop; from then on every change is
// written in the turn of the event loop the desktop announces it, on the
// main thread. A file that is missing is written at once, so a start that
// granted nothing is remembered as one.
//
// A file that cannot be read (no permission, a folder in its place, over
// maxFileBytes) is left exactly as it is and never written in this run: the
// desktop keeps its own values. Text that is not JSON, or values of the wrong
// kind, are passed over key by key; members this version does not know are
// written back as they were. A write that fails leaves the old file, is
// logged once and is tried again when the state next changes and before the end.
class DesktopStateFile : public QObject
{
    Q_OBJECT
public:
    // Four values: anything this large is not ours to load.
    static constexpr qint64 maxFileBytes = 64 * 1024;

    DesktopStateFile(Sim::SimDesktop &desktop, QString filePath, QObject *parent = nullptr);
    // Writes a change not written yet.
    ~DesktopStateFile() override;

    // "desktop.json" beside the settings file.
    static QString defaultFilePath();

    void start();
    // Writes the desktop's state now if it differs from what was last kept.
    void flush();

    QString filePath() const { return m_filePath; }

private:
    void load();
    // Writes the state unless the file holds it already; `retry` tries
    // again a state whose write failed.
    void keep(bool retry);
    bool write(const Sim::SimDesktopState &state);

    Sim::SimDesktop &m_desktop;
    QString m_filePath;
    bool m_started = false;
    // The file is there but could not be read: it is never written.
    bool m_unreadable = false;
    // A failed write is told once until a write succeeds again.
    bool m_failureReported = false;
    // The file's object as last read or written, members unknown to this version among it.
    QJsonObject m_document;
    // What the file holds now; nothing when it has to be written.
    std::optional<Sim::SimDesktopState> m_kept;
    // The state whose write failed last.
    std::optional<Sim::SimDesktopState> m_failed;
};

} // namespace Velmora
