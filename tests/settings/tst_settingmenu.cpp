// The settings window as a real window under the window manager: navigation
// and its looks per interface language, pages, skins, the language list, the
// result window's request, close and drag.
#include "settings/settingmenu.h"
#include "commands/cmdconone.h"
#include "commands/cmdkeyfile.h"
#include "commands/cmdset.h"
#include "commands/softwareinf.h"
#include "core/settingslink.h"
#include "settings/helpset.h"
#include "settings/mouseset.h"
#include "settings/otherset.h"
#include "settingstest.h"
#include "windows/dockwnd.h"
#include "tests/support/formchild.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QWidget>

#include <memory>

using settingstest::freshOptions;
using settingstest::stored;

// Builds a settings window on freshly written options, works it with real mouse clicks and checks
// the page shown, the looks of its buttons and what reaches option.ini. The window is made anew in
// each test and destroyed in cleanup, which also empties the request string shared with the result
// window. Two numbers are watched side by side: shownPage follows every switch, while currentpage
// follows the user's clicks and the result window's request but not changesettingmenu. Looks are
// recognised by comparing style sheets with hidden template buttons in the same form.
class TestSettingMenu : public QObject
{
    Q_OBJECT

    std::unique_ptr<SettingMenu> menu;

    void build(const QByteArray &option)
    {
        freshOptions(option);
        // The options must be on disk before the constructor runs, because the tests expect the
        // new window to show the stored language and skin.
        menu = std::make_unique<SettingMenu>();
    }
    void showAndWait()
    {
        menu->show();
        // show() only asks for the window; waiting for exposure lets the window manager map it
        // before a test clicks, paints or takes a screenshot.
        QVERIFY(QTest::qWaitForWindowExposed(menu.get()));
    }

    QString style(const char *name) const
    {
        return formChild<QWidget>(menu.get(), "widget")->findChild<QPushButton *>(QLatin1String(name))->styleSheet();
    }
    // The looks of the three navigation buttons as template names
    // ("btn0_03" ...), in the order b_subiaoset, b_cmdset, b_otherset.
    QStringList navLooks() const
    {
        QStringList out;
        for (QPushButton *b :
             {formChild<QPushButton>(menu.get(), "b_subiaoset"), formChild<QPushButton>(menu.get(), "b_cmdset"),
              formChild<QPushButton>(menu.get(), "b_otherset")}) {
            // The question mark remains when no template has the same style sheet, so an unknown
            // look fails the comparison with a visible reason instead of shortening the list.
            QString found = QStringLiteral("?");
            // A look counts as the template's when the two style sheets are equal as text. Should
            // two templates share a sheet, the last one found gives the name. The skin buttons
            // btn_chang1 to btn_chang5 cannot be mistaken for templates, being radio buttons.
            for (QPushButton *t : formChild<QWidget>(menu.get(), "widget")->findChildren<QPushButton *>())
                if (t->objectName().startsWith(QLatin1String("btn")) && t->styleSheet() == b->styleSheet())
                    found = t->objectName();
            out << found;
        }
        return out;
    }

private slots:
    void initTestCase() { windowtest::setLangId(0); }
    void cleanup()
    {
        // The window goes before the string is cleared, so no request left by a failed test can
        // open the next test's window.
        menu.reset();
        mousesettingstr.clear();
    }

