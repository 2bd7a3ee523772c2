// The language page as a real widget: its lists per country and interface
// language, every chooser written to option.ini, the swaps, the refill that
// the geo-IP lookup calls, and bad stored values. The roads that read the
// choices are run in tst_pageroads.
#include "settings/mouseset.h"
#include "settingstest.h"

#include "core/langnametables.h"
#include "tests/support/formchild.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <memory>

using settingstest::freshOptions;
using settingstest::stored;

// Runs the language page against an option.ini written for each case, and checks that the widgets
// and the stored values agree after construction, a pick, a swap and a refill. build() writes the
// options and then creates the page, whose constructor reads and repairs them; stored() shows what
// was written back. The spoken language is kept as a row of its list, the other choices as a code
// that code() looks up for a box's current row. Rows depend on the country: the "CN" list has 126
// entries and the other 112, so code 18 is row 18 in one and row 4 in the other.
class TestMouseSet : public QObject
{
    Q_OBJECT

    std::unique_ptr<mouseset> page;

    void build(const QByteArray &option)
    {
        freshOptions(option);
        page = std::make_unique<mouseset>();
    }
    // A box without a current row has index -1, for which value() gives an empty string; that
    // equals no expected code, so the comparison fails cleanly. The listen and sourcelang boxes
    // are compared by row instead, because the extra "CN" rows shift them against the codes.
    QString code(QComboBox *box) const { return page->transcodelist.value(box->currentIndex()); }

private slots:
    // Runs after every test function and after every row of a data-driven one, so no page outlives
    // the option.ini it was built from.
    void cleanup() { page.reset(); }

    // First start: no option.ini, no country yet.
    void firstStart()
    {
        testenv::freshAppDir();
        page = std::make_unique<mouseset>();
        for (QComboBox *box :
             {formChild<QComboBox>(page.get(), "listen"), formChild<QComboBox>(page.get(), "sourcelang"),
              formChild<QComboBox>(page.get(), "translang"), formChild<QComboBox>(page.get(), "sourcelang_2"),
              formChild<QComboBox>(page.get(), "translang_2")}) {
            // Without a country the page takes the list for places other than "CN", hence 112 rows
            // and not 126.
            QCOMPARE(box->count(), 112);
            QCOMPARE(box->currentIndex(), 0);
        }
        const auto s = stored();
        QCOMPARE(s->get_listenid(), 0);
        // The codes are strings: "0" is the code of the first row, while the listen value above is
        // the row number itself.
        QCOMPARE(s->get_targetstr(), QStringLiteral("0"));
        QCOMPARE(s->get_screenwordstr(), QStringLiteral("0"));
        QCOMPARE(s->get_tar_screenwordstr(), QStringLiteral("0"));
        QCOMPARE(s->get_screenword(), 0);
        QVERIFY(!formChild<QCheckBox>(page.get(), "ch_wordtran")->isChecked());
    }

    // The page under each interface language, for "CN" and elsewhere.
    void perLanguage_data()
    {
        QTest::addColumn<int>("langid");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("first");
        QTest::newRow("0") << 0 << "语音听写/翻译" << "普通话(中国)";
        QTest::newRow("1") << 1 << "語音聽寫/翻譯" << "普通話(中國)";
        QTest::newRow("2") << 2 << "Voice dictation / translation" << "Mandarin(China)";
        QTest::newRow("3") << 3 << "言語設定" << "中国語の簡体";
        // A language number without texts of its own, such as 255, gets the English page, the same
        // as 2.
        QTest::newRow("255") << 255 << "Voice dictation / translation" << "Mandarin(China)";
    }
    void perLanguage()
    {
        QFETCH(int, langid);
        // listenlang is a row and translatelangstr a code, so 16 is checked as an index and 18
        // through code(). A screenword of 2 is the value of Qt::Checked, which is why the check
        // box must come up ticked.
        build("country=CN\nscreenword=2\nlistenlang=16\ntranslatelangstr=18\nchangelang=" + QByteArray::number(langid) + "\n");
        page->resize(760, 390);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        windowtest::paintNow(page.get());
        QTEST(formChild<QLabel>(page.get(), "label_title")->text(), "title");
        QTEST(formChild<QComboBox>(page.get(), "listen")->itemText(0), "first");
        // "CN" adds 14 rows to the 112 of the other list.
        QCOMPARE(formChild<QComboBox>(page.get(), "listen")->count(), 126);
        QCOMPARE(formChild<QComboBox>(page.get(), "listen")->currentIndex(), 16);
        QCOMPARE(formChild<QComboBox>(page.get(), "sourcelang")->currentIndex(), 16);
        QCOMPARE(code(formChild<QComboBox>(page.get(), "translang")), QStringLiteral("18"));
        QVERIFY(formChild<QCheckBox>(page.get(), "ch_wordtran")->isChecked());
        // A text comparison passes even when the font lacks the characters, so the drawing itself
        // is checked in each script.
        QVERIFY(windowtest::drawsAllGlyphs(formChild<QLabel>(page.get(), "label_title1"),
                                           formChild<QLabel>(page.get(), "label_title1")->text()));
        // 255 shows the same English page as 2, so it gets no picture of its own.
        if (langid <= 3)
            settingstest::pageScreenshot(page.get(), QStringLiteral("mouseset_lang%1").arg(langid));
    }

