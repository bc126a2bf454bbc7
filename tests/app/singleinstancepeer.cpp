// The new instance of a restart, reduced to its hold on the display: it
// adopts the lock it inherited, waits for the instance that started it to
// end, notes that in `marker`, then answers reopens until it is ended.
//   singleinstancepeer <runtime folder> <display key> <marker file>
#include "app/singleinstance.h"

#include <QCoreApplication>
#include <QFile>

using Velmora::SingleInstance;

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 4)
        return 2;
    SingleInstance instance(SingleInstance::place(arguments[1], arguments[2]));
    if (instance.claim() != SingleInstance::Claim::Successor)
        return 3;
    if (!instance.takeOver(5000))
        return 4;
    QFile marker(arguments[3]);
    if (!marker.open(QIODevice::WriteOnly))
        return 5;
    marker.write("up\n");
    marker.close();
    instance.listen();
    return application.exec();
}
