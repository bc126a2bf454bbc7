#include "app/desktopstatefile.h"

#include "platform/linux/boundedfile.h"
#include "platform/linux/durablefile.h"
#include "platform/linux/jsonfileuserdefaults.h"
#include "platform/sim/simdesktop.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QLoggingCategory>

namespace Velmora {

namespace {

Q_LOGGING_CATEGORY(lcDesktopState, "velmora.desktop-state")

const QString stateFileName = QStringLiteral("desktop.json");

} // namespace

DesktopStateFile::DesktopStateFile(Sim::SimDesktop &desktop, QString filePath, QObject *parent)
    : QObject(parent)
    , m_desktop(desktop)
    , m_filePath(std::move(filePath))
{
}

DesktopStateFile::~DesktopStateFile()
{
    flush();
}

QString DesktopStateFile::defaultFilePath()
{
    return QFileInfo(Linux::JsonFileUserDefaults::defaultFilePath()).dir().filePath(stateFileName);
}

void DesktopStateFile::start()
{
    if (m_started)
        return;
    m_started = true;
    load();
    // One signal per turn of the loop, however many changes: the writes are coalesced with it.
    connect(&m_desktop, &Sim::SimDesktop::worldChanged, this, [this] { keep(false); });
    keep(false);
}

void DesktopStateFile::load()
{
    const Linux::BoundedFile file = Linux::BoundedFile::read(m_filePath, maxFileBytes);
    if (file.outcome() == Linux::BoundedFile::Outcome::Missing)
        return;
    // It may hold what the person set: never written over, so nothing of it is lost.
    if (!file.isRead()) {
        m_unreadable = true;
        qCWarning(lcDesktopState).noquote()
            << QStringLiteral("Velmora can't read the simulated desktop's state in %1: %2. The desktop starts as "
                              "it was built, and the file is left as it is, so changes made now are not kept.")
                   .arg(m_filePath, file.reason());
        return;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.bytes(), &error);
    if (!document.isObject()) {
        qCWarning(lcDesktopState).noquote()
            << QStringLiteral("The simulated desktop's state in %1 is not a JSON object (%2). The desktop starts as "
                              "it was built, and the file is replaced when the desktop next changes.")
                   .arg(m_filePath, error.error == QJsonParseError::NoError ? QStringLiteral("another value")
                                                                             : error.errorString());
    } else {
        m_document = document.object();
        Sim::SimDesktopState::fromJson(m_document).applyTo(m_desktop);
    }
    // Written again only when something changes from here.
    m_kept = Sim::SimDesktopState::of(m_desktop);
}

void DesktopStateFile::flush()
{
    keep(true);
}

void DesktopStateFile::keep(bool retry)
{
    if (!m_started || m_unreadable)
        return;
    const Sim::SimDesktopState state = Sim::SimDesktopState::of(m_desktop);
    // Most changes of the desktop are windows moving: a write that failed
    // is tried again for a new state, or at the end, not at every one of them.
    if (m_kept == state || (!retry && m_failed == state))
        return;
    if (write(state)) {
        m_kept = state;
        m_failed.reset();
    } else {
        m_failed = state;
    }
}

bool DesktopStateFile::write(const Sim::SimDesktopState &state)
{
    const QJsonObject document = state.toJson(m_document);
    std::optional<QString> failure = Linux::DurableFile::makeFolder(QFileInfo(m_filePath).path());
    if (!failure)
        failure = Linux::DurableFile::replace(m_filePath, QJsonDocument(document).toJson(QJsonDocument::Indented));
    if (failure) {
        // A full disk fails every write until it has room: told once.
        if (!m_failureReported)
            qCWarning(lcDesktopState).noquote()
                << QStringLiteral("Velmora can't keep the simulated desktop's state in %1: %2")
                       .arg(m_filePath, *failure);
        m_failureReported = true;
        return false;
    }
    m_failureReported = false;
    m_document = document;
    return true;
}

} // namespace Velmora