    // Every chooser: a user's pick goes to option.ini at once.
    void choosers()
    {
        // The rows and codes below hold for the 112-row list, so the country must not be "CN".
        build("country=US\n");
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        // setCurrentIndex() signals a change only when the row differs from the current one, so
        // every step here picks a new row.
        formChild<QComboBox>(page.get(), "listen")->setCurrentIndex(28);
        QCOMPARE(stored()->get_listenid(), 28);
        QCOMPARE(formChild<QComboBox>(page.get(), "sourcelang")->currentIndex(), 28);
        // The two spoken-language boxes mirror each other in both directions and share one stored
        // value. The step above went from listen to sourcelang; this one goes back.
        formChild<QComboBox>(page.get(), "sourcelang")->setCurrentIndex(4);
        QCOMPARE(formChild<QComboBox>(page.get(), "listen")->currentIndex(), 4);
        QCOMPARE(stored()->get_listenid(), 4);
        // Row 5 of the target list carries code 19, and it is the code that must be stored. A
        // mix-up of row and code would show here as "5".
        formChild<QComboBox>(page.get(), "translang")->setCurrentIndex(5);
        QCOMPARE(stored()->get_targetstr(), QStringLiteral("19"));
        formChild<QComboBox>(page.get(), "sourcelang_2")->setCurrentIndex(28);
        QCOMPARE(stored()->get_screenwordstr(), QStringLiteral("64"));
        // 111 is the last of the 112 rows, so this also covers the end of the code table.
        formChild<QComboBox>(page.get(), "translang_2")->setCurrentIndex(111);
        QCOMPARE(stored()->get_tar_screenwordstr(), QStringLiteral("143"));
        // The click lands near the right end of the box, 20 pixels from its edge. What is stored
        // is the Qt::CheckState number: 2 for checked, 0 for unchecked.
        QTest::mouseClick(formChild<QCheckBox>(page.get(), "ch_wordtran"), Qt::LeftButton, {},
                          QPoint(formChild<QCheckBox>(page.get(), "ch_wordtran")->width() - 20, 12));
        QCOMPARE(stored()->get_screenword(), 2);
        QTest::mouseClick(formChild<QCheckBox>(page.get(), "ch_wordtran"), Qt::LeftButton, {},
                          QPoint(formChild<QCheckBox>(page.get(), "ch_wordtran")->width() - 20, 12));
        QCOMPARE(stored()->get_screenword(), 0);
    }

    void swap_data()
    {
        QTest::addColumn<QString>("country");
        QTest::addColumn<int>("listen");
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("newListen");
        QTest::addColumn<QString>("newTarget");
        // Row 5 has no target code of its own and becomes the general code 0, while target code 3
        // is row 17 in the "CN" list.
        QTest::newRow("CN, a dialect") << "CN" << 5 << "3" << 17 << "0";
        // The way back from the row above: code 0 leads to row 0, not to row 5, so a dialect does
        // not survive two swaps.
        QTest::newRow("CN, back") << "CN" << 17 << "0" << 0 << "3";
        QTest::newRow("CN, traditional") << "CN" << 16 << "18" << 18 << "2";
        // Row 1 and code 1 belong to each other, so the swap changes nothing. Unlike row 5, this
        // row keeps its own code instead of falling to 0.
        QTest::newRow("CN, Cantonese stays") << "CN" << 1 << "1" << 1 << "1";
        QTest::newRow("elsewhere") << "US" << 3 << "18" << 4 << "3";
    }
    // The two sides are stored in different units, so a swap converts both: the target code
    // becomes a row, and the old row becomes a code. For "US" with row 3 and code 18, code 18 is
    // found at row 4 and row 3 gives code 3, so 4 and "3" are stored.
    void swap()
    {
        QFETCH(QString, country);
        QFETCH(int, listen);
        QFETCH(QString, target);
        build(QStringLiteral("country=%1\nlistenlang=%2\ntranslatelangstr=%3\n").arg(country).arg(listen).arg(target).toUtf8());
        QTest::mouseClick(formChild<QPushButton>(page.get(), "cycle"), Qt::LeftButton);
        const auto s = stored();
        QTEST(s->get_listenid(), "newListen");
        QTEST(s->get_targetstr(), "newTarget");
        QTEST(formChild<QComboBox>(page.get(), "listen")->currentIndex(), "newListen");
        // Both spoken-language boxes must follow the swap, not just the one whose row is stored.
        QTEST(formChild<QComboBox>(page.get(), "sourcelang")->currentIndex(), "newListen");
        QTEST(code(formChild<QComboBox>(page.get(), "translang")), "newTarget");
    }

