#include "platform/appdirs.h"
#include "app/appresources.h"
#include "app/mainmenu.h"
#include "platform/session.h"
#include "platform/typist.h"
#include "platform/singleinstance.h"

#include <QApplication>
#include <QDebug>
#include <QFile>
#include <QTranslator>

// A second start only leaves the marker that the running instance polls.
void createfile()
{
    if (!appdirs::leaveMarker())
        qDebug() << "second start: no marker left for the running instance";
}

int main(int argc, char **argv)
{
    SingleInstance instance(QStringLiteral("ambertide"));
    if (!instance.tryAcquire()) {
        createfile();
        return 0;
    }

    QApplication a(argc, argv);
    initAppResources();
    a.setQuitOnLastWindowClosed(false);

    Widget w;
    w.show();
    w.placePanel();

    // The device keys; never deleted, their grabs end with the process.
    registerDeviceKeys(&w);
    qDebug() << "device keys set";

    QTranslator qtTranslator;
    qtTranslator.load(QStringLiteral(":/TranFile/qt_zh_CN.qm"));
    QCoreApplication::installTranslator(&qtTranslator);
    QTranslator widgetsTranslator;
    widgetsTranslator.load(QStringLiteral(":/TranFile/widgets.qm"));
    QCoreApplication::installTranslator(&widgetsTranslator);

    // The end of the session (the X server gone, SIGTERM, SIGHUP) ends it as Exit does.
    platform::endWithSession([&w] { w.SlotQuitActionTrigger(); });

    const int result = a.exec();
    platform::typist().finish();
    return result;
}
