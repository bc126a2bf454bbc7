/*
 * Helpers for tests that start the application as a child process or prepare files for it.
 * velmoraEnvironment overrides three variables on top of the inherited environment. writeFile
 * creates missing folders before writing. FileSizeLimit lowers the soft file-size limit for its
 * lifetime and restores both the limit and the SIGXFSZ handling when it is destroyed.
 */
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Velmora::Test {

QProcessEnvironment velmoraEnvironment(const QString &configHome, const QString &runtimeFolder)
{
    // The child inherits everything else from this process; only these three variables are
    // replaced.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder);
    return environment;
}

bool writeFile(const QTemporaryDir &dir, const QString &relativePath, const QByteArray &contents)
{
    const QString path = dir.filePath(relativePath);
    // mkpath also returns true when the folder already exists, so only a folder that cannot be
    // made fails here.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // A partial write and a -1 error both compare unequal to the size, so either gives false.
    return file.write(contents) == contents.size();
}

FileSizeLimit::FileSizeLimit(rlim_t bytes)
{
    // Without this the kernel ends the process at the limit.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGXFSZ, &ignore, &m_previousAction);
    ::getrlimit(RLIMIT_FSIZE, &m_previous);
    // Only the soft limit is lowered and the hard limit stays, which lets the destructor raise it
    // back without privileges.
    rlimit limited = m_previous;
    limited.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limited);
}

// The limit comes back before the default SIGXFSZ action does, so no write can raise the signal
// once nothing ignores it.
FileSizeLimit::~FileSizeLimit()
{
    ::setrlimit(RLIMIT_FSIZE, &m_previous);
    ::sigaction(SIGXFSZ, &m_previousAction, nullptr);
}

} // namespace Velmora::Test
