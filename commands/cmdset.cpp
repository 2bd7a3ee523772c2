#include "commands/cmdset.h"
#include "commands/cmdconone.h"
#include "commands/cmdkeyfile.h"
#include "core/inifileinf.h"
#include "core/langtexts.h"
#include "windows/mouseshowdialogex.h"
#include "ui_cmdset.h"

#include <QDebug>
#include <QFileDialog>
#include <QGridLayout>

cmdset *_cmdset_win = nullptr;

namespace {

using uitext::LangTexts;

const LangTexts kDuplicate{QStringLiteral("指令词已存在！"), QStringLiteral("指令詞已存在！"),
                           QStringLiteral("命令語はすでに存在する!"), QStringLiteral(" The command word already exists. ")};
const LangTexts kEmpty{QStringLiteral("参数为空，添加失败！"), QStringLiteral("參數為空，添加失敗！"),
                       QStringLiteral("パラメータは空であり,追加に失敗する!"),
                       QStringLiteral(" T The parameter is empty, adding failed！")};
// The file keeps a command as word||code||target with nothing escaped, so a
// "||" or a line break in the word or the target cannot be stored.
const LangTexts kUnstorable{QStringLiteral("指令词和路径不能包含“||”或换行，添加失败！"),
                            QStringLiteral("指令詞和路徑不能包含“||”或換行，添加失敗！"),
                            QStringLiteral("命令語とアドレスに「||」や改行は使えません,追加に失敗する!"),
                            QStringLiteral(" The command word and the path cannot hold \"||\" or a line break, adding failed! ")};

const LangTexts kTitle{QStringLiteral("设置您的专属指令"), QStringLiteral("設置您的專屬指令"), QStringLiteral("指示設定"),
                       QStringLiteral("Set up your own instructions")};
const LangTexts kDescription{
    QStringLiteral("您可以尝试添加自定义语音指令，快速打开常用的“软件、文件、网页”。"),
    QStringLiteral("您可以嘗試添加自定義語音指令，快速打開常用的“軟件、文件、網頁”。"),
    QStringLiteral("ユーザー定義の音声コマンドを追加してみて、一般的な「ソフトウェア、ファイル、ウェブペー\nジ」を素早く開くことができます。"),
    QStringLiteral("You can add custom voice commands to quickly open the commonly used \"software, files, \nweb pages\".")};
const LangTexts kWordLabel{QStringLiteral("新增指令词"), QStringLiteral("新增指令詞"), QStringLiteral("指示キーワード"),
                           QStringLiteral("New instruction words")};
const LangTexts kTypeLabel{QStringLiteral("选择功能类型："), QStringLiteral("選擇功能類型："), QStringLiteral("機能のタイプ"),
                           QStringLiteral("Select function type:")};
const LangTexts kTargetLabel{QStringLiteral("输入路径/地址"), QStringLiteral("輸入路徑/地址"),
                             QStringLiteral("ルート/アドレス"), QStringLiteral("Enter path/url")};
const LangTexts kListLabel{QStringLiteral("指令列表"), QStringLiteral("指令列表"), QStringLiteral("実行ルート/アドレス"),
                           QStringLiteral("Instruction list")};
const LangTexts kAdd{QStringLiteral("新增"), QStringLiteral("新增"), QStringLiteral("追加"), QStringLiteral("Add")};
const LangTexts kAll{QStringLiteral("全选"), QStringLiteral("全選"), QStringLiteral("全選択"), QStringLiteral("All")};
const LangTexts kReverse{QStringLiteral("反选"), QStringLiteral("反選"), QStringLiteral("解除"), QStringLiteral("Reverse")};
const LangTexts kDelete{QStringLiteral("删除"), QStringLiteral("刪除"), QStringLiteral("削除"), QStringLiteral("Delete")};
// TE_LINK's placeholder by CmdFuncType.
const LangTexts kLinkHint[] = {
    {QStringLiteral("网址"), QStringLiteral("網址"), QStringLiteral("ウェブサイトアドレスをご入力ください"), QStringLiteral("Url")},
    {QStringLiteral("程序"), QStringLiteral("程序"), QStringLiteral("プログラムのアドレスをご入力ください"), QStringLiteral("Program")},
    {QStringLiteral("文件"), QStringLiteral("文件"), QStringLiteral("ファイルのアドレスをご入力ください"), QStringLiteral("File")},
};
const LangTexts kBrowse{QStringLiteral("浏览"), QStringLiteral("瀏覽"), QStringLiteral("ブローサー"), QStringLiteral("Browse")};
const LangTexts kWordHint{QStringLiteral(" 亲,您还没有设置指令词"), QStringLiteral(" 親，您還沒有設置指令詞"),
                          QStringLiteral(" 指示キーワードを入力してください。"),
                          QStringLiteral(" Please enter a command, such as 'google'")};

// What the word field never keeps, removed in this order.
const QStringList &filteredStrings()
{
    static const QStringList list{
        QStringLiteral("【"), QStringLiteral("】"), QStringLiteral("？"), QStringLiteral("！"), QStringLiteral("·"),
        QStringLiteral("￥"), QStringLiteral("……"), QStringLiteral("（"), QStringLiteral("）"), QStringLiteral("——"),
        QStringLiteral("、"), QStringLiteral("："), QStringLiteral("；"), QStringLiteral("“"), QStringLiteral("”"),
        QStringLiteral("’"), QStringLiteral("‘"), QStringLiteral("《"), QStringLiteral("》"), QStringLiteral("，"),
        QStringLiteral("。"), QStringLiteral("-"), QStringLiteral("+"), QStringLiteral("*"), QStringLiteral("/"),
        QStringLiteral("."), QStringLiteral(","), QStringLiteral("=")};
    return list;
}

// Sets a style sheet only when it changes: setting one repolishes and
// repaints, and the sheets are applied from paintEvent.
void setSheet(QWidget *w, const QString &sheet)
{
    if (w->styleSheet() != sheet)
        w->setStyleSheet(sheet);
}

} // namespace