    void construction()
    {
        build("");
        QCOMPARE(menu->size(), QSize(760, 495));
        QVERIFY(menu->windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(menu->windowFlags() & Qt::Tool);
        QVERIFY(!menu->isVisible());
        // The order in the stack fixes the page numbers used throughout these tests: 0 languages,
        // 1 commands, 2 other settings, 3 help, 4 software catalogue. Inserting a page would shift
        // them.
        QCOMPARE(formChild<QStackedWidget>(menu.get(), "stackedWidget")->count(), 5);
        QCOMPARE(formChild<QStackedWidget>(menu.get(), "stackedWidget")->widget(0), menu->mousesetpage());
        QCOMPARE(formChild<QStackedWidget>(menu.get(), "stackedWidget")->widget(1), menu->cmdsetpage());
        QCOMPARE(formChild<QStackedWidget>(menu.get(), "stackedWidget")->widget(2), menu->othersetpage());
        QCOMPARE(formChild<QStackedWidget>(menu.get(), "stackedWidget")->widget(3), menu->helpsetpage());
        QCOMPARE(formChild<QStackedWidget>(menu.get(), "stackedWidget")->widget(4), menu->softwareinfpage());
        // The start page is the command editor, in its selected look.
        QCOMPARE(menu->shownPage(), 1);
        QCOMPARE(menu->currentpage, 1);
        // With no language stored the template group is 0. Only the middle name has the selected
        // form, 11 instead of 01, because the command editor is the start page.
        QCOMPARE(navLooks(), QStringList({"btn0_03", "btn0_11", "btn0_02"}));
        showAndWait();
        // This has to follow showing the window: isVisible() is false for any child of a hidden
        // window, so earlier the checks would pass without proving anything.
        for (QPushButton *t : formChild<QWidget>(menu.get(), "widget")->findChildren<QPushButton *>())
            if (t->objectName().startsWith(QLatin1String("btn")))
                QVERIFY(!t->isVisible());
        QVERIFY(!formChild<QWidget>(menu.get(), "widget_2")->isVisible());
        QVERIFY(!formChild<QListWidget>(menu.get(), "listWidget")->isVisible());
        // The corners are cut away with radius 21.
        QVERIFY(!menu->mask().contains(QPoint(1, 1)));
        // x = 380 is the middle of the 760 wide window, where the top edge must remain. The corner
        // point (1, 1) is about 28 pixels from the arc's centre (21, 21), beyond the radius of 21,
        // and so is cut off.
        QVERIFY(menu->mask().contains(QPoint(380, 1)));
        QVERIFY(menu->mask().contains(QPoint(380, 250)));
    }

    // The hub's calls switch pages without touching currentpage.
    void hubCallsLeaveCurrentPage_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QStringList>("looks");
        // The digit after btn is the language id, here 2. The selected form adds 10 to the plain
        // number: 03 becomes 13, 01 becomes 11 and 02 becomes 12, so each row has at most one name
        // with a raised number.
        QTest::newRow("languages") << 0 << QStringList({"btn2_13", "btn2_01", "btn2_02"});
        QTest::newRow("commands") << 1 << QStringList({"btn2_03", "btn2_11", "btn2_02"});
        QTest::newRow("F21: other settings") << 2 << QStringList({"btn2_03", "btn2_01", "btn2_12"});
        QTest::newRow("help: all plain") << 3 << QStringList({"btn2_03", "btn2_01", "btn2_02"});
    }
    void hubCallsLeaveCurrentPage()
    {
        QFETCH(int, page);
        build("changelang=2\n");
        menu->changesettingmenu(page);
        QCOMPARE(menu->shownPage(), page);
        // The value is still the one from construction, even when another page is shown.
        QCOMPARE(menu->currentpage, 1);
        QTEST(navLooks(), "looks");
        menu->changesettingmenu(9);   // outside the stack: the page stays
        QCOMPARE(menu->shownPage(), page);
    }

    // Every page under every interface language, and the template group.
    void pagesPerLanguage_data()
    {
        QTest::addColumn<int>("langid");
        QTest::addColumn<QString>("group");
        QTest::newRow("simplified Chinese") << 0 << "btn0_";
        QTest::newRow("traditional Chinese") << 1 << "btn1_";
        QTest::newRow("English") << 2 << "btn2_";
        QTest::newRow("Japanese") << 3 << "btn3_";
        // Ids without a template group of their own, such as 255 and 7, must fall back to English
        // rather than leave the buttons without a look.
        QTest::newRow("255: English") << 255 << "btn2_";
        QTest::newRow("7: English") << 7 << "btn2_";
    }
    void pagesPerLanguage()
    {
        QFETCH(int, langid);
        QFETCH(QString, group);
        build("changelang=" + QByteArray::number(langid) + "\n");
        showAndWait();
        const struct {
            QPushButton *button;
            int page;
        } nav[] = {{formChild<QPushButton>(menu.get(), "b_subiaoset"), 0},
                   {formChild<QPushButton>(menu.get(), "b_cmdset"), 1},
                   {formChild<QPushButton>(menu.get(), "b_otherset"), 2},
                   {formChild<QPushButton>(menu.get(), "help_btn"), 3}};
        // Unlike the hub's calls, a click moves both numbers, so shownPage and currentpage must
        // agree after each one.
        for (const auto &n : nav) {
            QTest::mouseClick(n.button, Qt::LeftButton);
            QCOMPARE(menu->shownPage(), n.page);
            QCOMPARE(menu->currentpage, n.page);
            // Only the group is tested here; a button without a matching template gives the
            // question mark and fails as well.
            for (const QString &look : navLooks())
                QVERIFY2(look.startsWith(group), qPrintable(look));
            // Ids 7 and 255 use the English look, so pictures are taken just for the four
            // languages 0 to 3.
            if (langid <= 3) {
                windowtest::paintNow(menu.get());
                windowtest::screenshot(menu.get(), QStringLiteral("settingmenu_page%1_lang%2").arg(n.page).arg(langid));
            }
        }
    }

