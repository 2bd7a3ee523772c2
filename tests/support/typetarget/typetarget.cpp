// A plain text field in a process of its own: the window that typing tests
// and benchmarks type into. It takes the keyboard focus, prints "ready" once
// it has it and then "text <base64 of the UTF-8 text>" after every change.
// A line "focus" on its input takes the focus again; "clear" empties the field;
// "set <base64>" sets its text; "where" prints "where x y w h textwidth": the
// field's screen rectangle and the width its text takes.
#include <QApplication>
#include <QLineEdit>
#include <QSocketNotifier>
#include <QTimer>
#include <QX11Info>

#include <cstdio>
#include <unistd.h>

#include <X11/Xlib.h>

// Does the X server give the keyboard focus to this window? (Qt's own idea of
// the active window lags behind a focus change for a while.)
static bool hasXFocus(const QWidget &w)
{
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(QX11Info::display(), &focus, &revert);
    return focus == Window(w.winId());
}

static void say(const QByteArray &line)
{
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QLineEdit edit;
    edit.setWindowTitle(QStringLiteral("typetarget"));
    edit.setMinimumWidth(900);
    edit.move(40, 40);
    QObject::connect(&edit, &QLineEdit::textChanged, [](const QString &t) {
        say("text " + t.toUtf8().toBase64());
    });
    // A terminal would run a command here.
    QObject::connect(&edit, &QLineEdit::returnPressed, [] { say("return"); });

    // Until the focus is ours (and stays so for a few polls) it is asked for
    // again, from Qt and from the X server directly.
    bool wantFocus = true;
    int focusedPolls = 0;
    auto takeFocus = [&edit] {
        edit.show();
        edit.raise();
        edit.activateWindow();
        edit.setFocus();
        if (!hasXFocus(edit)) {
            XSetInputFocus(QX11Info::display(), Window(edit.winId()), RevertToParent, CurrentTime);
            XFlush(QX11Info::display());
        }
    };
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!wantFocus)
            return;
        if (edit.isActiveWindow() && edit.hasFocus() && hasXFocus(edit)) {
            if (++focusedPolls >= 3) {
                wantFocus = false;
                say("ready");
            }
        } else {
            focusedPolls = 0;
            takeFocus();
        }
    });
    poll.start(20);

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buf[256];
        const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
        if (n <= 0) {
            app.quit();
            return;
        }
        const QByteArray cmd = QByteArray(buf, int(n)).trimmed();
        if (cmd.startsWith("set ")) {
            edit.setText(QString::fromUtf8(QByteArray::fromBase64(cmd.mid(4))));
            return;
        }
        if (cmd == "where") {
            const QPoint at = edit.mapToGlobal(QPoint(0, 0));
            const int textWidth = edit.fontMetrics().horizontalAdvance(edit.text());
            say(QStringLiteral("where %1 %2 %3 %4 %5")
                    .arg(at.x()).arg(at.y()).arg(edit.width()).arg(edit.height()).arg(textWidth).toUtf8());
            return;
        }
        if (cmd.contains("clear"))
            edit.clear();
        if (cmd.contains("focus")) {
            wantFocus = true;
            focusedPolls = 0;
        }
    });

    takeFocus();
    return app.exec();
}
