#include "platform/appdirs.h"
#include "app/appresources.h"
#include "app/mainmenu.h"
#include "platform/display.h"
#include "platform/session.h"
#include "platform/typist.h"
#include "platform/singleinstance.h"
#include "platform/wholefile.h"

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

// A marker from before this start was left for an instance that has gone
// since; it asks nothing of this one.
void discardOldMarker()
{
    if (appdirs::takeMarker() == appdirs::Marker::Taken)
        qDebug() << "marker: left before this start, not a request; removed";
}

int main(int argc, char **argv)
{
    // Past a file size limit a write fails, as on a full disk, and the
    // process goes on (the sound library's shared memory, a settings file).
    wholefile::letWritesFailPastSizeLimit();

    const QString noSession = platform::x11SessionProblem();
    if (!noSession.isEmpty()) {
        fprintf(stderr, "%s\n", qPrintable(noSession));
        return 1;
    }

    SingleInstance instance(QStringLiteral("ambertide"));
    if (!instance.tryAcquire()) {
        createfile();
        return 0;
    }
    discardOldMarker();
    instance.waitForPrevious();

    // None of our windows draws with OpenGL. Without this, every top-level
    // widget asks for a surface that could, and Qt's X11 plug-in loads the
    // GLX integration, and with it the driver's software rasteriser (some
    // 50 MB), into every run. Unlike QT_XCB_GL_INTEGRATION=none it changes
    // nothing for the programs we start.
    QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets);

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

    // A start made while this instance ends becomes the next one.
    platform::whenEnding([&instance] { instance.handOver(); });
    // The end of the session (the X server gone, SIGTERM, SIGHUP) ends it as Exit does.
    platform::endWithSession([&w] { w.SlotQuitActionTrigger(); });

    const int result = a.exec();
    platform::typist().finish();
    return result;
}