    void skins()
    {
        build("");
        showAndWait();
        QRadioButton *buttons[] = {
            formChild<QRadioButton>(menu.get(), "btn_chang1"), formChild<QRadioButton>(menu.get(), "btn_chang2"),
            formChild<QRadioButton>(menu.get(), "btn_chang3"), formChild<QRadioButton>(menu.get(), "btn_chang4"),
            formChild<QRadioButton>(menu.get(), "btn_chang5")};
        menu->changesettingmenu(0);
        for (int k = 0; k < 5; ++k) {
            // Choosing a skin closes the panel, so every round has to open it again before its
            // radio button can be clicked.
            QTest::mouseClick(formChild<QPushButton>(menu.get(), "change_btn"), Qt::LeftButton);
            QVERIFY(formChild<QWidget>(menu.get(), "widget_2")->isVisible());
            QVERIFY(!formChild<QListWidget>(menu.get(), "listWidget")->isVisible());
            if (k == 0)
                windowtest::screenshot(menu.get(), QStringLiteral("settingmenu_skinpanel"));
            // A radio button reacts on its indicator and label, not necessarily across its whole
            // area, so the click goes near the top left corner instead of the default centre.
            QTest::mouseClick(buttons[k], Qt::LeftButton, {}, QPoint(8, 8));
            QVERIFY(!formChild<QWidget>(menu.get(), "widget_2")->isVisible());
            for (int j = 0; j < 5; ++j)
                QCOMPARE(buttons[j]->isChecked(), j == k);
            // Skin 0 has no number in its file name: k = 0 gives set_bg.png, k = 3 gives
            // set_bg3.png.
            const QString image = k == 0 ? QStringLiteral("set_bg.png") : QStringLiteral("set_bg%1.png").arg(k);
            QCOMPARE(formChild<QStackedWidget>(menu.get(), "stackedWidget")->styleSheet(),
                     QStringLiteral("background-image:url(:/new_interface/") + image + QLatin1Char(')'));
            QCOMPARE(stored()->get_changeskin(), k);
            for (int page = 0; page <= 3; ++page) {
                menu->changesettingmenu(page);
                windowtest::paintNow(menu.get());
                windowtest::screenshot(menu.get(), QStringLiteral("settingmenu_skin%1_page%2").arg(k).arg(page));
            }
            // Each round starts from page 0 again, whichever page was pictured last.
            menu->changesettingmenu(0);
        }
        // After a restart the stored skin shows and no button is checked.
        menu = std::make_unique<SettingMenu>();
        // The loop ended with k = 4, so the new window has to read that value back from the
        // options.
        QCOMPARE(formChild<QStackedWidget>(menu.get(), "stackedWidget")->styleSheet(),
                 QStringLiteral("background-image:url(:/new_interface/set_bg4.png)"));
        for (QRadioButton *b :
             {formChild<QRadioButton>(menu.get(), "btn_chang1"), formChild<QRadioButton>(menu.get(), "btn_chang2"),
              formChild<QRadioButton>(menu.get(), "btn_chang3"), formChild<QRadioButton>(menu.get(), "btn_chang4"),
              formChild<QRadioButton>(menu.get(), "btn_chang5")})
            QVERIFY(!b->isChecked());
    }

