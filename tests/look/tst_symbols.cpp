#include "look/badge.h"
#include "look/symbols.h"
#include "look/velmorapalette.h"

#include "app/model/statusmenumodel.h"
#include "bar/barworld.h"
#include "bar/model/appmenumodel.h"
#include "startmenu/model/startappmenu.h"
#include "taskmanager/model/metricdetail.h"

#include <QImage>
#include <QPainter>
#include <QTest>

using namespace Velmora;

namespace {

// How many pixels of `icon` at `side` x `side` (at `ratio`) are not transparent.
int visiblePixels(const QIcon &icon, int side, qreal ratio = 1, QIcon::Mode mode = QIcon::Normal)
{
    const QImage image = icon.pixmap(QSize(side, side), ratio, mode).toImage();
    int visible = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            visible += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    }
    return visible;
}

// The most opaque pixel's colour, alpha dropped: the colour a line is drawn in.
QRgb strongestColour(const QImage &image)
{
    QRgb strongest = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) > qAlpha(strongest))
                strongest = image.pixel(x, y);
        }
    }
    return QColor::fromRgba(strongest).rgb();
}

void addSymbols(QStringList &names, const QList<AppMenuEntry> &entries)
{
    for (const AppMenuEntry &entry : entries) {
        if (!entry.symbol.isEmpty())
            names << entry.symbol;
        addSymbols(names, entry.submenu);
    }
}

// Every symbol name the product's menus and rows take from its own models.
QStringList namesFromTheModels()
{
    QStringList names;
    // The bar's menus: the Task Manager's button, an app with windows (its
    // main window ticked), one that does not run, pinned and not.
    Test::BarWorld bar({"Editor", "Mail"});
    for (const AppItem &app : {AppItem::taskManager(), bar.app("Editor"), AppItem::pinnedDefaults().first()})
        addSymbols(names, AppMenuModel(*bar.store, bar.actions, app, 1).entries());
    bar.store->pin(bar.app("Mail"));
    addSymbols(names, AppMenuModel(*bar.store, bar.actions, bar.app("Mail"), 1).entries());
    for (const StatusMenuModel::Entry &entry : StatusMenuModel::entries(true)) {
        if (!entry.isSeparator)
            names << entry.symbol;
    }
    for (const ApplicationMenuAction::Kind kind : ApplicationMenuAction::allCases())
        names << AppMenuModel::commandSymbol(kind);
    const AppItem app{"com.example.app", "App", QStringLiteral("com.example.app"), std::nullopt, false, std::nullopt};
    for (const bool pinned : {false, true}) {
        for (const StartAppMenu::Entry &entry : StartAppMenu::entries(app, pinned, pinned)) {
            if (!entry.isDivider)
                names << entry.symbol;
        }
    }
    for (const MetricDetail &metric : {MetricDetail::cpu(), MetricDetail::memory(), MetricDetail::disk(),
             MetricDetail::network()})
        names << metric.icon;
    for (const bool granted : {false, true})
        names << Badge::permission(granted).symbol;
    names.removeDuplicates();
    return names;
}

} // namespace

class TestSymbols : public QObject
{
    Q_OBJECT
private slots:
    // No icon theme at all: whatever the machine has installed, every
    // symbol still draws.
    void initTestCase()
    {
        QIcon::setThemeSearchPaths({});
        QIcon::setThemeName(QString());
        QIcon::setFallbackThemeName(QString());
    }

    void everyNameTheModelsGiveIsDrawn_data()
    {
        QTest::addColumn<QString>("name");
        const QStringList names = namesFromTheModels();
        QVERIFY(names.size() > 20);
        for (const QString &name : names)
            QTest::newRow(qPrintable(name)) << name;
    }
    void everyNameTheModelsGiveIsDrawn()
    {
        QFETCH(QString, name);
        QVERIFY(Symbols::isKnown(name));
        QVERIFY(visiblePixels(Symbols::menuIcon(name, VelmoraPalette::menu()), 16) > 8);
    }

    // Each drawn symbol shows at a menu's 16 pixels and at twice the
    // density, and stays inside its square.
    void everyDrawnSymbolShows_data()
    {
        QTest::addColumn<QString>("name");
        for (const QString &name : Symbols::names())
            QTest::newRow(qPrintable(name)) << name;
    }
    void everyDrawnSymbolShows()
    {
        QFETCH(QString, name);
        const QIcon icon = Symbols::icon(name, Qt::white);
        const int atOne = visiblePixels(icon, 16);
        QVERIFY2(atOne > 8, qPrintable(QString::number(atOne)));
        QVERIFY(visiblePixels(icon, 16, 2) > atOne);
        QCOMPARE(icon.pixmap(QSize(16, 16), 2).deviceIndependentSize(), QSizeF(16, 16));

        // Drawn into the middle of a larger canvas, nothing spills out of its square.
        QImage canvas(48, 48, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        Symbols::draw(painter, name, QRectF(16, 16, 16, 16), Qt::white);
        painter.end();
        for (int y = 0; y < canvas.height(); ++y) {
            for (int x = 0; x < canvas.width(); ++x) {
                if (x >= 15 && x <= 32 && y >= 15 && y <= 32)
                    continue;
                QVERIFY2(qAlpha(canvas.pixel(x, y)) == 0, qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
            }
        }
    }

    void unknownNamesGiveNothing()
    {
        QVERIFY(!Symbols::isKnown(QStringLiteral("no.such.symbol")));
        QVERIFY(Symbols::icon(QStringLiteral("no.such.symbol"), Qt::white).isNull());
        QVERIFY(Symbols::menuIcon(QString(), VelmoraPalette::menu()).isNull());
    }

    // A menu's symbols are drawn in its text colours, so they show on the
    // dark menus whatever the style does with icons; a row that paints its
    // own text sees a mask it may tint.
    void menuSymbolsTakeTheMenusColours_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QColor>("colour");
        const QPalette menu = VelmoraPalette::menu();
        QTest::newRow("normal") << int(QIcon::Normal) << menu.color(QPalette::Active, QPalette::Text);
        QTest::newRow("disabled") << int(QIcon::Disabled) << menu.color(QPalette::Disabled, QPalette::Text);
        QTest::newRow("selected") << int(QIcon::Selected) << menu.color(QPalette::Active, QPalette::HighlightedText);
    }
    void menuSymbolsTakeTheMenusColours()
    {
        QFETCH(int, mode);
        QFETCH(QColor, colour);
        const QIcon icon = Symbols::menuIcon(QStringLiteral("gearshape"), VelmoraPalette::menu());
        QVERIFY(icon.isMask());
        const QImage image = icon.pixmap(QSize(16, 16), 1, QIcon::Mode(mode)).toImage();
        QCOMPARE(strongestColour(image), colour.rgb());
    }

    // What a filled symbol leaves out shows what lies behind it.
    void marksAreCutOut()
    {
        QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        Symbols::draw(painter, QStringLiteral("checkmark.circle.fill"), QRectF(0, 0, 48, 48), Qt::green);
        painter.end();
        QCOMPARE(qAlpha(image.pixel(24, 4)), 255); // the disc
        QCOMPARE(qAlpha(image.pixel(qRound(0.44 * 48), qRound(0.67 * 48))), 0); // the check's corner
    }
};

QTEST_MAIN(TestSymbols)
#include "tst_symbols.moc"
