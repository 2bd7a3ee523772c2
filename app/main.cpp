#include "platform/appdirs.h"
#include "app/appresources.h"
#include "app/mainmenu.h"
#include "platform/display.h"
#include "platform/screen.h"
#include "platform/singleinstance.h"

#include <QApplication>
#include <QDebug>
#include <QFile>
#include <QTranslator>

#include <cstdio>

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

    const QString noSession = platform::x11SessionProblem();
    if (!noSession.isEmpty()) {
        fprintf(stderr, "%s\n", qPrintable(noSession));
        return 1;
    }

    QApplication a(argc, argv);
    initAppResources();
    a.setQuitOnLastWindowClosed(false);

    Widget w;
    w.show();
    // The hub's bottom edge 20 px below the full-screen area, 10 px from its
    // right edge.
    w.move(screen::placeFromFullScreen(w.size(), 10, -20));

    // The device keys; never deleted, their grabs end with the process.
    registerDeviceKeys(&w);
    qDebug() << "device keys set";

    QTranslator qtTranslator;
    qtTranslator.load(QStringLiteral(":/TranFile/qt_zh_CN.qm"));
    QCoreApplication::installTranslator(&qtTranslator);
    QTranslator widgetsTranslator;
    widgetsTranslator.load(QStringLiteral(":/TranFile/widgets.qm"));
    QCoreApplication::installTranslator(&widgetsTranslator);

    return a.exec();
}
