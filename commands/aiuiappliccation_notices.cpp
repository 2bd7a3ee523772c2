// What the voice-command object tells the user when a command names
// something this computer does not have, or when the power-off failed.
#include "commands/aiuiappliccation.h"
#include "core/inifileinf.h"
#include "core/langtexts.h"
#include "windows/mouseshowdialogex.h"

#include <QDebug>

using uitext::LangTexts;

int aiuiAppliccation::langid()
{
    inifile->readGlobaldata();
    return inifile->get_langid();
}

void aiuiAppliccation::showNotice(const QString &kind, const QString &text)
{
    if (!kind.isEmpty()) {
        if (noticesThisTake.contains(kind))
            return;
        noticesThisTake.insert(kind);
    }
    // The kind's first word only: a command word is the user's own text.
    qDebug() << "notice:" << (kind.isEmpty() ? QStringLiteral("power-off") : kind.section(QLatin1Char(' '), 0, 0));
    m_msgdialog->Menushowcontentnobutton(text);
    m_msgdialog->show();
}

void aiuiAppliccation::noticeNoProgram(platform::SystemProgram which)
{
    // In the order of platform::SystemProgram.
    static const LangTexts texts[] = {
        {QStringLiteral("没有找到计算器程序"), QStringLiteral("沒有找到計算機程式"),
         QStringLiteral("電卓が見つかりません"), QStringLiteral("No calculator is installed.")},
        {QStringLiteral("没有找到记事本程序"), QStringLiteral("沒有找到記事本程式"),
         QStringLiteral("テキストエディターが見つかりません"), QStringLiteral("No text editor is installed.")},
        {QStringLiteral("没有找到控制面板程序"), QStringLiteral("沒有找到控制台程式"),
         QStringLiteral("設定プログラムが見つかりません"), QStringLiteral("No settings program is installed.")},
        {QStringLiteral("没有找到文字处理程序"), QStringLiteral("沒有找到文書處理程式"),
         QStringLiteral("ワープロソフトが見つかりません"), QStringLiteral("No word processor is installed.")},
        {QStringLiteral("没有找到电子表格程序"), QStringLiteral("沒有找到電子試算表程式"),
         QStringLiteral("表計算ソフトが見つかりません"), QStringLiteral("No spreadsheet program is installed.")},
    };
    const int i = int(which);
    if (i < 0 || i >= int(sizeof texts / sizeof texts[0]))
        return;
    showNotice(QStringLiteral("program %1").arg(i), texts[i].pick(langid()));
}

void aiuiAppliccation::noticeNoFolder(const QString &shellPath)
{
    struct Folder {
        const char *guid;
        LangTexts name;
    };
    static const Folder folders[] = {
        {"{D6277990-4C6A-11CF-8D87-00AA0060F5BF}",
         {QStringLiteral("计划任务"), QStringLiteral("排定的工作"), QStringLiteral("タスク"),
          QStringLiteral("Scheduled Tasks")}},
        {"{2227A280-3AEA-1069-A2DE-08002B30309D}",
         {QStringLiteral("打印机"), QStringLiteral("印表機"), QStringLiteral("プリンター"), QStringLiteral("Printers")}},
        {"{85BBD920-42A0-1069-A2E4-08002B30309D}",
         {QStringLiteral("公文包"), QStringLiteral("公事包"), QStringLiteral("ブリーフケース"),
          QStringLiteral("Briefcase")}},
    };
    const int lang = langid();
    QString name = LangTexts{QStringLiteral("这个"), QStringLiteral("這個"), QStringLiteral("この"),
                             QStringLiteral("such")}.pick(lang);
    for (const Folder &f : folders)
        if (shellPath.toUpper().contains(QLatin1String(f.guid)))
            name = f.name.pick(lang);
    const LangTexts text{QStringLiteral("这台电脑上没有“%1”文件夹"), QStringLiteral("這台電腦上沒有「%1」資料夾"),
                         QStringLiteral("このコンピューターには「%1」フォルダーがありません"),
                         QStringLiteral("This computer has no %1 folder.")};
    showNotice(QStringLiteral("folder ") + shellPath.toUpper(), text.pick(lang).arg(name));
}

void aiuiAppliccation::noticeNoDrive(QChar letter)
{
    const QString l = QString(letter.toUpper());
    const LangTexts text{QStringLiteral("没有找到%1盘"), QStringLiteral("沒有找到%1磁碟"),
                         QStringLiteral("%1ドライブが見つかりません"), QStringLiteral("There is no drive %1:.")};
    showNotice(QStringLiteral("drive ") + l, text.pick(langid()).arg(l));
}

void aiuiAppliccation::noticeNoCommandTarget(const QString &word)
{
    const LangTexts text{QStringLiteral("找不到命令“%1”的目标"), QStringLiteral("找不到命令「%1」的目標"),
                         QStringLiteral("コマンド「%1」の対象が見つかりません"),
                         QStringLiteral("The target of the command \"%1\" was not found.")};
    showNotice(QStringLiteral("command ") + word, text.pick(langid()).arg(word));
}

void aiuiAppliccation::noticePowerOffFailed()
{
    const LangTexts text{QStringLiteral("无法关机，关机命令没有成功"), QStringLiteral("無法關機，關機命令沒有成功"),
                         QStringLiteral("電源を切れませんでした"),
                         QStringLiteral("The computer could not be shut down.")};
    showNotice(QString(), text.pick(langid()));
}
