// The command editor page as a user works it, under X with the window
// manager: adding, refusing, selecting and deleting commands, and what
// cmdkey.ini holds afterwards.
#include "commands/cmdconone.h"
#include "commands/cmdkeyfile.h"
#include "commands/cmdset.h"
#include "tests/commands/commandfixture.h"
#include "tests/support/formchild.h"
#include "tests/support/testenv.h"
#include "tests/windows/windowtest.h"
#include "windows/mouseshowdialogex.h"

#include <QApplication>
#include <QCheckBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QWidget>
#include <QtTest>

#include <memory>

// Works the command editor page through real clicks and key events, then checks its three views of
// the same data: the list in memory, the rows on screen and the text in cmdkey.ini. A case usually
// seeds the file, opens the page, acts on named form children and compares all three. The file has
// to be written before openPage, because the page reads it during construction. Notices and the
// delete question appear in the page's own dialog, which the cases read and answer by widget name.
class TestCmdset : public QObject
{
    Q_OBJECT

    std::unique_ptr<cmdset> page;

    // Assigning over an existing page would build the new one while the old one still lives, so
    // cases that open a second page reset the first beforehand. The wait matters because the
    // helpers below send clicks and keys to visible widgets.
    void openPage()
    {
        page = std::make_unique<cmdset>();
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    }

    // rows() also returns the header and the fillers that pad a short list; both are left out
    // here. The pointers are good only until the page rebuilds its rows, so call this again after
    // an add, a delete or a reload instead of keeping the list.
    QList<cmdconone *> commandRows() const
    {
        QList<cmdconone *> list;
        for (cmdconone *row : page->rows())
            if (row->isCommandRow() && !row->entry().isEmpty())
                list << row;
        return list;
    }

    // Gives the words as the rows show them, which can differ from the file: an entry with too few
    // fields shows the form's preset word.
    QStringList titles() const
    {
        QStringList t;
        for (cmdconone *row : commandRows())
            t << row->getTitlestring();
        return t;
    }

    // Types as a user does: ASCII from the keyboard, the rest committed by
    // an input method.
    static void typeInto(QLineEdit *field, const QString &text)
    {
        // One event per character lets the field's filter run after each one, as in real typing;
        // the ellipsis rows of wordFilter depend on that. The loop steps by QChar, so a character
        // outside the basic plane would arrive as two halves.
        for (const QChar c : text) {
            if (c.unicode() < 0x80) {
                QTest::keyClick(field, c.toLatin1());
            } else {
                QInputMethodEvent commit;
                commit.setCommitString(QString(c));
                QCoreApplication::sendEvent(field, &commit);
            }
        }
    }

    // Types into the add panel as a user does and presses Add.
    void add(const QString &word, int type, const QString &target)
    {
        // The field is emptied first because a refused add leaves the typed word in place, and a
        // second add would then append to it.
        formChild<QLineEdit>(page.get(), "TE_NAME")->clear();
        formChild<QLineEdit>(page.get(), "TE_NAME")->setFocus();
        typeInto(formChild<QLineEdit>(page.get(), "TE_NAME"), word);
        // A type other than program or file falls back to the web address button.
        QRadioButton *radio = type == FuncProgram ? formChild<QRadioButton>(page.get(), "radio_two")
                              : type == FuncFile  ? formChild<QRadioButton>(page.get(), "radio_three")
                                                  : formChild<QRadioButton>(page.get(), "radio_one");
        QTest::mouseClick(radio, Qt::LeftButton);
        // The target is set directly, without key events, so only the word goes through simulated
        // typing.
        formChild<QLineEdit>(page.get(), "TE_LINK")->setText(target);
        QTest::mouseClick(formChild<QPushButton>(page.get(), "AddContent"), Qt::LeftButton);
    }

    // An empty result means that no notice is showing. It also covers a visible dialog on another
    // page, such as the delete question, so it does not prove that the dialog is closed.
    QString notice() const
    {
        return page->msgdialog->isVisible() &&
                       formChild<QStackedWidget>(page->msgdialog, "stackedWidget")->currentIndex() == PageTextNotice
                   ? formChild<QLabel>(page->msgdialog, "sourcelang_title_8")->text()
                   : QString();
    }

