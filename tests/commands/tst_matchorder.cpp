// The orders in which a spoken command meets the local matchers: a text that
// every matcher takes is taken by the first of the order; with that one
// out of the way, by the next.
#include "commands/aiuiappliccation.h"
#include "tests/commands/commandfixture.h"
#include "tests/support/fakeshell.h"
#include "windows/mouseshowdialogex.h"
#include "tests/support/testenv.h"

#include <QApplication>
#include <QtTest>

using MatchOrder = aiuiAppliccation::MatchOrder;
Q_DECLARE_METATYPE(MatchOrder)

namespace {
// Every matcher takes it: a shutdown word (as the test sets them), a user
// command, an installed program and the built-in calculator.
const QString kText = QStringLiteral("计算器");
const QString kOwnCommand = QStringLiteral("url http://www.calc.test");
} // namespace

class TestMatchOrder : public QObject
{
    Q_OBJECT
    ProgramStubs programs;
    QTemporaryDir xdgData;   // the only applications folder
    QString savedWords;

    // Which matcher acted on the text: what it left in the shell's record
    // and the message dialog.
    QString actor(bool acted, const FakeShell &shell, const aiuiAppliccation &app) const
    {
        const QStringList calls = shell.summary();
        if (!acted)
            return QStringLiteral("none");
        if (calls.contains(kOwnCommand))
            return QStringLiteral("own commands");
        if (!calls.filter(QRegularExpression("^application ")).isEmpty())
            return QStringLiteral("installed programs");
        if (calls.contains("program " + programs.program("gnome-calculator")))
            return QStringLiteral("built-in targets");
        if (calls.isEmpty() && app.msgdialog()->isVisible())
            return QStringLiteral("shutdown words");
        return calls.join(QStringLiteral(", "));
    }

    // Takes the matcher that acted out of the way of the next round.
    static void disable(const QString &matcher, aiuiAppliccation &app)
    {
        if (matcher == QLatin1String("shutdown words"))
            closesystemstr = QStringLiteral("poweroff");
        else if (matcher == QLatin1String("own commands"))
            writeCommands({});
        else if (matcher == QLatin1String("installed programs")) {
            writeSoftwareList({});
            app.readsoftdata();
        }
    }

private slots:
    void initTestCase()
    {
        QDir().mkpath(xdgData.path() + "/applications");
        qputenv("XDG_DATA_HOME", QFile::encodeName(xdgData.path()));
        qputenv("XDG_DATA_DIRS", QFile::encodeName(xdgData.path() + QStringLiteral("/none")));
        savedWords = closesystemstr;
    }

    void init()
    {
        const QString appDir = testenv::freshAppDir();
        closesystemstr = QStringLiteral("poweroff|") + kText;
        writeCommands({kText + QStringLiteral("||0||www.calc.test")});
        const QString file = xdgData.path() + QStringLiteral("/applications/calc.desktop");
        QFile entry(file);
        QVERIFY(entry.open(QIODevice::WriteOnly));
        entry.write("[Desktop Entry]\nType=Application\nName=calc\nExec="
                    + QFile::encodeName(makeExecutable(appDir, QStringLiteral("calc"))) + "\n");
        entry.close();
        writeSoftwareList({QStringLiteral("{\"name\":\"%1\",\"softpath\":\"%1|%2,0|%3|%2\"}").arg(kText, file, appDir)});
    }

    void cleanupTestCase() { closesystemstr = savedWords; }

    void order_data()
    {
        QTest::addColumn<MatchOrder>("order");
        QTest::addColumn<QStringList>("actors");   // round by round
        QTest::newRow("Mandarin in China")
            << MatchOrder::MandarinInChina
            << QStringList{"shutdown words", "own commands", "installed programs", "none"};
        QTest::newRow("other speech")
            << MatchOrder::OtherSpeech
            << QStringList{"own commands", "installed programs", "shutdown words", "built-in targets"};
        QTest::newRow("after the translation")
            << MatchOrder::AfterTranslation
            << QStringList{"own commands", "installed programs", "shutdown words", "built-in targets"};
        QTest::newRow("after the AIUI reply")
            << MatchOrder::AfterAiuiReply << QStringList{"own commands", "installed programs", "none"};
    }

    void order()
    {
        QFETCH(MatchOrder, order);
        FakeShell shell;
        aiuiAppliccation app;
        QStringList seen;
        for (int round = 0; round < 5; ++round) {
            shell.calls.clear();
            app.msgdialog()->hide();
            seen << actor(app.runMatchers(order, kText), shell, app);
            if (seen.last() == QLatin1String("none") || seen.last() == QLatin1String("built-in targets"))
                break;
            disable(seen.last(), app);
        }
        QTEST(seen, "actors");
    }
};

AMBERTIDE_TEST_MAIN(TestMatchOrder)
#include "tst_matchorder.moc"