    void screenWordSwap_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("target");
        QTest::newRow("0 and 3") << QByteArray("screenlangstr=0\nscreentranlangstr=3\n") << "3" << "0";
        QTest::newRow("8 and 64") << QByteArray("screenlangstr=8\nscreentranlangstr=64\n") << "64" << "8";
    }
    // Both sides are codes here, so the swap is a plain exchange that needs no rows: 8 and 64
    // become 64 and 8.
    void screenWordSwap()
    {
        QFETCH(QByteArray, stored);
        build(stored);
        QTest::mouseClick(formChild<QPushButton>(page.get(), "cycle_2"), Qt::LeftButton);
        // The fetched column above is also called stored and hides the function of that name, so
        // the call has to be qualified.
        const auto s = settingstest::stored();
        QTEST(s->get_screenwordstr(), "source");
        QTEST(s->get_tar_screenwordstr(), "target");
        QTEST(code(formChild<QComboBox>(page.get(), "sourcelang_2")), "source");
        QTEST(code(formChild<QComboBox>(page.get(), "translang_2")), "target");
    }

    // A stored target that is no code: the refill at construction has
    // already shown and stored the first row; the swap then takes the old
    // source as its target.
    void screenWordSwapWithNoCode()
    {
        build("screenlangstr=3\nscreentranlangstr=52\n");
        QCOMPARE(stored()->get_tar_screenwordstr(), QStringLiteral("0"));
        QTest::mouseClick(formChild<QPushButton>(page.get(), "cycle_2"), Qt::LeftButton);
        // The pair before the click is 3 and 0, no longer 3 and 52, so the swap gives 0 and 3.
        QCOMPARE(stored()->get_screenwordstr(), QStringLiteral("0"));
        QCOMPARE(stored()->get_tar_screenwordstr(), QStringLiteral("3"));
    }

    // The refill the geo-IP lookup calls.
    void refillByCountry()
    {
        // Row 120 exists only in the "CN" list, whose last row is 125; the three codes occur in
        // the lists of both countries.
        build("country=CN\nlistenlang=120\ntranslatelangstr=64\nscreenlangstr=2\nscreentranlangstr=18\n");
        QCOMPARE(formChild<QComboBox>(page.get(), "listen")->count(), 126);
        QCOMPARE(formChild<QComboBox>(page.get(), "listen")->currentIndex(), 120);
        QVERIFY(page->cnmode);
        page->changemenu(QStringLiteral("VN"));
        QVERIFY(!page->cnmode);
        QCOMPARE(formChild<QComboBox>(page.get(), "listen")->count(), 112);
        QCOMPARE(formChild<QComboBox>(page.get(), "sourcelang")->count(), 112);
        QCOMPARE(formChild<QComboBox>(page.get(), "listen")->currentIndex(), 0);   // 120 is no row here
        // The replacement is stored as well, so option.ini no longer holds 120 when the page later
        // goes back to "CN".
        QCOMPARE(stored()->get_listenid(), 0);
        // The stored codes are selected again.
        QCOMPARE(code(formChild<QComboBox>(page.get(), "translang")), QStringLiteral("64"));
        QCOMPARE(code(formChild<QComboBox>(page.get(), "sourcelang_2")), QStringLiteral("2"));
        QCOMPARE(code(formChild<QComboBox>(page.get(), "translang_2")), QStringLiteral("18"));
        // Lower-case "cn" counts as any other country and leaves the short list in place.
        page->changemenu(QStringLiteral("cn"));   // the code is compared exactly
        QCOMPARE(formChild<QComboBox>(page.get(), "listen")->count(), 112);
        page->changemenu(QStringLiteral("CN"));
        QCOMPARE(formChild<QComboBox>(page.get(), "listen")->count(), 126);
    }

    void setCurrentIndex_data()
    {
        QTest::addColumn<QString>("country");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("screenSource");
        QTest::newRow("CN") << "CN" << 16 << "3" << "2";
        QTest::newRow("elsewhere") << "VN" << 28 << "64" << "64";
    }
    // set_currentindex() takes a row for the spoken language and a code for the target, and sets
    // the screen-word pair from the same two values. The screen-word source therefore needs the
    // row turned into its code: row 16 under "CN" must give "2".
    void setCurrentIndex()
    {
        QFETCH(QString, country);
        QFETCH(int, index);
        QFETCH(QString, code);
        build("");
        // The country's list has to be in place first, because a row has a meaning only within it.
        page->changemenu(country);
        page->set_currentindex(index, code);
        QCOMPARE(formChild<QComboBox>(page.get(), "listen")->currentIndex(), index);
        QCOMPARE(formChild<QComboBox>(page.get(), "sourcelang")->currentIndex(), index);
        // The local variable code hides the member function, hence this->code.
        QTEST(this->code(formChild<QComboBox>(page.get(), "sourcelang_2")), "screenSource");
        QCOMPARE(this->code(formChild<QComboBox>(page.get(), "translang")), code);
        QCOMPARE(this->code(formChild<QComboBox>(page.get(), "translang_2")), code);
        const auto s = stored();
        QCOMPARE(s->get_listenid(), index);
        QTEST(s->get_screenwordstr(), "screenSource");
        QCOMPARE(s->get_targetstr(), code);
        QCOMPARE(s->get_tar_screenwordstr(), code);
    }

    // A new interface language: the names change, the choices stay.
    void languageChangeKeepsChoices()
    {
        build("country=US\nlistenlang=4\ntranslatelangstr=64\n");
        windowtest::setLangId(3);
        // The same country is passed again, so only the names differ after the refill. Row 4 and
        // code 64 must come back under their Japanese names, with the stored values untouched.
        page->changemenu(QStringLiteral("US"));
        QCOMPARE(formChild<QComboBox>(page.get(), "listen")->currentText(), QStringLiteral("日本語"));
        QCOMPARE(formChild<QComboBox>(page.get(), "translang")->currentText(), QStringLiteral("ベトナム語(ベトナム)"));
        QCOMPARE(stored()->get_listenid(), 4);
        QCOMPARE(stored()->get_targetstr(), QStringLiteral("64"));
    }

    // Bad stored values show the first entry and store it; nothing crashes.
    void badStoredValues_data()
    {
        QTest::addColumn<QByteArray>("option");
        QTest::newRow("out of range") << QByteArray("country=US\nlistenlang=500\ntranslatelangstr=999\nscreenlangstr=-4\n"
                                                    "screentranlangstr=52\nscreenword=7\nchangelang=99\n");
        // 126 is the first number past the last "CN" row, 125, so a bound that is off by one is
        // caught.
        QTest::newRow("CN out of range") << QByteArray("country=CN\nlistenlang=126\n");
        QTest::newRow("empty") << QByteArray("country=\nlistenlang=\ntranslatelangstr=\nscreenlangstr=\n"
                                             "screentranlangstr=\nscreenword=\nchangelang=\n");
        // Partly numeric text must not be cut down to a number: "3x" is not code 3, and "1.5" is
        // not code 1.
        QTest::newRow("not numbers") << QByteArray("country=CN\nlistenlang=abc\ntranslatelangstr=x\nscreenlangstr=1.5\n"
                                                   "screentranlangstr=3x\nscreenword=on\nchangelang=zh\n");
    }
    void badStoredValues()
    {
        QFETCH(QByteArray, option);
        build(option);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        // The page is painted too, so that a bad value which upsets only the drawing is also
        // noticed.
        windowtest::paintNow(page.get());
        for (QComboBox *box :
             {formChild<QComboBox>(page.get(), "listen"), formChild<QComboBox>(page.get(), "sourcelang"),
              formChild<QComboBox>(page.get(), "translang"), formChild<QComboBox>(page.get(), "sourcelang_2"),
              formChild<QComboBox>(page.get(), "translang_2")})
            QCOMPARE(box->currentIndex(), 0);
        const auto s = stored();
        QCOMPARE(s->get_listenid(), 0);
        QCOMPARE(s->get_targetstr(), QStringLiteral("0"));
        QCOMPARE(s->get_screenwordstr(), QStringLiteral("0"));
        QCOMPARE(s->get_tar_screenwordstr(), QStringLiteral("0"));
        // changelang is bad in some of these rows as well (99, empty, zh), and the page must still
        // find a title.
        QVERIFY(!formChild<QLabel>(page.get(), "label_title")->text().isEmpty());
    }
};

// The test class has Q_OBJECT inside a .cpp file, so the moc output must be included after it.
AMBERTIDE_TEST_MAIN(TestMouseSet)
#include "tst_mouseset.moc"