cmdset::cmdset(QWidget *parent) : QWidget(parent), ui(new Ui_cmdset)
{
    ui->setupUi(this);
    setWindowFlags(Qt::FramelessWindowHint | Qt::Tool | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint);

    _cmdset_win = this;
    rowcount = 0;
    readList();
    inifile = new IniFileInf();

    cmdgrid = new QGridLayout();
    fillRows();
    ui->scrollAreaWidgetContents->setLayout(cmdgrid);

    // The file now holds the cleaned list.
    hotwordkkeylsttostr();

    msgdialog = new mouseshowDialogEx();

    checkedlist.clear();
    ui->DelContent1->show();
    on_radio_one_clicked();
    if (!cmdlist.isEmpty()) {
        ui->ChangeContent1->hide();
        ui->ChangeRevContent1->hide();
    } else {
        ui->ChangeContent1->show();
        ui->ChangeRevContent1->show();
        ui->DelContent1->show();
    }
    for (QWidget *holder : {ui->radio_one_cn, ui->radio_two_cn, ui->radio_three_cn, ui->radio_one_ft, ui->radio_two_ft,
                            ui->radio_three_ft, ui->radio_one_ja, ui->radio_two_ja, ui->radio_three_ja,
                            ui->radio_one_en, ui->radio_two_en, ui->radio_three_en})
        holder->hide();
    changeinputtext();
    connect(ui->TE_NAME, &QLineEdit::textChanged, this, &cmdset::slotNameFilter);
}

cmdset::~cmdset()
{
    if (_cmdset_win == this)
        _cmdset_win = nullptr;
    delete msgdialog;
    delete inifile;
}

// ---------------------------------------------------------------- the file

void cmdset::readHotkeydata()
{
    hotkeystr = cmdkeyfile::read();
    qDebug() << "read cmd path:" << cmdkeyfile::path();
    qDebug() << "read cmd:" << hotkeystr.size() << "characters";
}

