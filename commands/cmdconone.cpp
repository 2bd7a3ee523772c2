#include "commands/cmdconone.h"
#include "commands/cmdkeyfile.h"
#include "core/inifileinf.h"
#include "core/langtexts.h"
#include "ui_cmdconone.h"

#include <QDebug>

namespace {
const uitext::LangTexts kTitleWord{QStringLiteral("指令词"), QStringLiteral("指令詞"), QStringLiteral("指示キーワード"),
                                   QStringLiteral("Instructions")};
const uitext::LangTexts kTitleType{QStringLiteral("功能类型/路径/网址"), QStringLiteral("功能類型/路徑/網址"),
                                   QStringLiteral("ルート/アドレス"), QStringLiteral("Function Types/Path/Url")};
// Type names by CmdFuncType.
const uitext::LangTexts kTypeNames[] = {
    {QStringLiteral("网址"), QStringLiteral("網址"), QStringLiteral("ウェブサイト"), QStringLiteral("URL")},
    {QStringLiteral("程序"), QStringLiteral("程序"), QStringLiteral("プログラムのア"), QStringLiteral("Programs")},
    {QStringLiteral("文件"), QStringLiteral("文件"), QStringLiteral("ファイルのア"), QStringLiteral("File")},
};
} // namespace

cmdconone::cmdconone(QWidget *parent) : QWidget(parent), ui(new Ui_cmdconone)
{
    ui->setupUi(this);
    ui->stackedWidget->setCurrentWidget(ui->page_6);
    inifile = new IniFileInf();
}

cmdconone::~cmdconone()
{
    delete inifile;
}

void cmdconone::cmdconshowadd()
{
    ui->stackedWidget->setCurrentWidget(ui->page_7);
}

void cmdconone::cmdconshowKong()
{
    ui->stackedWidget->setCurrentWidget(ui->page_4);
    ui->stackedWidget->hide();
}

void cmdconone::CmdSetCallbackFunc(RowActionCallback callback, QString entry, int)
{
    ui->stackedWidget->setCurrentWidget(ui->page_6);
    callbackfunc = callback;
    entrystr = entry;
    if (entry.isEmpty())
        return;
    CmdKeyEntry e;
    if (!CmdKeyEntry::parse(entry, &e))
        return;
    ui->page6_title->setText(e.word);
    ui->page6_con->setPlainText(e.target);
    const int type = e.type();
    inifile->readGlobaldata();
    const int langid = inifile->get_langid();
    qDebug().nospace() << "check list:" << type << "langid:" << langid;
    // A LangId outside 0 to 3 shows the English names, as the header does.
    if (type >= FuncWebsite && type <= FuncFile)
        ui->page6_type->setText(kTypeNames[type].pick(langid));
}

QString cmdconone::getTitlestring()
{
    return ui->page6_title->text();
}

bool cmdconone::isCommandRow() const
{
    return ui->stackedWidget->currentWidget() == ui->page_6;
}

void cmdconone::on_page6_cb_stateset(int state)
{
    if (isCommandRow())
        ui->page6_cb->setChecked(state != 0);
}

void cmdconone::on_page6_cb_unstateset(int)
{
    if (isCommandRow())
        ui->page6_cb->setChecked(!ui->page6_cb->isChecked());
}

void cmdconone::on_page6_cb_stateChanged(int state)
{
    if (!callbackfunc)
        return;
    callbackfunc(state != 0 ? QStringLiteral("addcon") : QStringLiteral("delcon"), entrystr);
}

void cmdconone::paintEvent(QPaintEvent *event)
{
    inifile->readGlobaldata();
    const int langid = inifile->get_langid();
    ui->page7_title->setText(kTitleWord.pick(langid));
    ui->page7_type->setText(kTitleType.pick(langid));
    QWidget::paintEvent(event);
}