    void skinOutsideRangeKeepsTheFormsBackground_data()
    {
        QTest::addColumn<QByteArray>("value");
        // The skins run from 0 to 4. The rows cover a number above, one below, a missing value and
        // text, none of which may lead to a file name such as set_bg7.png.
        QTest::newRow("7") << QByteArray("7");
        QTest::newRow("-1") << QByteArray("-1");
        QTest::newRow("empty") << QByteArray("");
        QTest::newRow("not a number") << QByteArray("blue");
    }
    void skinOutsideRangeKeepsTheFormsBackground()
    {
        QFETCH(QByteArray, value);
        build("changeskin=" + value + "\n");
        const QString sheet = formChild<QStackedWidget>(menu.get(), "stackedWidget")->styleSheet();
        // The form's sheet may hold more than the image, so this looks for the path inside it,
        // where skins() compares the whole sheet.
        QVERIFY2(sheet.contains(QLatin1String(":/new_interface/set_bg.png")), qPrintable(sheet));
    }

    // A row of the list: option.ini at once, page 0 in the new language.
    void languageList()
    {
        build("changelang=0\n");
        // This saved command provides the row at index 1 whose type label is read below. The
        // window already exists, so the editor must reload its list to pick the entry up.
        cmdkeyfile::save(QStringLiteral("notes||2||/home/me/notes.txt"));
        menu->cmdsetpage()->reloadllist();
        showAndWait();
        QTest::mouseClick(formChild<QPushButton>(menu.get(), "b_otherset"), Qt::LeftButton);
        // The first row differs from the stored language 0. Row 1 comes twice, because picking the
        // language already in use must also close the list and lead to page 0. The last row
        // returns to simplified Chinese.
        for (int row : {3, 1, 1, 2, 0}) {
            QTest::mouseClick(formChild<QPushButton>(menu.get(), "changlang_btn"), Qt::LeftButton);
            QVERIFY(formChild<QListWidget>(menu.get(), "listWidget")->isVisible());
            QVERIFY(!formChild<QWidget>(menu.get(), "widget_2")->isVisible());
            if (row == 3)
                windowtest::screenshot(menu.get(), QStringLiteral("settingmenu_languagelist"));
            // visualItemRect gives viewport coordinates, so the click below is sent to the
            // viewport and not to the list widget around it.
            const QRect r = formChild<QListWidget>(menu.get(), "listWidget")
                                ->visualItemRect(formChild<QListWidget>(menu.get(), "listWidget")->item(row));
            QTest::mouseClick(formChild<QListWidget>(menu.get(), "listWidget")->viewport(), Qt::LeftButton, {},
                              r.center());
            QCOMPARE(stored()->get_langid(), row);
            QCOMPARE(menu->shownPage(), 0);
            QCOMPARE(menu->currentpage, 0);
            QVERIFY(!formChild<QListWidget>(menu.get(), "listWidget")->isVisible());
            const QString group = QStringLiteral("btn%1_").arg(row);
            // Page 0 is selected in the new group: row 3 must give btn3_13, btn3_01 and btn3_02.
            QCOMPARE(navLooks(), QStringList({group + "13", group + "01", group + "02"}));
            // The command editor's rows and word hint follow at once.
            const char *fileType[] = {"文件", "文件", "File", "ファイルのア"};
            // The label texts are ordered by language id, which equals the row in the list, so row
            // 2 expects "File".
            QCOMPARE(formChild<QLabel>(menu->cmdsetpage()->rows().at(1), "page6_type")->text(),
                     QString::fromUtf8(fileType[row]));
            QCOMPARE(formChild<QLineEdit>(menu->cmdsetpage(), "TE_NAME")->placeholderText().isEmpty(), false);
        }
        QCOMPARE(formChild<QListWidget>(menu.get(), "listWidget")->count(), 4);
        QCOMPARE(formChild<QListWidget>(menu.get(), "listWidget")->item(3)->text(), QStringLiteral("日本語"));
    }