void cmdset::hotwordkeystrtolst()
{
    cmdlist = cmdkeyfile::splitLines(hotkeystr);
}

void cmdset::hotwordkkeylsttostr()
{
    hotkeystr = cmdlist.join(QLatin1Char('\n'));
    saveHotkeydata();
}

void cmdset::saveHotkeydata()
{
    cmdkeyfile::save(hotkeystr);
    qDebug() << "save cmd path:" << cmdkeyfile::path();
    qDebug() << "save cmd:" << cmdlist.size() << "commands";
}

void cmdset::readList()
{
    readHotkeydata();
    hotwordkeystrtolst();
    cmdlist.removeAll(QString());
}

// ---------------------------------------------------------------- the rows

void cmdset::addpLayout(const QString &entry)
{
    cmdconone *row = new cmdconone();
    if (rowcount == 0) {
        row->cmdconshowadd();
        row->setMinimumSize(410, 30);
    } else {
        row->CmdSetCallbackFunc(DeleteData, entry, rowcount + 1);
        row->setMinimumSize(410, 50);
    }
    cmdgrid->addWidget(row, rowcount, 0);
    ++rowcount;
}

void cmdset::addKong()
{
    cmdconone *row = new cmdconone();
    row->setMinimumSize(400, 50);
    row->cmdconshowKong();
    cmdgrid->addWidget(row, rowcount, 0);
    ++rowcount;
}

void cmdset::fillRows()
{
    rowcount = 0;
    addpLayout(QString());
    int shown = 0;
    for (const QString &entry : qAsConst(cmdlist)) {
        if (entry.isEmpty())
            continue;
        if (shown == kMaxRows) {
            qDebug() << "cmdset: showing the first" << kMaxRows << "of" << cmdlist.size() << "commands";
            break;
        }
        addpLayout(entry);
        ++shown;
    }
    while (rowcount < 4)
        addKong();
}

QList<cmdconone *> cmdset::rows() const
{
    QList<cmdconone *> list;
    for (int i = 0; i < cmdgrid->count(); ++i)
        if (cmdconone *row = qobject_cast<cmdconone *>(cmdgrid->itemAt(i)->widget()))
            list << row;
    return list;
}

void cmdset::DelLayoutTemp()
{
    checkedlist.clear();
    ui->DelContent1->show();
    while (QLayoutItem *item = cmdgrid->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    fillRows();
    if (cmdlist.isEmpty()) {
        ui->ChangeContent1->show();
        ui->ChangeRevContent1->show();
        ui->DelContent1->show();
    } else {
        ui->ChangeContent1->hide();
        ui->ChangeRevContent1->hide();
    }
}

void cmdset::reloadllist()
{
    rowcount = 0;
    readList();
    DelLayoutTemp();
}

// ---------------------------------------------------------------- add panel

void cmdset::changeinputtext()
{
    inifile->readGlobaldata();
    ui->TE_NAME->setPlaceholderText(kWordHint.pick(inifile->get_langid()));
}

void cmdset::on_radio_one_clicked()
{
    ui->radio_one->setChecked(true);
    ui->radio_two->setChecked(false);
    ui->radio_three->setChecked(false);
    functype = FuncWebsite;
    ui->Btn_User->hide();
}

void cmdset::on_radio_two_clicked()
{
    ui->radio_one->setChecked(false);
    ui->radio_two->setChecked(true);
    ui->radio_three->setChecked(false);
    functype = FuncProgram;
    ui->Btn_User->show();
}

void cmdset::on_radio_three_clicked()
{
    ui->radio_one->setChecked(false);
    ui->radio_two->setChecked(false);
    ui->radio_three->setChecked(true);
    functype = FuncFile;
    ui->Btn_User->show();
}

void cmdset::on_Btn_User_clicked()
{
    // Every file: programs here mostly have no extension, which "*.*" hides.
    const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("please select"), QString(),
                                                      QStringLiteral("all file(*)"));
    if (file.isEmpty())
        return;
    qDebug() << "cmdset: a file was chosen";
    ui->TE_LINK->setText(file);
}

