/*
 * Queues exit(0) on the application object, so the loop ends after the current event.
 */
#include "app/endapplication.h"

#include <QCoreApplication>

namespace Velmora {

void endApplication()
{
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

} // namespace Velmora
