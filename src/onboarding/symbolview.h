#pragma once


#include <QColor>
#include <QString>
#include <QWidget>

namespace Velmora {

// One drawn symbol at a fixed size: plain in its colour, or white on a
// rounded tile of the blue gradient (the pages' header icons).
class SymbolView : public QWidget
{
    Q_OBJECT
public:
    enum class Background { none, blueTile };

    SymbolView(const QString &symbol, int size, const QColor &colour, Background background = Background::none,
        QWidget *parent = nullptr);

    void setSymbol(const QString &symbol, const QColor &colour);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_symbol;
    QColor m_colour;
    Background m_background;
};

} // namespace Velmora