void cmdset::slotNameFilter(QString s)
{
    qDebug() << "TE_NAME:" << s.size() << "characters";
    QString result = s;
    for (const QString &f : filteredStrings())
        result.remove(f);
    qDebug() << "TE_NAME111:" << result.size() << "characters";
    // Only a change is written back, so the cursor stays where the user types.
    if (result != s)
        ui->TE_NAME->setText(result);
}

bool cmdset::isDuplicateWord(const QString &word)
{
    const QString lower = word.toLower();
    auto same = [&](const QString &title) { return title == word || title.toLower() == lower; };
    int shown = 0;
    for (cmdconone *row : rows()) {
        if (!row->isCommandRow())
            continue;
        ++shown;
        if (same(row->getTitlestring()))
            return true;
    }
    // Commands beyond the rows that are built are compared by their word.
    for (int i = shown; i < cmdlist.size(); ++i) {
        CmdKeyEntry e;
        if (CmdKeyEntry::parse(cmdlist.at(i), &e) && same(e.word))
            return true;
    }
    return false;
}

void cmdset::showNotice(const QString &text)
{
    msgdialog->Menushowcontentnobutton(text);
    msgdialog->show();
}

void cmdset::on_AddContent_clicked()
{
    inifile->readGlobaldata();
    const int langid = inifile->get_langid();
    const QString word = ui->TE_NAME->text();
    const QString target = ui->TE_LINK->text();

    if (isDuplicateWord(word)) {
        showNotice(kDuplicate.pick(langid));
        return;
    }
    qDebug() << (cmdlist.isEmpty() ? "no command word" : "has command data:");
    const bool blankWord = !word.isEmpty() && word.count(QLatin1Char(' ')) == word.size();
    if (word.isEmpty() || target.isEmpty() || blankWord) {
        ui->TE_NAME->setFocus();
        showNotice(kEmpty.pick(langid));
        return;
    }
    const QString entry = CmdKeyEntry::build(word, functype, target);
    if (entry.isEmpty()) {
        ui->TE_NAME->setFocus();
        showNotice(kUnstorable.pick(langid));
        return;
    }
    cmdlist << entry;
    hotwordkkeylsttostr();
    DelLayoutTemp();

    ui->TE_NAME->clear();
    ui->TE_LINK->clear();
    on_radio_one_clicked();
}

// ---------------------------------------------------------------- the list

void cmdset::DeleteData(QString action, QString entry)
{
    if (_cmdset_win)
        _cmdset_win->DeleteDataFunc(action, entry);
}

void cmdset::DeleteDataFunc(QString action, QString entry)
{
    qDebug() << "cmdset row:" << action;
    if (action == QLatin1String("addcon"))
        checkedlist << entry;
    else if (action == QLatin1String("delcon"))
        checkedlist.removeOne(entry);
    ui->DelContent1->setVisible(checkedlist.isEmpty());
    qDebug() << "cmdset checked:" << checkedlist.size();
}

void cmdset::on_ChangeContent_clicked()
{
    if (cmdlist.isEmpty())
        return;
    for (cmdconone *row : rows())
        row->on_page6_cb_stateset(2);
}

void cmdset::on_ChangeRevContent_clicked()
{
    if (cmdlist.isEmpty())
        return;
    for (cmdconone *row : rows())
        row->on_page6_cb_unstateset(2);
}

