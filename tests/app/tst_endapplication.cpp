#include "app/endapplication.h"

#include <QApplication>
#include <QCloseEvent>
#include <QTest>
#include <QWidget>

using namespace Velmora;

namespace {

struct CountingWindow : QWidget
{
    int closes = 0;
    void closeEvent(QCloseEvent *event) override
    {
        ++closes;
        QWidget::closeEvent(event);
    }
};

} // namespace

class TestEndApplication : public QObject
{
    Q_OBJECT

private slots:
    // Quitting is not the person closing a window: onboarding, open when
    // Velmora quits or restarts, must not take it for the end of the setup.
    void endsTheLoopWithoutClosingAnyWindow()
    {
        CountingWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        endApplication();
        QCOMPARE(QCoreApplication::exec(), 0);
        QCOMPARE(window.closes, 0);
        QVERIFY(window.isVisible());
    }
};

QTEST_MAIN(TestEndApplication)
#include "tst_endapplication.moc"
