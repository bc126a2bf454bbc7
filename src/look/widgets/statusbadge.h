#pragma once

#include "look/badge.h"

#include <QWidget>

namespace Velmora {

// A badge (look/badge.h) as a widget: always its own size, read out to
// assistive tools by its text.
class StatusBadge : public QWidget
{
    Q_OBJECT
public:
    explicit StatusBadge(QWidget *parent = nullptr);

    void set(const Badge::Look &look);
    const Badge::Look &look() const { return m_look; }
    QString text() const { return m_look.text; }
    QColor colour() const { return m_look.colour; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Badge::Look m_look;
};

} // namespace Velmora
