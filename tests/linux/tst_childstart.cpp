#include "platform/linux/childstart.h"
#include "platform/linux/exitrelauncher.h"
#include "platform/linux/freedesktopservices.h"
#include "platform/linux/localapplicationprocesses.h"
#include "platform/linux/openfileslimit.h"
#include "platform/linux/ptylauncher.h"
#include "platform/pseudoterminalprocess.h"
#include "support/testsupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <fcntl.h>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Velmora;
using namespace Velmora::Linux;

namespace {

// The limit this test process is "started with": lower than any it raises to.
constexpr rlim_t startLimit = 512;

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
}

// Starts `recorder`, a program that records its open-files limit; every
// way Velmora starts a program on this machine is one.
using Starter = std::function<bool(const QString &recorder, const QString &folder)>;

} // namespace

Q_DECLARE_METATYPE(Starter)

class TestChildStart : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        rlimit limit {};
        QCOMPARE(::getrlimit(RLIMIT_NOFILE, &limit), 0);
        if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max <= startLimit)
            QSKIP("the hard limit leaves nothing to raise");
        limit.rlim_cur = startLimit;
        QCOMPARE(::setrlimit(RLIMIT_NOFILE, &limit), 0);
        QVERIFY(OpenFilesLimit::raiseTowards(startLimit * 8).rlim_cur > startLimit);
    }

    // Velmora raises its own limit for the process lists; the programs it
    // starts (the network tool, its next instance, the browser and the file
    // manager it opens for the person) get the limit it was started with.
    void childrenGetTheLimitVelmoraWasStartedWith_data()
    {
        QTest::addColumn<Starter>("starter");
        QTest::newRow("on a terminal (the network tool)") << Starter([](const QString &recorder, const QString &) {
            static PtyLauncher launcher;
            static std::unique_ptr<PseudoTerminalProcess> process;
            process = launcher.launch(recorder, {}, {});
            return process != nullptr;
        });
        QTest::newRow("the next instance") << Starter([](const QString &recorder, const QString &) {
            // A process that has already ended: the relaunch follows at once.
            return ExitRelauncher().relaunchWhenExited(999'999'999, recorder, {});
        });
        QTest::newRow("the next instance, holding the display's lock")
            << Starter([](const QString &recorder, const QString &) {
                   ChildStart::Request request;
                   request.program = recorder;
                   request.keepOpen = STDERR_FILENO;
                   request.environment = QList<QByteArray> { "VELMORA_TEST_LIMIT_RECORD="
                       + qgetenv("VELMORA_TEST_LIMIT_RECORD") };
                   return ChildStart::start(request).has_value();
               });
        QTest::newRow("a program left to run") << Starter([](const QString &recorder, const QString &) {
            return LocalApplicationProcesses(QString(), QString()).startDetached(recorder, {});
        });
        QTest::newRow("a program waited for") << Starter([](const QString &recorder, const QString &) {
            return LocalApplicationProcesses::runWithin(recorder, {}, 5000)
                == ApplicationProcesses::RunResult::Finished;
        });
        QTest::newRow("an address opened for the person")
            << Starter([](const QString &recorder, const QString &folder) {
                   // The desktop's opener, found on the search path, is the recorder.
                   QFile::link(recorder, folder + "/xdg-open");
                   const QByteArray path = qgetenv("PATH");
                   qputenv("PATH", folder.toLocal8Bit() + ':' + path);
                   const bool opened = FreedesktopServices().openUrl(QUrl("https://example.org/search?q=a"));
                   qputenv("PATH", path);
                   return opened;
               });
    }
    void childrenGetTheLimitVelmoraWasStartedWith()
    {
        QFETCH(Starter, starter);
        QTemporaryDir dir;
        const QString record = dir.filePath("limit");
        qputenv("VELMORA_TEST_LIMIT_RECORD", record.toLocal8Bit());
        QVERIFY(Test::writeFile(dir, "recorder",
            "#!/bin/sh\nulimit -n > \"$VELMORA_TEST_LIMIT_RECORD.partial\" && "
            "mv \"$VELMORA_TEST_LIMIT_RECORD.partial\" \"$VELMORA_TEST_LIMIT_RECORD\"\n"));
        const QString recorder = dir.filePath("recorder");
        QVERIFY(QFile::setPermissions(recorder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

        QVERIFY(starter(recorder, dir.path()));
        QTRY_COMPARE_WITH_TIMEOUT(readAll(record), QByteArray::number(quint64(startLimit)), 5000);
        rlimit own {};
        QCOMPARE(::getrlimit(RLIMIT_NOFILE, &own), 0);
        QVERIFY(own.rlim_cur > startLimit);
    }

    // The restart hands the new instance its lock: a descriptor opened
    // close-on-exec stays open in the child under its number, and the child
    // sees the environment it is given and nothing else of ours.
    void aKeptDescriptorAndTheGivenEnvironmentReachTheChild()
    {
        QTemporaryDir dir;
        QFile held(dir.filePath("lock"));
        QVERIFY(held.open(QIODevice::WriteOnly));
        const int lock = ::fcntl(held.handle(), F_DUPFD_CLOEXEC, 10);
        QVERIFY(lock >= 10);
        const QString record = dir.filePath("record");
        ChildStart::Request request;
        request.program = "/bin/sh";
        request.arguments = { "-c", QString("{ [ -e /proc/self/fd/%1 ] && echo open || echo closed; "
                                            "echo \"$GIVEN,${HOME:-no home}\"; } > '%2'")
                                        .arg(lock)
                                        .arg(record) };
        request.keepOpen = lock;
        request.environment = QList<QByteArray> { "GIVEN=yes" };
        const std::optional<qint64> pid = ChildStart::start(request);
        ::close(lock);
        QVERIFY(pid && *pid > 0);
        int status = 0;
        QCOMPARE(::waitpid(pid_t(*pid), &status, 0), pid_t(*pid));
        QCOMPARE(readAll(record), QByteArray("open\nyes,no home"));
    }

    // A program that cannot be started says why, and leaves nothing behind.
    void aProgramThatCannotStartSaysWhy()
    {
        QString error;
        ChildStart::Request request;
        request.program = "/nonexistent/program";
        QCOMPARE(ChildStart::start(request, &error), std::nullopt);
        QCOMPARE(error, QString("No such file or directory"));
        request.program = "no-such-program-anywhere";
        QCOMPARE(ChildStart::start(request, &error), std::nullopt);
        QVERIFY(!ChildStart::startDetached("/nonexistent/program", {}));
    }
};

QTEST_GUILESS_MAIN(TestChildStart)
#include "tst_childstart.moc"