void cmdset::on_DelContent_clicked()
{
    if (checkedlist.isEmpty())
        return;
    msgdialog->setCallbackFunc(DeltetCmd2receiveData);
    const QString subject = checkedlist.size() == 1 ? checkedlist.first().section(QStringLiteral("||"), 0, 0)
                                                    : QString::number(checkedlist.size());
    inifile->readGlobaldata();
    const int langid = inifile->get_langid();
    const QString quoted = QLatin1Char('"') + subject + QLatin1Char('"');
    QString question;
    switch (uitext::uiLang(langid)) {
    case uitext::UiLang::SimplifiedChinese:
        question = QStringLiteral("是否删除") + quoted + QLatin1Char('?');
        break;
    case uitext::UiLang::TraditionalChinese:
        question = QStringLiteral("是否刪除") + quoted + QLatin1Char('?');
        break;
    case uitext::UiLang::Japanese:
        question = subject + QStringLiteral("を削除しますか");
        break;
    case uitext::UiLang::English:
        question = QStringLiteral("Whether to delete ") + quoted + QLatin1Char('?');
        break;
    }
    msgdialog->MenuShowPageMsg(question, true, 1);
}

void cmdset::DeltetCmd2receiveData(QString answer)
{
    if (_cmdset_win)
        _cmdset_win->DeltetCmd2receiveDataFunc(answer);
}

void cmdset::DeltetCmd2receiveDataFunc(QString answer)
{
    if (answer != QLatin1String("OK"))
        return;
    bool removed = false;
    for (const QString &entry : qAsConst(checkedlist))
        removed = cmdlist.removeOne(entry) || removed;
    if (!removed)
        return;
    DelLayoutTemp();
    hotwordkkeylsttostr();
}

// ---------------------------------------------------------------- texts

void cmdset::paintEvent(QPaintEvent *event)
{
    inifile->readGlobaldata();
    const int langid = inifile->get_langid();
    ui->commandtitle->setText(kTitle.pick(langid));
    ui->commandtitle1->setText(kDescription.pick(langid));
    ui->wordtitle_2->setText(kWordLabel.pick(langid));
    ui->wordtitle_3->setText(kTypeLabel.pick(langid));
    ui->wordtitle_4->setText(kTargetLabel.pick(langid));
    ui->wordtitle_5->setText(kListLabel.pick(langid));
    ui->AddContent->setText(kAdd.pick(langid));
    ui->ChangeContent->setText(kAll.pick(langid));
    ui->ChangeContent1->setText(kAll.pick(langid));
    ui->ChangeRevContent->setText(kReverse.pick(langid));
    ui->ChangeRevContent1->setText(kReverse.pick(langid));
    ui->DelContent->setText(kDelete.pick(langid));
    ui->DelContent1->setText(kDelete.pick(langid));

    switch (uitext::uiLang(langid)) {
    case uitext::UiLang::SimplifiedChinese:
        setSheet(ui->radio_one, ui->radio_one_cn->styleSheet());
        setSheet(ui->radio_two, ui->radio_two_cn->styleSheet());
        setSheet(ui->radio_three, ui->radio_three_cn->styleSheet());
        break;
    case uitext::UiLang::TraditionalChinese:
        setSheet(ui->radio_one, ui->radio_one_ft->styleSheet());
        setSheet(ui->radio_two, ui->radio_two_cn->styleSheet());
        setSheet(ui->radio_three, ui->radio_three_cn->styleSheet());
        break;
    case uitext::UiLang::Japanese:
        setSheet(ui->radio_one, ui->radio_one_ja->styleSheet());
        setSheet(ui->radio_two, ui->radio_two_ja->styleSheet());
        setSheet(ui->radio_three, ui->radio_three_ja->styleSheet());
        break;
    case uitext::UiLang::English:
        setSheet(ui->radio_one, ui->radio_one_en->styleSheet());
        setSheet(ui->radio_two, ui->radio_two_en->styleSheet());
        setSheet(ui->radio_three, ui->radio_three_en->styleSheet());
        break;
    }
    const int type = functype >= FuncWebsite && functype <= FuncFile ? functype : FuncWebsite;
    ui->TE_LINK->setPlaceholderText(kLinkHint[type].pick(langid));
    ui->Btn_User->setText(kBrowse.pick(langid));
    QWidget::paintEvent(event);
}
