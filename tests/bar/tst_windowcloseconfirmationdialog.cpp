/*
 * Tests the confirmation dialog shown before a window with several tabs is closed; makeDialog
 * builds it with a fixed title and close-button text and an optional message. The answers test
 * drives each way out of the dialog from one data table, counts the answered signal with a
 * QSignalSpy and then waits for the dialog to delete itself. The other two tests own the dialog
 * through a unique_ptr and check its window flags, its painted background, its fixed width and
 * which button is the default.
 */
#include "bar/windowcloseconfirmationdialog.h"
#include "look/velmorapalette.h"
#include "services/velmoraownwindows.h"

#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace Velmora;

namespace {

WindowCloseConfirmationDialog *makeDialog(const QString &message = QStringLiteral("This will close \"Inbox\" and all of its tabs."))
{
    return new WindowCloseConfirmationDialog(QIcon(), QStringLiteral("Are you sure you want to close 3 tabs?"), message,
                                             QStringLiteral("Close 3 Tabs"));
}

} // namespace

class TestWindowCloseConfirmationDialog : public QObject
{
    Q_OBJECT
private slots:
    // Only the close button answers true; every other way out is Cancel,
    // and the answer comes once.
    void answers_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("answer");
        QTest::newRow("close button") << "close" << true;
        QTest::newRow("cancel button") << "cancel" << false;
        // Return answers false because Cancel, not Close, is the default button, as the last test
        // checks.
        QTest::newRow("return") << "return" << false;
        QTest::newRow("escape") << "escape" << false;
        QTest::newRow("window closed") << "window" << false;
    }
    void answers()
    {
        QFETCH(QString, how);
        QFETCH(bool, answer);
        // A QPointer rather than an owning pointer, so the test can watch the dialog delete
        // itself: the pointer turns null then.
        QPointer<WindowCloseConfirmationDialog> dialog = makeDialog();
        QSignalSpy answered(dialog.data(), &WindowCloseConfirmationDialog::answered);
        dialog->present();
        QVERIFY(dialog->isModal());
        // The "window" row falls through to the final else and closes the dialog directly.
        if (how == "close")
            QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
        else if (how == "cancel")
            QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        else if (how == "return")
            QTest::keyClick(dialog.data(), Qt::Key_Return);
        else if (how == "escape")
            QTest::keyClick(dialog.data(), Qt::Key_Escape);
        else
            dialog->close();
        QCOMPARE(answered.count(), 1);
        // The first first() is the single emission's argument list; the second is its one bool.
        QCOMPARE(answered.first().first().toBool(), answer);
        QTRY_VERIFY(dialog.isNull()); // it goes once answered
    }

    // No title bar (the window system draws none) and the own windows'
    // background behind the content.
    void hasNoTitleBarAndTheWindowsBackground()
    {
        std::unique_ptr<WindowCloseConfirmationDialog> dialog(makeDialog());
        dialog->present();
        // Waits for exposure so that the native window handle exists before its snapshot is read
        // and the dialog is grabbed.
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        QVERIFY(dialog->windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(!dialog->windowFlags().testFlag(Qt::WindowTitleHint));
        QVERIFY(!VelmoraOwnWindows::snapshot(dialog->windowHandle()).isTitled);
        const QImage image = dialog->grab().toImage();
        // Points just inside the top left corner and the right edge's middle must show the
        // palette's window colour.
        QCOMPARE(image.pixelColor(2, 2), VelmoraPalette::windowNS());
        QCOMPARE(image.pixelColor(image.width() - 3, image.height() / 2), VelmoraPalette::windowNS());
    }

    // Exactly 360 points wide; a longer message makes it taller.
    void widthIsFixedHeightFollowsTheMessage()
    {
        std::unique_ptr<WindowCloseConfirmationDialog> shortOne(makeDialog());
        // The repeated phrase adds 160 characters to the title, so at the fixed width the message
        // wraps onto more lines.
        std::unique_ptr<WindowCloseConfirmationDialog> longOne(makeDialog(
            QStringLiteral("This will close \"%1\" and all of its tabs.").arg(QString("A rather long title ").repeated(8))));
        QCOMPARE(shortOne->width(), 360);
        QCOMPARE(longOne->width(), 360);
        QVERIFY(longOne->height() > shortOne->height());
        QCOMPARE(shortOne->closeButton()->text(), "Close 3 Tabs");
        QVERIFY(shortOne->cancelButton()->isDefault());
        QVERIFY(!shortOne->closeButton()->isDefault());
    }
};

QTEST_MAIN(TestWindowCloseConfirmationDialog)
#include "tst_windowcloseconfirmationdialog.moc"
