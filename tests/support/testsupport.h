#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>

namespace Velmora::Test {

// Writes `contents` to `relativePath` under `dir`, creating folders on the way.
// Returns false (and the test should fail) when the file cannot be written.
bool writeFile(const QTemporaryDir &dir, const QString &relativePath, const QByteArray &contents);

// This process's environment for a Velmora started by a test: on the
// offscreen platform, its settings under `configHome`, its instance lock
// under `runtimeFolder`.
QProcessEnvironment velmoraEnvironment(const QString &configHome, const QString &runtimeFolder);

// While it lasts, no file of this process grows past `bytes`: a write that
// would goes only part of the way and then fails with EFBIG, as on a disk
// that fills up half-way, whoever runs the test, root included.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_previous {};
    struct sigaction m_previousAction {};
};

} // namespace Velmora::Test