    // The result window's settings link: page 0 within 200 ms of its ring, pop-ups
    // closed, the request served once.
    void resultWindowRequest()
    {
        build("");
        // The wait is longer than the 200 ms allowed for an answer below, so a window that opened
        // without a request would be noticed.
        QTest::qWait(300);
        QVERIFY(!menu->isVisible());   // no request: left alone
        showAndWait();
        QTest::mouseClick(formChild<QPushButton>(menu.get(), "change_btn"), Qt::LeftButton);
        QVERIFY(formChild<QWidget>(menu.get(), "widget_2")->isVisible());
        // The window is hidden with its skin panel still open, so the request has to close the
        // panel as well as bring the window back.
        menu->hide();
        // The request is stored before the ring, since the ring carries no text and the window
        // must find the string when it answers. An empty string afterwards shows that the request
        // was taken.
        mousesettingstr = QString(22, QLatin1Char('1'));
        SettingsLink::instance().ring();
        QTRY_VERIFY_WITH_TIMEOUT(menu->isVisible(), 200);
        QCOMPARE(menu->shownPage(), 0);
        QCOMPARE(menu->currentpage, 0);
        QVERIFY(mousesettingstr.isEmpty());
        QVERIFY(!formChild<QWidget>(menu.get(), "widget_2")->isVisible());
        QVERIFY(!formChild<QListWidget>(menu.get(), "listWidget")->isVisible());
        // Through the result window's own link.
        QTest::mouseClick(formChild<QPushButton>(menu.get(), "b_otherset"), Qt::LeftButton);
        CDockWnd dock;
        // The click above left the window on page 2, so a return to page 0 can only come from this
        // call. The result window is never shown; calling its slot is enough.
        QVERIFY(QMetaObject::invokeMethod(&dock, "clicked_tx_cyc_2", Qt::DirectConnection));
        QTRY_COMPARE_WITH_TIMEOUT(menu->shownPage(), 0, 2000);
        QVERIFY(mousesettingstr.isEmpty());
    }

    void closeOnlyHides()
    {
        build("changeskin=2\nchangelang=1\n");
        showAndWait();
        QTest::mouseClick(formChild<QPushButton>(menu.get(), "b_otherset"), Qt::LeftButton);
        // The file is read after the page change, so the comparison covers the close alone:
        // closing must not write a single byte.
        const QByteArray before = testenv::readAppFile("option.ini");
        QTest::mouseClick(formChild<QPushButton>(menu.get(), "exit_btn"), Qt::LeftButton);
        QTRY_VERIFY(!menu->isVisible());
        QCOMPARE(testenv::readAppFile("option.ini"), before);
        QCOMPARE(menu->shownPage(), 2);
        // The page is changed while the window is hidden and must still be there when it is shown
        // again.
        menu->changesettingmenu(3);
        showAndWait();
        QCOMPARE(menu->shownPage(), 3);
    }

    // Nothing the user can press reaches page 4.
    void noControlReachesTheCatalogue()
    {
        build("");
        showAndWait();
        // Hidden buttons, among them the templates, are passed over, and so are those on the pages
        // in the stack. What gets clicked are the buttons of the window's own frame.
        for (QPushButton *b : menu->findChildren<QPushButton *>()) {
            if (!b->isVisible() ||
                b->parentWidget() == formChild<QStackedWidget>(menu.get(), "stackedWidget")->widget(2) ||
                formChild<QStackedWidget>(menu.get(), "stackedWidget")->isAncestorOf(b))
                continue;
            QTest::mouseClick(b, Qt::LeftButton);
            QVERIFY2(menu->shownPage() != 4, qPrintable(b->objectName()));
            // The close button hides the window, and in a hidden window the remaining buttons
            // would count as invisible and be skipped, so it is shown again.
            if (!menu->isVisible())
                showAndWait();
        }
    }

    void drag()
    {
        build("");
        showAndWait();
        const QPoint start = menu->pos();
        QTest::mousePress(menu.get(), Qt::LeftButton, {}, QPoint(60, 60));
        // The global position carries the movement, while the local one stays at the press point.
        // The left button is given as held in buttons(), with NoButton as the cause, as Qt does
        // for moves.
        QMouseEvent move(QEvent::MouseMove, QPointF(60, 60), QPointF(menu->mapToGlobal(QPoint(100, 90))),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(menu.get(), &move);
        QTest::mouseRelease(menu.get(), Qt::LeftButton, {}, QPoint(100, 90));
        // From (60, 60) to (100, 90) makes a shift of (40, 30). The window manager may apply it
        // late, so the position is polled.
        QTRY_COMPARE(menu->pos(), start + QPoint(40, 30));
    }
};

AMBERTIDE_TEST_MAIN(TestSettingMenu)
#include "tst_settingmenu.moc"
