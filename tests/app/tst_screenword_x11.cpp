// Screen-word translation end to end on the real X server: a drag over text
// selected in another program's window shows the button at the pointer, a
// click on it shows the stand-in's translation in the result window; what
// selects nothing shows nothing; the user's clipboard and the typing target
// stay as they were.
#include "app/mainmenu.h"
#include "app/screenwordcapture.h"
#include "core/inifileinf.h"
#include "platform/mousewatch.h"
#include "tests/support/formchild.h"
#include "tests/support/logcapture.h"
#include "tests/support/hubfixture.h"
#include "tests/support/standinhttpserver.h"
#include "tests/support/targetwindow.h"
#include "tests/support/testca.h"
#include "tests/support/testenv.h"
#include "tests/support/xtestpointer.h"
#include "windows/dockwnd.h"
#include "windows/screemwordtb.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QScreen>
#include <QTextBrowser>
#include <QX11Info>
#include <QtTest>

#include <X11/Xlib.h>

#include <memory>

namespace {
const QString kSelected = QStringLiteral("hello screen words");

// Where a window really stands on the screen.
QRect onScreen(QWidget *w)
{
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(QX11Info::display(), Window(w->winId()), QX11Info::appRootWindow(), 0, 0, &x, &y, &child);
    return QRect(QPoint(x, y), w->size());
}

// Counts the times a widget was shown.
class ShowCounter : public QObject
{
public:
    int shows = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Show)
            ++shows;
        return false;
    }
};
} // namespace

using standinreplies::translated;

class TestScreenWordX11 : public QObject, public HubFixture
{
    Q_OBJECT

    TargetWindow target;
    XTestPointer mouse;
    ShowCounter counter;
    QRect field;
    int textWidth = 0;

    void startHub(int screenword)
    {
        HubFixture::startHub("changelang=2\nscreenword=" + QByteArray::number(screenword)
                             + "\nscreenlangstr=3\nscreentranlangstr=0\n");
        hub->screenwordtb()->installEventFilter(&counter);
        counter.shows = 0;
        QVERIFY(platform::mouseWatch().isInstalled());
    }

    QPoint fieldPoint(int x) const { return QPoint(field.x() + x, field.center().y()); }
    // Over the text: from its first letter to past its end.
    void dragOverText() { mouse.drag(fieldPoint(4), fieldPoint(textWidth + 12)); }
    // Over the bare screen, far from every window.
    void dragOverNothing() { mouse.drag(QPoint(200, 700), QPoint(320, 760)); }

    // Every step of a drag before this one has run when a drag over nothing
    // has been read (the steps run in order, 250 ms after the release).
    void waitForReadOfNothing(LogCapture &log)
    {
        const int before = log.count("screen word: selection of 0 characters");
        IniFileInf ini;
        ini.set_screenword(1);
        dragOverNothing();
        QTRY_VERIFY(log.count("screen word: selection of 0 characters") > before);
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(TestCa::shared().isValid(), qPrintable(TestCa::shared().errorString()));
        QVERIFY(mouse.isOpen());
        QVERIFY(target.start());
        QVERIFY(target.setText(kSelected));
        field = target.where(&textWidth);
        QVERIFY(!field.isEmpty());
        QVERIFY(textWidth > 20);
    }

    void cleanup() { stopHub(); }

