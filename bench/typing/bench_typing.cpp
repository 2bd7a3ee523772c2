// Characters per second from a final dictation result to the text in the
// focused window of another program, through the hub's typing queue, pump
// and X11 typist, for ASCII and for mixed CJK text; beside it `xdotool type`
// on the same text in the same run. Both count wrong characters (the edit
// distance between what was meant and what the field holds); ours must be 0.
//
//   build/bench/typing/bench_typing [runs]
//
// Without $DISPLAY it starts a private Xvfb of its own.
#include "app/mainmenu.h"
#include "tests/support/privatexserver.h"
#include "tests/support/targetwindow.h"
#include "tests/support/testenv.h"
#include "platform/typist.h"
#include "platform/x11/xtesttypist.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QVector>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace {

// Levenshtein distance over code points.
int wrongCharacters(const QString &want, const QString &got)
{
    const QVector<uint> a = want.toUcs4(), b = got.toUcs4();
    QVector<int> prev(b.size() + 1), cur(b.size() + 1);
    for (int j = 0; j <= b.size(); ++j)
        prev[j] = j;
    for (int i = 1; i <= a.size(); ++i) {
        cur[0] = i;
        for (int j = 1; j <= b.size(); ++j)
            cur[j] = std::min({prev[j] + 1, cur[j - 1] + 1, prev[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
        std::swap(prev, cur);
    }
    return prev[b.size()];
}

struct Result {
    double cps = 0;
    int wrong = 0;
};

// Runs the event loop until the field holds `want`, or has not changed for
// `quietMs` once `finished` says the typist is done; returns the time of the
// field's last change, from `clock`'s start.
qint64 waitForField(TargetWindow &target, const QString &want, const QElapsedTimer &clock,
                    const std::function<bool()> &finished, int quietMs = 1500)
{
    QString last = target.text();
    qint64 changed = clock.elapsed();
    while (clock.elapsed() < 120000) {
        target.waitForText(want, 20);
        const QString now = target.text();
        if (now != last) {
            last = now;
            changed = clock.elapsed();
        }
        if (now == want)
            return changed;
        if (finished() && clock.elapsed() - changed > quietMs)
            break;
    }
    return changed;
}

Result oursOnce(Widget &hub, TargetWindow &target, const QString &text)
{
    target.clear();
    target.refocus();
    hub.typingQueue().forgetText();   // a new take
    hub.resetTxtQueue();
    QElapsedTimer clock;
    clock.start();
    hub.sendTxtToCurWin(text);   // the final result arrives
    const qint64 ms = waitForField(target, text, clock, [&hub] {
        return hub.txtQueued() == 0 && platform::typist().waitIdle(0);
    });
    return {text.toUcs4().size() * 1000.0 / qMax<qint64>(ms, 1), wrongCharacters(text, target.text())};
}

Result xdotoolOnce(TargetWindow &target, const QString &text)
{
    target.clear();
    target.refocus();
    QProcess xdotool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    xdotool.setProcessEnvironment(env);
    QElapsedTimer clock;
    clock.start();
    xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("type"), text});
    const qint64 ms = waitForField(target, text, clock,
                                   [&xdotool] { return xdotool.state() == QProcess::NotRunning; });
    xdotool.waitForFinished(10000);
    return {text.toUcs4().size() * 1000.0 / qMax<qint64>(ms, 1), wrongCharacters(text, target.text())};
}

Result median(QVector<Result> runs)
{
    std::sort(runs.begin(), runs.end(), [](const Result &a, const Result &b) { return a.cps < b.cps; });
    Result r = runs[runs.size() / 2];
    r.wrong = 0;
    for (const Result &x : runs)
        r.wrong = std::max(r.wrong, x.wrong);
    return r;
}

} // namespace

// The measurement, with everything that talks to the X server inside.
int measure(int argc, char *argv[])
{
    QApplication app(argc, argv);
    initAppResources();
    const int runs = argc > 1 ? qMax(1, atoi(argv[1])) : 3;
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) {
        std::fprintf(stderr, "bench_typing: xdotool is not installed (apt-get install xdotool)\n");
        return 1;
    }
    platform::XTestTypist typist;
    platform::setTypist(&typist);
    Widget hub;
    TargetWindow target;
    if (!target.start()) {
        std::fprintf(stderr, "bench_typing: the typing target did not come up\n");
        return 1;
    }

    QString ascii;
    while (ascii.size() < 400)
        ascii += QStringLiteral("The quick brown fox jumps over the lazy dog, 0123456789 (ok?) ");
    const QString mixed = QString::fromUtf8(
        "今天天气很好，我们下午三点在会议室开会。Meeting at 3pm in room 12。"
        "こんにちは、今日はいい天気ですね。カタカナとひらがなと漢字のテスト。"
        "请把报告发给王经理，谢谢！明日の予定を確認してください。北京、上海、广州和深圳。");

    struct Row {
        const char *name;
        QString text;
    };
    const Row rows[] = {{"ASCII", ascii}, {"mixed CJK", mixed}};

    std::printf("typing, %d runs each (median characters per second; wrong characters: worst run)\n", runs);
    std::printf("%-10s %6s | %14s %6s | %14s %6s\n", "text", "chars", "ambertide c/s", "wrong", "xdotool c/s",
                "wrong");
    int oursWrong = 0;
    for (const Row &row : rows) {
        QVector<Result> ours, xdo;
        for (int i = 0; i < runs; ++i) {
            ours << oursOnce(hub, target, row.text);
            xdo << xdotoolOnce(target, row.text);
        }
        const Result o = median(ours), x = median(xdo);
        oursWrong += o.wrong;
        std::printf("%-10s %6d | %14.1f %6d | %14.1f %6d\n", row.name, int(row.text.toUcs4().size()), o.cps,
                    o.wrong, x.cps, x.wrong);
        std::fflush(stdout);
    }
    typist.waitIdle(5000);
    platform::setTypist(nullptr);
    return oursWrong == 0 ? 0 : 2;
}

int main(int argc, char *argv[])
{
    return runWithXServer(argc, argv, [](int argc, char *argv[]) {
        qunsetenv("QT_QPA_PLATFORM");
        // The hub's debug lines would bury the table.
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &msg) {
            if (type != QtDebugMsg && type != QtInfoMsg)
                std::fprintf(stderr, "%s\n", qPrintable(msg));
        });
        testenv::useFreshDirs();
        testenv::writeAppFile("option.ini", "[General]\nchangelang=2\nfriststart=1\n");
        return measure(argc, argv);
    });
}