    // A click toggles the box: calling this twice for one row clears it again.
    void check(cmdconone *row)
    {
        // The box's indicator is at the row's left edge; the labels cover the rest.
        QTest::mouseClick(formChild<QCheckBox>(row, "page6_cb"), Qt::LeftButton, {}, QPoint(12, 25));
    }

private slots:
    void init()
    {
        testenv::freshAppDir();
        // Most expected texts below are the English ones, so the language is set before the page
        // is built. Cases for other languages change it afterwards.
        windowtest::setLangId(2);
    }

    void cleanup()
    {
        // The page can be null here if a case ends before openPage. The dialog is reached through
        // the page, so it has to be hidden before the reset.
        if (page)
            page->msgdialog->hide();
        page.reset();
    }

    void missingFileIsCreatedEmpty()
    {
        openPage();
        QVERIFY(QFile::exists(cmdkeyfile::path()));
        QCOMPARE(cmdkeyfile::read(), QString());
        QSettings raw(cmdkeyfile::path(), QSettings::IniFormat);
        // read() returns an empty string for a missing file too, so the key itself is looked up to
        // prove that the page wrote it.
        QVERIFY(raw.contains("cmdkey"));
        // A header and three fillers; All, Reverse and Delete are grey.
        QCOMPARE(page->rows().size(), 4);
        QVERIFY(commandRows().isEmpty());
        QVERIFY(formChild<QPushButton>(page.get(), "ChangeContent1")->isVisible());
        QVERIFY(formChild<QPushButton>(page.get(), "ChangeRevContent1")->isVisible());
        QVERIFY(formChild<QPushButton>(page.get(), "DelContent1")->isVisible());
        // The grey twin lies over its button, so the click lands on it.
        const QPoint centre = formChild<QPushButton>(page.get(), "ChangeContent")->geometry().center();
        // childAt returns the topmost child at a point, which is the widget a real click would
        // reach. The point comes from geometry(), in the coordinates of the button's parent, so
        // the check relies on the button lying directly in widget_2.
        QCOMPARE(formChild<QWidget>(page.get(), "widget_2")->childAt(centre),
                 formChild<QPushButton>(page.get(), "ChangeContent1"));
        windowtest::screenshot(page.get(), "cmdset-empty");
    }

    void readingCleansTheFile()
    {
        // Five lines become three: the empty line and the repeated "a||0||x" go, and the order of
        // the rest stays. "short||1" has only two fields, yet it is kept in the list and in the
        // file instead of being thrown away.
        writeCommands({"a||0||x", "", "a||0||x", "b||1||y", "short||1"});
        openPage();
        QCOMPARE(page->cmdlist, (QStringList{"a||0||x", "b||1||y", "short||1"}));
        QCOMPARE(cmdkeyfile::read(), QStringLiteral("a||0||x\nb||1||y\nshort||1"));
        // Header, three command rows, no filler; the short entry shows the
        // form's word and no type.
        QCOMPARE(page->rows().size(), 4);
        QCOMPARE(titles(), (QStringList{"a", "b", QStringLiteral("京东")}));
        // Code 1 is shown as a type name in the interface language; the target stands in a text
        // browser, hence toPlainText.
        QCOMPARE(formChild<QLabel>(commandRows().at(1), "page6_type")->text(), QStringLiteral("Programs"));
        QCOMPARE(formChild<QTextBrowser>(commandRows().at(1), "page6_con")->toPlainText(), QStringLiteral("y"));
        QVERIFY(formChild<QLabel>(commandRows().at(2), "page6_type")->text().isEmpty());
        QVERIFY(!formChild<QPushButton>(page.get(), "ChangeContent1")->isVisible());
    }

    // A list that is clean already is not written again at the page's
    // construction (a start on a full disk must not put it at risk), nor at
    // a second one: the same file, untouched.
    void cleanListIsNotRewritten()
    {
        writeCommands({"a||0||x", "b||1||y"});
        const QByteArray before = testenv::readAppFile("cmdkey.ini");
        const QFileInfo was(cmdkeyfile::path());
        QTest::qWait(20);
        openPage();
        // The first page is gone before the second is built, so the second one reads whatever the
        // first left on disk.
        page.reset();
        openPage();
        QCOMPARE(page->cmdlist, (QStringList{"a||0||x", "b||1||y"}));
        // Comparing the raw bytes also catches a rewrite that would read back the same but be
        // escaped or laid out differently.
        QCOMPARE(testenv::readAppFile("cmdkey.ini"), before);
        QCOMPARE(QFileInfo(cmdkeyfile::path()).lastModified(), was.lastModified());
    }

