/*
 * Shared look for the Start menu: fonts sized in pixels from the application font, symbol pixmaps
 * in a given colour and device pixel ratio, and a setup that lets a scroll area show the menu's
 * background through it, with a thin vertical scroll bar.
 */
#include "startmenu/startmenustyle.h"

#include "bar/thinscrollbar.h"
#include "look/symbols.h"

#include <QAbstractScrollArea>
#include <QPainter>
#include <QApplication>
#include <QScrollBar>

namespace Velmora::StartMenuStyle {

QFont font(qreal pointSize, QFont::Weight weight)
{
    QFont font = QApplication::font();
    // Sizes are in points of the product's coordinate space, which map one
    // to one onto pixels here.
    font.setPixelSize(int(pointSize + 0.5));
    font.setWeight(weight);
    return font;
}

QPixmap symbol(const QString &name, int side, const QColor &colour, qreal devicePixelRatio)
{
    return Symbols::icon(name, colour).pixmap(QSize(side, side), devicePixelRatio);
}

void makeTransparent(QAbstractScrollArea *area)
{
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setAttribute(Qt::WA_TranslucentBackground);
    area->viewport()->setAutoFillBackground(false);
    area->setAutoFillBackground(false);
    // The style sheet reaches the area, its viewport and the viewport's child, the content widget.
    area->setStyleSheet(QStringLiteral(
        "QAbstractScrollArea, QAbstractScrollArea > QWidget, QAbstractScrollArea > QWidget > QWidget"
        " { background: transparent; }"));
    makeThinScrollBar(*area->verticalScrollBar(), 8);
}

} // namespace Velmora::StartMenuStyle
