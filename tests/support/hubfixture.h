#pragma once
#include "app/mainmenu.h"
#include "tests/support/fakeshell.h"
#include "tests/support/faketypist.h"
#include "tests/support/standinhttpserver.h"
#include "tests/support/standiniat.h"
#include "tests/support/standinpartnerstt.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// Reply bodies of the text services as the stand-in serves them.
namespace standinreplies {
// The translation service's answer (8000 is success, 9002 a refused text).
QByteArray translated(const QString &text, int code = 8000);
// The AIUI service's chat answer to what it heard.
QByteArray aiuiChat(const QString &heard, const QString &answer);
} // namespace standinreplies

// The running hub against stand-ins, for the tests of its roads: a fresh
// application directory, the translation and AIUI services played by one
// stand-in over TLS (the test CA trusted), optionally the two speech
// services as well, and the shell and the typist recorded. A test class
// derives from it beside QObject and calls startHub() in a test and
// stopHub() in its cleanup().
class HubFixture
{
protected:
    enum Peers { TextServices, SpeechServicesToo };

    ~HubFixture();

    // A hub in a fresh application directory whose stored settings are
    // `option` (keys of the section General after friststart=1).
    void startHub(const QByteArray &option, Peers peers = TextServices);
    // The parts, for a test that prepares the directory itself: the
    // stand-ins written into the current directory's service.ini, then the
    // recorded shell and typist and the hub.
    void startPeers(Peers peers = TextServices);
    void makeHub();
    // Everything, the hub first.
    void stopHub();

    // For initTestCase: the test CA must be usable, and only the desktop
    // entries of xdgData take part, none of this machine's.
    void prepareTestCase();

    // The text of a box of the result window, and whether a part of it is
    // shown (found by their object names).
    QString dockText(const char *name) const;
    bool dockShown(const char *name) const;

    // The body of request i of the text stand-in.
    QString requestBody(int i) const;
    // The addresses handed to the shell so far.
    QStringList openedUrls() const;

    std::unique_ptr<StandInHttpServer> http;
    std::unique_ptr<StandInPartnerStt> stt;
    std::unique_ptr<StandInIat> iat;
    std::unique_ptr<FakeShell> shell;
    std::unique_ptr<FakeTypist> typist;
    std::unique_ptr<Widget> hub;
    QTemporaryDir xdgData;   // the only applications folder once prepareTestCase ran
};