    void addsEachType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("typeName");
        QTest::newRow("web address") << int(FuncWebsite) << "京东" << "www.jd.com" << "URL";
        QTest::newRow("program") << int(FuncProgram) << "editor" << "/usr/bin/gedit" << "Programs";
        // The leading blank is deliberate: the word is stored and shown untrimmed, so the entry is
        // " notes||2||/home/me/notes.txt".
        QTest::newRow("file") << int(FuncFile) << " notes" << "/home/me/notes.txt" << "File";
    }

    void addsEachType()
    {
        QFETCH(int, type);
        QFETCH(QString, word);
        QFETCH(QString, target);
        openPage();
        add(word, type, target);
        const QString entry = word + "||" + QString::number(type) + "||" + target;
        // List and file must both change at once: there is no separate save step after Add.
        QCOMPARE(page->cmdlist, QStringList{entry});
        QCOMPARE(cmdkeyfile::read(), entry);
        QCOMPARE(commandRows().size(), 1);
        QCOMPARE(formChild<QLabel>(commandRows().first(), "page6_title")->text(), word);
        QTEST(formChild<QLabel>(commandRows().first(), "page6_type")->text(), "typeName");
        // The panel is ready for the next command.
        QVERIFY(formChild<QLineEdit>(page.get(), "TE_NAME")->text().isEmpty() &&
                formChild<QLineEdit>(page.get(), "TE_LINK")->text().isEmpty());
        // Whatever type was added, the choice returns to the web address button, so the next add
        // does not inherit the last type.
        QVERIFY(formChild<QRadioButton>(page.get(), "radio_one")->isChecked() &&
                !formChild<QRadioButton>(page.get(), "radio_two")->isChecked());
        QVERIFY(!formChild<QPushButton>(page.get(), "Btn_User")->isVisible());
        QVERIFY(page->checkedlist.isEmpty());
        QVERIFY(notice().isEmpty());
    }

    void refusesWhatItCannotStore_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("notice");
        // The notices are compared character for character, with their outer blanks and the
        // full-width exclamation mark.
        const QString empty = QStringLiteral(" T The parameter is empty, adding failed！");
        QTest::newRow("empty word and target") << "" << "" << empty;
        QTest::newRow("empty target") << "word" << "" << empty;
        // A word of blanks alone counts as empty, although blanks around or inside a real word are
        // kept.
        QTest::newRow("three spaces") << "   " << "x" << empty;
        // The comparison of words ignores case: "Notepad" collides with the stored "notepad". The
        // different target makes no difference.
        QTest::newRow("duplicate, other case") << "Notepad" << "y" << " The command word already exists. ";
        // Single and double bars pass the filter of the word field, so the refusal has to happen
        // when Add is pressed.
        QTest::newRow("|| in the word")
            << "a||b" << "x" << " The command word and the path cannot hold \"||\" or a line break, adding failed! ";
        QTest::newRow("|| in the target")
            << "c" << "x||1||y" << " The command word and the path cannot hold \"||\" or a line break, adding failed! ";
    }

    void refusesWhatItCannotStore()
    {
        QFETCH(QString, word);
        QFETCH(QString, target);
        // One stored command serves as the probe: a refused add must leave both the file and the
        // visible rows exactly as they were.
        writeCommands({"notepad||1||/usr/bin/gedit"});
        openPage();
        add(word, FuncWebsite, target);
        QTEST(notice(), "notice");
        QCOMPARE(cmdkeyfile::read(), QStringLiteral("notepad||1||/usr/bin/gedit"));
        QCOMPARE(titles(), QStringList{"notepad"});
        // The fields keep what was typed.
        QCOMPARE(formChild<QLineEdit>(page.get(), "TE_LINK")->text(), target);
    }

    void wordFilter_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("ascii punctuation") << "a.b,c" << "abc";
        // A single ellipsis has to survive because the characters come one at a time: the first
        // one stays in the field, and only when the second arrives is the pair removed.
        QTest::newRow("double ellipsis") << "你好……" << "你好";
        QTest::newRow("single ellipsis") << "你好…" << "你好…";
        QTest::newRow("kept characters") << "a b|c_d!?" << "a b|c_d!?";
        // The full-width brackets, comma and full stop go, and the four characters between them
        // close up.
        QTest::newRow("full-width") << "【打开】《文件》，。" << "打开文件";
    }

    void wordFilter()
    {
        QFETCH(QString, typed);
        openPage();
        formChild<QLineEdit>(page.get(), "TE_NAME")->setFocus();
        typeInto(formChild<QLineEdit>(page.get(), "TE_NAME"), typed);
        QTEST(formChild<QLineEdit>(page.get(), "TE_NAME")->text(), "kept");
    }

    void selectAllReverseAndDelete()
    {
        // Five commands leave no need for fillers, and their distinct words make it visible which
        // ones a step selected or removed.
        writeCommands({"baidu||0||www.baidu.com", "two||0||b", "three||0||c", "four||0||d", "five||0||e"});
        openPage();
        QCOMPARE(commandRows().size(), 5);
        QVERIFY(formChild<QPushButton>(page.get(), "DelContent1")->isVisible());

        check(commandRows().at(0));
        check(commandRows().at(2));
        // checkedlist holds whole entries, not row numbers or words, so it can be compared
        // directly with lines of the file.
        QCOMPARE(page->checkedlist, (QStringList{"baidu||0||www.baidu.com", "three||0||c"}));
        QVERIFY(!formChild<QPushButton>(page.get(), "DelContent1")->isVisible());

        // Reverse flips every box: the other three are checked now.
        QTest::mouseClick(formChild<QPushButton>(page.get(), "ChangeRevContent"), Qt::LeftButton);
        // Rows 0 and 2 were checked, so the flip leaves rows 1, 3 and 4, listed in row order.
        QCOMPARE(page->checkedlist, (QStringList{"two||0||b", "four||0||d", "five||0||e"}));
        // All checks the rest; twice in a row changes nothing.
        QTest::mouseClick(formChild<QPushButton>(page.get(), "ChangeContent"), Qt::LeftButton);
        QCOMPARE(page->checkedlist.size(), 5);
        // The second press must not add entries again: checkedlist stays at five instead of
        // growing to ten.
        QTest::mouseClick(formChild<QPushButton>(page.get(), "ChangeContent"), Qt::LeftButton);
        QCOMPARE(page->checkedlist.size(), 5);

        // Delete asks about the number; the other button keeps everything.
        QTest::mouseClick(formChild<QPushButton>(page.get(), "DelContent"), Qt::LeftButton);
        QVERIFY(page->msgdialog->isVisible());
        QCOMPARE(formChild<QStackedWidget>(page->msgdialog, "stackedWidget")->currentIndex(), int(PageQuestion));
        QCOMPARE(formChild<QLabel>(page->msgdialog, "msgcontent")->text(), QStringLiteral("Whether to delete \"5\"?"));
        // btn_ok_6 is the button that declines. The dialog closes, and neither the commands nor
        // the boxes change.
        QTest::mouseClick(formChild<QPushButton>(page->msgdialog, "btn_ok_6"), Qt::LeftButton);
        QVERIFY(!page->msgdialog->isVisible());
        QCOMPARE(page->cmdlist.size(), 5);
        QCOMPARE(page->checkedlist.size(), 5);

        // Down to one checked command: the question names its word.
        QTest::mouseClick(formChild<QPushButton>(page.get(), "ChangeRevContent"), Qt::LeftButton);
        check(commandRows().at(0));
        check(commandRows().at(3));
        QTest::mouseClick(formChild<QPushButton>(page.get(), "DelContent"), Qt::LeftButton);
        // Two commands are checked here, so the question gives their number;
        // deleteQuestionPerLanguage covers the form with the word.
        QCOMPARE(formChild<QLabel>(page->msgdialog, "msgcontent")->text(), QStringLiteral("Whether to delete \"2\"?"));
        // btn_ok_5 confirms. Rows 0 and 3, "baidu" and "four", go from the list, the file and the
        // screen, and the selection is emptied with them.
        QTest::mouseClick(formChild<QPushButton>(page->msgdialog, "btn_ok_5"), Qt::LeftButton);
        QCOMPARE(page->cmdlist, (QStringList{"two||0||b", "three||0||c", "five||0||e"}));
        QCOMPARE(cmdkeyfile::read(), QStringLiteral("two||0||b\nthree||0||c\nfive||0||e"));
        QCOMPARE(titles(), (QStringList{"two", "three", "five"}));
        QVERIFY(page->checkedlist.isEmpty());
        QVERIFY(formChild<QPushButton>(page.get(), "DelContent1")->isVisible());

        // Reopened, the page shows the same list.
        page.reset();
        openPage();
        QCOMPARE(titles(), (QStringList{"two", "three", "five"}));
    }

    void deleteQuestionPerLanguage_data()
    {
        QTest::addColumn<int>("langid");
        QTest::addColumn<QString>("question");
        QTest::newRow("0") << 0 << QStringLiteral("是否删除\"baidu\"?");
        QTest::newRow("1") << 1 << QStringLiteral("是否刪除\"baidu\"?");
        QTest::newRow("2") << 2 << QStringLiteral("Whether to delete \"baidu\"?");
        // The Japanese sentence puts the word in without quotation marks, unlike the other three.
        QTest::newRow("3") << 3 << QStringLiteral("baiduを削除しますか");
    }

    void deleteQuestionPerLanguage()
    {
        QFETCH(int, langid);
        // The second command stays unchecked. It shows that the word in the question comes from
        // the selection and not from the size of the list.
        writeCommands({"baidu||0||www.baidu.com", "x||1||/bin/true"});
        // The language is set before the page is built here, whereas languages() changes it on an
        // open page.
        windowtest::setLangId(langid);
        openPage();
        check(commandRows().at(0));
        QTest::mouseClick(formChild<QPushButton>(page.get(), "DelContent"), Qt::LeftButton);
        QTEST(formChild<QLabel>(page->msgdialog, "msgcontent")->text(), "question");
    }

    void deleteAllEmptiesTheList()
    {
        writeCommands({"a||0||x"});
        openPage();
        QTest::mouseClick(formChild<QPushButton>(page.get(), "ChangeContent"), Qt::LeftButton);
        QTest::mouseClick(formChild<QPushButton>(page.get(), "DelContent"), Qt::LeftButton);
        QTest::mouseClick(formChild<QPushButton>(page->msgdialog, "btn_ok_5"), Qt::LeftButton);
        QVERIFY(page->cmdlist.isEmpty());
        QCOMPARE(cmdkeyfile::read(), QString());
        // With the last command gone the page is back at the layout of an empty list, the header
        // and three fillers, and the grey twins cover their buttons again.
        QCOMPARE(page->rows().size(), 4);
        QVERIFY(formChild<QPushButton>(page.get(), "ChangeContent1")->isVisible() &&
                formChild<QPushButton>(page.get(), "ChangeRevContent1")->isVisible());
    }

    // Every text follows the interface language; a change of language
    // rebuilds the rows with their type names in the new language.
    void languages_data()
    {
        QTest::addColumn<int>("langid");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("typeName");
        QTest::addColumn<QString>("header");
        QTest::newRow("0") << 0 << "设置您的专属指令" << "文件" << "指令词";
        QTest::newRow("1") << 1 << "設置您的專屬指令" << "文件" << "指令詞";
        QTest::newRow("2") << 2 << "Set up your own instructions" << "File" << "Instructions";
        QTest::newRow("3") << 3 << "指示設定" << "ファイルのア" << "指示キーワード";
    }

    void languages()
    {
        QFETCH(int, langid);
        writeCommands({"notes||2||/home/me/notes.txt", "baidu||0||www.baidu.com"});
        // The page opens in English and changes afterwards, so texts left over from construction
        // would show up as failures in the other languages.
        openPage();
        windowtest::setLangId(langid);
        // A change of language takes two calls after the id is set: this one for the page's own
        // texts, and reloadllist for the rows, whose type names are made when they are built.
        page->changeinputtext();
        page->reloadllist();
        windowtest::paintNow(page.get());
        // The rows are fetched after the reload, since the earlier ones were replaced. They are
        // painted before their labels are read.
        for (cmdconone *row : page->rows())
            windowtest::paintNow(row);
        QTEST(formChild<QLabel>(page.get(), "commandtitle")->text(), "title");
        QTEST(formChild<QLabel>(commandRows().first(), "page6_type")->text(), "typeName");
        QTEST(formChild<QLabel>(page->rows().first(), "page7_title")->text(), "header");
        // The button pictures carry the language in their file name: id 0 gives url_btn_cn.png, id
        // 3 gives url_btn_ja.png, and English has no suffix.
        const QString suffix = langid == 2 ? QString() : langid == 0 ? "_cn" : langid == 1 ? "_ft" : "_ja";
        QVERIFY(formChild<QRadioButton>(page.get(), "radio_one")->styleSheet().contains("url_btn" + suffix + ".png"));
        QVERIFY(windowtest::drawsAllGlyphs(formChild<QLabel>(page.get(), "commandtitle1"),
                                           formChild<QLabel>(page.get(), "commandtitle1")->text()));
        windowtest::screenshot(page.get(), QStringLiteral("cmdset-lang%1").arg(langid));
    }

    void hostileFiles_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("commands");
        // Inside the quotes each \n becomes a line break, which gives three incomplete or odd
        // lines and some empty ones. The empty ones are dropped and the others kept as they are;
        // the broken text after the value does not disturb the list.
        QTest::newRow("broken lines") << QByteArray("[General]\ncmdkey=\"a||0\\n||||\\nb||x||y\\n\\n\"\n[oops\ngarbage\n")
                                      << QStringList{"a||0", "||||", "b||x||y"};
        // An empty list in this column means that no exact result is demanded; the case then
        // checks only that rows, list and file agree.
        QTest::newRow("unterminated quote") << QByteArray("[General]\ncmdkey=\"a||0||x\\nb||1||y\n") << QStringList();
        QTest::newRow("invalid UTF-8") << QByteArray("[General]\ncmdkey=\xff\xfe||1||\xc3(\\nok||0||z\n") << QStringList();
        // The explicit length is needed because the data starts with a zero byte, at which a plain
        // C string would end.
        QTest::newRow("not INI at all") << QByteArray("\x00\x01\x02 binary", 11) << QStringList();
    }

    void hostileFiles()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, commands);
        testenv::writeAppFile("cmdkey.ini", file);
        openPage();
        if (!commands.isEmpty())
            QCOMPARE(page->cmdlist, commands);
        // One row per command; what was read is written back whole.
        QCOMPARE(commandRows().size(), page->cmdlist.size());
        // Holds for an empty list too: joining nothing gives the empty string that read() must
        // return.
        QCOMPARE(cmdkeyfile::read(), page->cmdlist.join('\n'));
    }

    void hugeFileKeepsEveryCommand()
    {
        QStringList entries;
        // An entry with a five-digit number is 72 characters long, and its line break takes two
        // more in the file, so 100000 of them come to roughly 7.4 million bytes, above the limit
        // checked below.
        for (int i = 0; i < 100000; ++i)
            entries << QStringLiteral("word%1||0||https://example.test/%1/padding-padding-padding-padding").arg(i);
        writeCommands(entries);
        QVERIFY(QFileInfo(cmdkeyfile::path()).size() > 7 * 1000 * 1000);
        openPage();
        QCOMPARE(page->cmdlist.size(), entries.size());
        // Only the widgets are capped. The list keeps all commands, so code that needs the full
        // set must use cmdlist and not the rows.
        QCOMPARE(commandRows().size(), cmdset::kMaxRows);
        // A word of a command beyond the rows is still a duplicate.
        add("WORD99999", FuncWebsite, "x");
        QCOMPARE(notice(), QStringLiteral(" The command word already exists. "));
        // Entries joined by line breaks have one break fewer than entries, here 99999: the refused
        // add wrote nothing, and the capped view did not shorten the file.
        QCOMPARE(cmdkeyfile::read().count('\n'), entries.size() - 1);
    }
};

AMBERTIDE_TEST_MAIN(TestCmdset)
#include "tst_cmdset.moc"
