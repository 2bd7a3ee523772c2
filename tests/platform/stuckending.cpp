// A program that ends as the application does, through platform/session,
// and whose clean-up then waits for good (as Qt's wait for a host look-up
// that never answers does). Run by tst_quitbackstop.
//   stuckending quit    asks to quit, then waits after its event loop
//   stuckending xbroke  Qt's own X connection broke: Qt says so, then its
//                       exit handlers wait
#include "platform/session.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <unistd.h>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const bool xbroke = argc > 1 && std::strcmp(argv[1], "xbroke") == 0;
    platform::whenEnding([] { std::fputs("stuckending: ending begun\n", stderr); });
    platform::endWithSession([] { platform::quitApplication(); });
    QTimer::singleShot(0, [xbroke] {
        if (xbroke)
            qWarning("The X11 connection broke (error 1). Did the X11 server die?");
        else
            platform::quitApplication();
    });
    if (!xbroke)
        app.exec();
    else
        app.processEvents();
    std::fputs("stuckending: waiting for good\n", stderr);
    for (;;)
        ::pause();
}
