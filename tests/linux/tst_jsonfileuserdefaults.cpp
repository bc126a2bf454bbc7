/*
 * Tests a settings store kept in a JSON file by writing values through one instance and reading
 * them through a fresh instance on the same path, the way a restart would. Each test builds its
 * own file in a QTemporaryDir, either through setValue or as raw bytes with
 * Velmora::Test::writeFile, then checks the typed getters, keys(), the bytes on disk and any copy
 * the store set aside. Failures are provoked by a plain file where a folder must go, by a
 * FileSizeLimit held for a block, and by a folder, pipe, oversized or permission-less file in the
 * settings file's place. Expected warnings are declared with ignoreMessage before the call that
 * logs them, and QtTest fails the test if a declared one never appears.
 */
#include "platform/linux/jsonfileuserdefaults.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

using Velmora::Linux::JsonFileUserDefaults;

namespace {

// A missing or unopenable file reads as an empty array, the same as an empty file, so comparisons
// against empty contents cannot tell them apart.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestJsonFileUserDefaults : public QObject
{
    Q_OBJECT
private slots:
    // A value written by one instance reads back with the same type in the
    // next one, which is what a restart of the application does.
    void valuesKeepTheirTypeAcrossARestart_data()
    {
        QTest::addColumn<QVariant>("value");
        // The type column holds a QMetaType id as an int, compared against typeId() of the value
        // read back.
        QTest::addColumn<int>("type");
        QTest::newRow("false") << QVariant(false) << int(QMetaType::Bool);
        // An int goes in and a qint64 comes out, so integers are expected to be widened to
        // LongLong on the way through the file.
        QTest::newRow("integer") << QVariant(4) << int(QMetaType::LongLong);
        QTest::newRow("large integer") << QVariant(qint64(1) << 60) << int(QMetaType::LongLong);
        // 1.0 must stay a Double even though it is whole, which depends on the written form of the
        // number being kept.
        QTest::newRow("whole double") << QVariant(1.0) << int(QMetaType::Double);
        QTest::newRow("tiny double") << QVariant(1e-300) << int(QMetaType::Double);
        QTest::newRow("text that looks like a Boolean") << QVariant(QStringLiteral("true")) << int(QMetaType::QString);
        QTest::newRow("text with quotes and newline")
            << QVariant(QStringLiteral("a \"b\"\n\\ ü")) << int(QMetaType::QString);
        QTest::newRow("list of texts") << QVariant(QStringList { "com.apple.finder", "" })
                                       << int(QMetaType::QStringList);
        QTest::newRow("empty list") << QVariant(QStringList {}) << int(QMetaType::QStringList);
    }
    void valuesKeepTheirTypeAcrossARestart()
    {
        QFETCH(QVariant, value);
        QFETCH(int, type);
        QTemporaryDir dir;
        const QString path = dir.filePath("velmora/settings.json");
        // The temporary instance is destroyed right after writing, and the "velmora" subfolder
        // does not exist yet in the fresh directory, so setValue has to create it.
        QVERIFY(JsonFileUserDefaults(path).setValue("key", value));

        const JsonFileUserDefaults reopened(path);
        QCOMPARE(reopened.value("key").typeId(), type);
        // storedForm gives the form setValue converts a value to, so QVariant(4) is compared as
        // qint64 4 rather than as an int.
        QCOMPARE(reopened.value("key"), JsonFileUserDefaults::storedForm(value).value());
        QCOMPARE(reopened.keys(), QStringList { "key" });
        QVERIFY(QJsonDocument::fromJson(readAll(path)).isObject());
    }

    // A hand-edited file: the written form of a number decides its type, even
    // where Qt's parser would turn 1.0 into an integer.
    void numbersFollowTheirWrittenForm_data()
    {
        QTest::addColumn<QByteArray>("prefix");
        QTest::newRow("plain") << QByteArray();
        // The three bytes are the UTF-8 byte-order mark; the file must read the same with or
        // without it.
        QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF");
    }
    void numbersFollowTheirWrittenForm()
    {
        QFETCH(QByteArray, prefix);
        QTemporaryDir dir;
        // The value of "s" holds text shaped like a member "w": 2.0, and the key k"ey holds an
        // escaped quote; both test that a number's form is found by real parsing and not by
        // scanning the raw text.
        QVERIFY(Velmora::Test::writeFile(dir, "settings.json", prefix +
            "{\"s\": \"x: 1.5, \\\"w\\\": 2.0\", \"k\\\"ey\": 3.0,\n"
            " \"nested\": {\"i\": 1.5, \"j\": [2.5]}, \"whole\": 7, \"negative\": -2,\n"
            " \"exponent\": 2E3, \"fraction\": 0.25, \"flag\": false}"));
        const JsonFileUserDefaults defaults(dir.filePath("settings.json"));
        QCOMPARE(defaults.value("k\"ey").typeId(), int(QMetaType::Double));
        QCOMPARE(defaults.value("exponent").typeId(), int(QMetaType::Double));
        QCOMPARE(defaults.value("fraction").typeId(), int(QMetaType::Double));
        QCOMPARE(defaults.integerValue("whole"), std::optional<qint64>(7));
        QCOMPARE(defaults.integerValue("negative"), std::optional<qint64>(-2));
        // A number written as 3.0 is a Double, so the integer getter refuses it instead of
        // converting.
        QVERIFY(!defaults.integerValue("k\"ey"));
        QCOMPARE(defaults.doubleValue("exponent"), std::optional<double>(2000.0));
        QCOMPARE(defaults.boolValue("flag"), std::optional<bool>(false));
        // "w" appears only inside a string value, so it must not become a key.
        QVERIFY(!defaults.contains("w"));
    }

    // A U+FEFF at the start of a key, a text or a list item, and the sign of
    // zero, used to be lost on the way through the file.
    void storedValuesReadBackExactly()
    {
        // U+FEFF at the start of a string is where a byte-order mark would sit, which is why it
        // risks being stripped.
        const QString mark(QChar(0xFEFF));
        QTemporaryDir dir;
        const QString path = dir.filePath("settings.json");
        JsonFileUserDefaults defaults(path);
        QVERIFY(defaults.setValue(mark + "label", mark + "text"));
        QVERIFY(defaults.setValue("label", QStringList { mark + "item", "b" + mark }));
        // -0.0 equals 0.0 when compared, so the sign is checked separately with signbit after
        // reopening.
        QVERIFY(defaults.setValue("zero", -0.0));

        const JsonFileUserDefaults reopened(path);
        // The marked key comes last in the expected order, after the plain ASCII keys.
        QCOMPARE(reopened.keys(), QStringList({ "label", "zero", mark + "label" }));
        QCOMPARE(reopened.stringValue(mark + "label"), mark + "text");
        QCOMPARE(reopened.stringListValue("label"), QStringList({ mark + "item", "b" + mark }));
        QCOMPARE(reopened.value("zero").typeId(), int(QMetaType::Double));
        QVERIFY(std::signbit(reopened.doubleValue("zero").value()));
    }

    // Keys of a hand-edited file that differ only by a leading U+FEFF stay
    // apart, at the top and inside kept members, and so do after a rewrite.
    void keysThatDifferByALeadingMarkStayApart()
    {
        const QString mark(QChar(0xFEFF));
        QTemporaryDir dir;
        const QString path = dir.filePath("settings.json");
        // The literal is split after the hex escapes because "a" is a hex digit and would
        // otherwise be read as part of the last escape.
        QVERIFY(Velmora::Test::writeFile(dir, "settings.json",
            "{\"\xEF\xBB\xBF" "a\": 1, \"a\": 2, \"o\": {\"\xEF\xBB\xBF" "x\": 1, \"x\": 2}}"));
        // The second pass reads the file that the first pass's setValue and removeValue rewrote,
        // so the keys must stay apart after a rewrite as well as after a hand edit.
        for (int pass = 0; pass < 2; ++pass) {
            JsonFileUserDefaults defaults(path);
            QCOMPARE(defaults.keys(), QStringList({ "a", "o", mark + "a" }));
            QCOMPARE(defaults.integerValue(mark + "a"), std::optional<qint64>(1));
            QCOMPARE(defaults.integerValue("a"), std::optional<qint64>(2));
            // The nested object is read back as a raw QJsonValue, which shows both inner keys kept
            // apart.
            QCOMPARE(defaults.value("o").value<QJsonValue>().toObject().keys(), QStringList({ "x", mark + "x" }));
            QVERIFY(defaults.setValue("b", true));
            QVERIFY(defaults.removeValue("b"));
        }
    }

    // A key named twice reads with the type and the value of its last
    // member, says so in the log, and the file as it was is kept aside when
    // the next save writes the key once.
    void aRepeatedKeyReadsAsItsLastMember_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QVariant>("value");
        // Each row has a different type in the last member, so the type as well as the value must
        // come from that member.
        QTest::newRow("double, then integer") << QByteArray("{\"a\": 1.5, \"a\": 2}") << QVariant(qint64(2));
        QTest::newRow("integer, then double") << QByteArray("{\"a\": 2, \"a\": 1.5}") << QVariant(1.5);
        QTest::newRow("text, then list") << QByteArray("{\"a\": \"x\", \"a\": [\"y\"]}")
                                         << QVariant(QStringList { "y" });
    }
    void aRepeatedKeyReadsAsItsLastMember()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QVariant, value);
        QTemporaryDir dir;
        const QString path = dir.filePath("settings.json");
        QVERIFY(Velmora::Test::writeFile(dir, "settings.json", contents));
        // Declared before construction because the warning is logged while the file is loaded.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("names \"a\" more than once"));
        JsonFileUserDefaults defaults(path);
        QCOMPARE(defaults.value("a").typeId(), value.typeId());
        QCOMPARE(defaults.value("a"), value);

        QVERIFY(defaults.setValue("b", true));
        // The copy is made by the first save, and its name is the settings path with
        // ".repeated-keys" added.
        QCOMPARE(defaults.setAsidePath(), path + ".repeated-keys");
        QCOMPARE(readAll(defaults.setAsidePath()), contents);
        const JsonFileUserDefaults reopened(path);
        QCOMPARE(reopened.value("a").typeId(), value.typeId());
        QCOMPARE(reopened.value("a"), value);
    }

    // Each refused setValue must leave both the bytes on disk and the values in memory as they
    // were.
    void refusedValuesLeaveTheFileAlone()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("settings.json");
        JsonFileUserDefaults defaults(path);
        QVERIFY(defaults.setValue("a", 1));
        const QByteArray before = readAll(path);
        // Infinity has no JSON number form.
        QVERIFY(!defaults.setValue("b", std::numeric_limits<double>::infinity()));
        // A list of integers is not a stored kind, while a list of strings is.
        QVERIFY(!defaults.setValue("a", QVariant(QVariantList { 1, 2 })));
        // A lone surrogate could not be read back.
        QVERIFY(!defaults.setValue("a", QString(QChar(0xD800))));
        QVERIFY(!defaults.setValue("a", QStringList { QString(QChar(0xDC00)) + "x" }));
        QVERIFY(!defaults.setValue(QString(QChar(0xD800)), 1));
        QCOMPARE(readAll(path), before);
        QCOMPARE(defaults.integerValue("a"), std::optional<qint64>(1));
        QVERIFY(!defaults.contains("b"));
    }

    // Members of kinds the getters do not hand out, such as null, nested objects and mixed lists,
    // are kept and written back on the next save.
    void membersOfOtherKindsSurviveARewrite()
    {
        QTemporaryDir dir;
        QVERIFY(Velmora::Test::writeFile(
            dir, "settings.json", R"({"n": null, "o": {"x": [1, 2.0], "z": -0.0}, "l": [1, "a"]})"));
        const QString path = dir.filePath("settings.json");
        JsonFileUserDefaults defaults(path);
        // A mixed list is not a string list, and null is not an integer, so both getters give
        // nothing.
        QVERIFY(!defaults.stringListValue("l") && !defaults.integerValue("n"));
        QVERIFY(defaults.setValue("b", true));
        const QJsonObject written = QJsonDocument::fromJson(readAll(path)).object();
        QCOMPARE(written.value("o").toObject().value("x").toArray().size(), 2);
        QVERIFY(written.contains("n") && written.value("n").isNull());
        QCOMPARE(written.value("l").toArray().size(), 2);
        QCOMPARE(written.value("b").toBool(), true);
        // Written back as they were, down to the form of each number.
        QVERIFY(readAll(path).contains(R"("o": {"x": [1, 2.0], "z": -0.0})"));
    }

    // A damaged file gives every setting its fallback; the first write moves
    // it aside under a new name, and a second damaged file never replaces
    // the first one's copy.
    void unreadableFileReadsEmptyAndIsSetAside_data()
    {
        QTest::addColumn<QByteArray>("contents");
        // Each row is a file that cannot be loaded as a JSON object, down to an empty file.
        QTest::newRow("not JSON") << QByteArray("KeepWindowOrder = false");
        QTest::newRow("cut short") << QByteArray(R"({"KeepWindowOrder": fal)");
        QTest::newRow("array") << QByteArray(R"(["KeepWindowOrder"])");
        QTest::newRow("empty file") << QByteArray();
    }
    void unreadableFileReadsEmptyAndIsSetAside()
    {
        QFETCH(QByteArray, contents);
        QTemporaryDir dir;
        const QString path = dir.filePath("settings.json");
        QVERIFY(Velmora::Test::writeFile(dir, "settings.json", contents));
        // An older copy already holds the ".unreadable" name, so the new one must take
        // ".unreadable.2".
        QVERIFY(Velmora::Test::writeFile(dir, "settings.json.unreadable", "older copy"));

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("settings.json cannot be read"));
        JsonFileUserDefaults defaults(path);
        QVERIFY(defaults.keys().isEmpty());
        QVERIFY(!defaults.boolValue("KeepWindowOrder"));
        QCOMPARE(readAll(path), contents); // reading alone moves nothing

        QVERIFY(defaults.setValue("KeepWindowOrder", false));
        QCOMPARE(defaults.setAsidePath(), path + ".unreadable.2");
        QCOMPARE(readAll(defaults.setAsidePath()), contents);
        QCOMPARE(readAll(path + ".unreadable"), QByteArray("older copy"));
        // A fresh instance reads the rewritten file, showing the save replaced the damaged
        // contents.
        QCOMPARE(JsonFileUserDefaults(path).boolValue("KeepWindowOrder"), std::optional<bool>(false));
    }

    void aWriteThatCannotHappenIsReportedAndChangesNothing()
    {
        QTemporaryDir dir;
        QVERIFY(Velmora::Test::writeFile(dir, "plain-file", "x"));
        // The settings folder would have to be created inside a plain file.
        JsonFileUserDefaults defaults(dir.filePath("plain-file/velmora/settings.json"));
        // Creating the folder fails because its parent is a plain file, so the save fails.
        QVERIFY(!defaults.setValue("a", 1));
        // A failed save leaves memory unchanged too.
        QVERIFY(!defaults.contains("a"));
        // Removing an absent key reports success here, although no write in this folder could
        // succeed.
        QVERIFY(defaults.removeValue("absent"));
    }

    // A disk that fills up half-way through a save: the file keeps every
    // byte it had, the caller hears of the failure, the log and the notice
    // say why once, and the next save that fits clears the notice.
    void aSaveCutShortLeavesThePreviousFile_data()
    {
        QTest::addColumn<int>("roomBytes");
        QTest::newRow("part of the new text fits") << 40;
        // With 0 no byte of the new file can be written; with 40 the write stops part way.
        QTest::newRow("nothing fits") << 0;
    }
    void aSaveCutShortLeavesThePreviousFile()
    {
        QFETCH(int, roomBytes);
        QTemporaryDir dir;
        const QString path = dir.filePath("velmora/settings.json");
        JsonFileUserDefaults defaults(path);
        QVERIFY(defaults.setValue("TaskbarButtonAlignment", "left"));
        const QByteArray before = readAll(path);
        int heard = 0;
        // The observer is called once when a problem appears and once when it is cleared, which
        // the two counts check.
        defaults.setProblemObserver([&heard] { ++heard; });

        // "File too large" is the system's text for the error a write gets when it exceeds the
        // size limit.
        const QString problem = "Velmora can't save its settings in " + dir.filePath("velmora") + ": File too large";
        {
            // The limit lives only inside this block, so the saves after it run without it.
            const Velmora::Test::FileSizeLimit limit { rlim_t(roomBytes) };
            QTest::ignoreMessage(QtWarningMsg, problem.toUtf8().constData());
            QVERIFY(!defaults.setValue("PinnedApplicationBundleIdentifiers", QStringList(20, "org.example.Editor")));
            // From here on any further "can't save" warning fails the test, which checks that a
            // repeated failure with the same problem is not logged again.
            QTest::failOnWarning(QRegularExpression("can't save"));
            QVERIFY(!defaults.setValue("KeepWindowOrder", false));
        }
        QCOMPARE(readAll(path), before);
        // Hidden files are listed too, so no temporary file may be left beside the settings file.
        QCOMPARE(QDir(dir.filePath("velmora")).entryList(QDir::Files | QDir::Hidden), QStringList { "settings.json" });
        QCOMPARE(defaults.problem(), std::optional(problem));
        QCOMPARE(heard, 1);
        QVERIFY(!defaults.contains("KeepWindowOrder"));

        QVERIFY(defaults.setValue("KeepWindowOrder", false));
        QCOMPARE(defaults.problem(), std::nullopt);
        QCOMPARE(heard, 2);
        const JsonFileUserDefaults reopened(path);
        QCOMPARE(reopened.stringValue("TaskbarButtonAlignment"), std::optional<QString>("left"));
        QCOMPARE(reopened.boolValue("KeepWindowOrder"), std::optional(false));
    }

    // A file that cannot be read at all may still hold every setting: it is
    // neither set aside nor written over, and the notice says so.
    void anUnreadableFileIsLeftAsItIs_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("folder in its place") << "folder"
                                             << "Is a directory";
        QTest::newRow("over the size bound") << "large"
                                             << "It is larger than 1 MiB";
        QTest::newRow("pipe in its place") << "pipe"
                                           << "It is not a plain file";
        QTest::newRow("no permission") << "locked"
                                       << "Permission denied";
    }
    void anUnreadableFileIsLeftAsItIs()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        // Root ignores file permissions, so the locked row could not fail to read.
        if (kind == "locked" && ::geteuid() == 0)
            QSKIP("permissions do not stop root; the other rows stand for it");
        QTemporaryDir dir;
        const QString path = dir.filePath("settings.json");
        // Valid settings, only too many of them.
        const QByteArray large = "{\"TaskbarButtonAlignment\": \"left\", \"Notes\": \""
            + QByteArray(int(JsonFileUserDefaults::maxFileBytes), 'x') + "\"}";
        if (kind == "folder")
            QVERIFY(QDir(dir.path()).mkdir("settings.json"));
        else if (kind == "pipe")
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else
            QVERIFY(Velmora::Test::writeFile(dir, "settings.json", kind == "large" ? large : "{\"a\": true}"));
        // Permissions are cleared after writing, since the file could not be written once they are
        // gone.
        if (kind == "locked")
            QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));
        // Only the large row has known contents worth comparing; for the others no bytes are
        // checked.
        const QByteArray before = kind == "large" ? large : QByteArray();

        const QString problem = "Velmora can't read its settings in " + dir.path() + ": " + reason;
        // The problem text is escaped because the temporary path may hold regex characters, and
        // anchored only at the start because the message may go on past the reason.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^" + QRegularExpression::escape(problem)));
        JsonFileUserDefaults defaults(path);
        QVERIFY(defaults.keys().isEmpty());
        QVERIFY(defaults.problem() && defaults.problem()->startsWith(problem));
        // The save is refused so that a file that may hold every setting is not written over.
        QVERIFY(!defaults.setValue("TaskbarButtonAlignment", "right"));

        // System is included so that a pipe is listed; the folder must hold nothing but the
        // original entry, with no set-aside copy.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
            QStringList { "settings.json" });
        const QFileInfo info(path);
        QCOMPARE(info.isDir(), kind == "folder");
        if (kind == "large")
            QCOMPARE(readAll(path), before);
    }

    void removingAKeyRewritesTheFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("settings.json");
        JsonFileUserDefaults defaults(path);
        QVERIFY(defaults.setValue("OnboardingStep", 2) && defaults.setValue("OnboardingCompleted", true));
        QVERIFY(defaults.removeValue("OnboardingStep"));
        QCOMPARE(JsonFileUserDefaults(path).keys(), QStringList { "OnboardingCompleted" });
    }

    void defaultPathFollowsXdgConfigHome()
    {
        QTemporaryDir dir;
        // isNull tells an unset variable apart from one set to an empty value, so only a variable
        // that was set is restored.
        const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
        const QString path = JsonFileUserDefaults::defaultFilePath();
        qunsetenv("XDG_CONFIG_HOME");
        // With the variable unset the path falls back to .config under the home folder.
        const QString fallback = JsonFileUserDefaults::defaultFilePath();
        if (!saved.isNull())
            qputenv("XDG_CONFIG_HOME", saved);
        QCOMPARE(path, dir.filePath("velmora/settings.json"));
        QCOMPARE(fallback, QDir::homePath() + "/.config/velmora/settings.json");
    }
};

// Runs the tests with a QCoreApplication, since nothing here needs a GUI.
QTEST_GUILESS_MAIN(TestJsonFileUserDefaults)
#include "tst_jsonfileuserdefaults.moc"