    void dragOverTextTranslates()
    {
        // The user's clipboard holds a text and an image.
        auto *mime = new QMimeData;
        mime->setText(QStringLiteral("the user's own text"));
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        mime->setImageData(image);
        QApplication::clipboard()->setMimeData(mime);

        startHub(1);
        http->enqueue(StandInResponse::json(translated("你好，屏幕上的词")));
        dragOverText();
        const QPoint releasedAt = fieldPoint(textWidth + 12);
        QTRY_VERIFY(hub->screenwordtb()->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(hub->screenwordtb()));
        QCOMPARE(hub->screenwordtb()->screenText, kSelected);
        QTRY_COMPARE(onScreen(hub->screenwordtb()).topLeft(), releasedAt);
        // The keyboard focus stayed where the text was selected.
        QVERIFY(!hub->screenwordtb()->isActiveWindow());
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(QX11Info::display(), &focus, &revert);
        QVERIFY(focus != Window(hub->screenwordtb()->winId()));
        QVERIFY(QApplication::primaryScreen()->grabWindow(0).save(
            QDir(testenv::outputDir()).filePath("screenword_button.png")));

        mouse.moveTo(onScreen(hub->screenwordtb()).center());
        mouse.click();
        QTRY_COMPARE(formChild<QTextBrowser>(hub->dockwnd(), "label_Title_F")->toPlainText(),
                     QStringLiteral("你好，屏幕上的词"));
        QCOMPARE(formChild<QTextBrowser>(hub->dockwnd(), "label_Title_Y")->toPlainText(), kSelected);
        QVERIFY(hub->dockwnd()->isVisible());
        QVERIFY(!hub->screenwordtb()->isVisible());
        // The click on the button did not take the focus either.
        XGetInputFocus(QX11Info::display(), &focus, &revert);
        QVERIFY(focus != Window(hub->screenwordtb()->winId()));
        QCOMPARE(http->requests().size(), 1);
        const QJsonObject body =
            QJsonDocument::fromJson(http->requests().first().body).object().value("body").toObject();
        QCOMPARE(body.value("content").toString(), kSelected);
        QCOMPARE(body.value("sourceTid").toString(), QStringLiteral("3"));
        QCOMPARE(body.value("targetTid").toString(), QStringLiteral("0"));
        QVERIFY(QTest::qWaitForWindowExposed(hub->dockwnd()));
        QVERIFY(hub->dockwnd()->grab().save(QDir(testenv::outputDir()).filePath("screenword_result.png")));

        // Typed nowhere; the clipboard as it was.
        QCOMPARE(target.text(), kSelected);
        QCOMPARE(target.history(), QStringList{kSelected});
        const QMimeData *now = QApplication::clipboard()->mimeData();
        QVERIFY(now);
        QCOMPARE(now->text(), QStringLiteral("the user's own text"));
        QVERIFY(now->hasImage());
        QCOMPARE(qvariant_cast<QImage>(now->imageData()).pixelColor(3, 3), QColor(Qt::red));
    }

    // A plain click on the text and a drag that selects nothing (the text
    // selected before is still PRIMARY) show no button.
    void clickAndEmptyDragShowNothing()
    {
        startHub(1);
        LogCapture log;
        mouse.moveTo(fieldPoint(textWidth / 2));
        mouse.click();
        dragOverNothing();
        QTRY_COMPARE(log.count("screen word: selection of 0 characters"), 1);
        waitForReadOfNothing(log);
        QCOMPARE(counter.shows, 0);
        QVERIFY(http->requests().isEmpty());
    }

    // Screen-word translation off: a drag over text shows nothing, and the
    // next renewal leaves the watch off; on again, it comes back.
    void featureOff()
    {
        startHub(0);
        LogCapture log;
        dragOverText();
        waitForReadOfNothing(log);
        QCOMPARE(log.count("screen word: selection of"), 1);
        QCOMPARE(counter.shows, 0);

        IniFileInf ini;
        ini.set_screenword(0);
        QVERIFY(QMetaObject::invokeMethod(hub.get(), "RunMousecheck"));
        QVERIFY(!platform::mouseWatch().isInstalled());
        ini.set_screenword(1);
        QVERIFY(QMetaObject::invokeMethod(hub.get(), "RunMousecheck"));
        QVERIFY(platform::mouseWatch().isInstalled());
    }

    // Quitting stops the renewal and the copy timers and removes the watch.
    void quitRemovesWatch()
    {
        startHub(1);
        ScreenWordCapture &capture = hub->screenWord();
        QVERIFY(capture.isRenewing());
        QCOMPARE(capture.renewInterval(), 10000);
        // A drag has just ended.
        capture.mouseEvent(platform::MouseWatch::LeftDown, 0);
        capture.mouseEvent(platform::MouseWatch::Move, 0);
        capture.mouseEvent(platform::MouseWatch::LeftUp, 0);
        QVERIFY(capture.copyPending());
        hub->SlotQuitActionTrigger();
        QVERIFY(!capture.isRenewing());
        QVERIFY(!capture.copyPending());
        QVERIFY(!platform::mouseWatch().isInstalled());
    }
};

AMBERTIDE_TEST_MAIN(TestScreenWordX11)
#include "tst_screenword_x11.moc"
