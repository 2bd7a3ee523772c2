// Targets a command can name without any configuration: shell folders,
// drives, the standard programs, the office programs, two chat programs and
// well-known web sites; and the launchers that start them.
#include "commands/aiuiappliccation.h"
#include "core/serviceconfig.h"
#include "platform/shell.h"

#include <QDebug>

namespace {

enum class TargetKind { ShellFolder, Drive, Launcher, WebSite };

struct BuiltinCommand {
    QStringList keywords;        // matched as plain substrings of the lower-cased text
    TargetKind kind;
    const char *target;          // shell path, drive letter or service-config key of the site
    bool (aiuiAppliccation::*launcher)();
};

// BuiltinCommandTable: tried in this order; the first row with a keyword
// contained in the text wins.
const QList<BuiltinCommand> &builtinCommandTable()
{
    using K = TargetKind;
    using A = aiuiAppliccation;
    static const QList<BuiltinCommand> table = {
        {{"我的电脑", "pc", "my computer"}, K::ShellFolder, "::{20D04FE0-3AEA-1069-A2D8-08002B30309D}", nullptr},
        {{"我的文档"}, K::ShellFolder, "::{450D8FBA-AD25-11D0-98A8-0800361B1103}", nullptr},
        {{"控制面板"}, K::ShellFolder, "::{21EC2020-3AEA-1069-A2DD-08002B30309D}", nullptr},
        {{"计划任务"}, K::ShellFolder, "::{D6277990-4C6A-11CF-8D87-00AA0060F5BF}", nullptr},
        {{"打印机"}, K::ShellFolder, "::{2227A280-3AEA-1069-A2DE-08002B30309D}", nullptr},
        {{"记事本", "便笺", "txt"}, K::Launcher, nullptr, &A::OpenTxt},
        {{"网上邻居"}, K::ShellFolder, "::{208D2C60-3AEA-1069-A2D7-08002B30309D}", nullptr},
        {{"回收站"}, K::ShellFolder, "::{645FF040-5081-101B-9F08-00AA002F954E}", nullptr},
        {{"公文包"}, K::ShellFolder, "::{85BBD920-42A0-1069-A2E4-08002B30309D}", nullptr},
        {{"字体"}, K::ShellFolder, "::{BD84B380-8CA2-1069-AB1D-08000948F534}", nullptr},
        {{"c盘"}, K::Drive, "c", nullptr},
        {{"d盘"}, K::Drive, "d", nullptr},
        {{"e盘"}, K::Drive, "e", nullptr},
        {{"f盘"}, K::Drive, "f", nullptr},
        {{"g盘"}, K::Drive, "g", nullptr},
        {{"计算器"}, K::Launcher, nullptr, &A::OpenCalculator},
        {{"word"}, K::Launcher, nullptr, &A::OpenWord},
        {{"电子表格", "excel"}, K::Launcher, nullptr, &A::OpenExcel},
        {{"京东"}, K::WebSite, "sites/jd", nullptr},
        {{"淘宝"}, K::WebSite, "sites/taobao", nullptr},
        {{"酷狗"}, K::WebSite, "sites/kugou", nullptr},
        {{"爱奇艺"}, K::WebSite, "sites/iqiyi", nullptr},
        {{"优酷"}, K::WebSite, "sites/youku", nullptr},
        {{"腾讯"}, K::WebSite, "sites/qq", nullptr},
        {{"新浪"}, K::WebSite, "sites/sina", nullptr},
        {{"天气"}, K::WebSite, "sites/weather", nullptr},
        {{"qq"}, K::Launcher, nullptr, &A::openQQ},
        {{"微信"}, K::Launcher, nullptr, &A::openWechat},
    };
    return table;
}

} // namespace

bool aiuiAppliccation::openapplication(QString text, int)
{
    RunWindowAddD();
    const QString lower = text.toLower();
    for (const BuiltinCommand &row : builtinCommandTable()) {
        bool hit = false;
        for (const QString &k : row.keywords)
            hit = hit || lower.contains(k);
        if (!hit)
            continue;
        // Folders, drives and sites count as opened once handed to the shell.
        switch (row.kind) {
        case TargetKind::ShellFolder:
            openShellFolderOrNotice(QString::fromLatin1(row.target));
            return true;
        case TargetKind::Drive:
            openDriveOrNotice(QLatin1Char(row.target[0]));
            return true;
        case TargetKind::WebSite:
            platform::shell().openUrl(QUrl(serviceconfig::value(row.target), QUrl::TolerantMode));
            return true;
        case TargetKind::Launcher:
            return (this->*row.launcher)();
        }
    }
    return false;
}

void aiuiAppliccation::RunWindowAddD()
{
    platform::shell().showDesktop();
}

void aiuiAppliccation::openShellFolderOrNotice(const QString &shellPath)
{
    // The Control Panel is the desktop's settings program.
    if (shellPath.trimmed().toUpper() == QLatin1String("::{21EC2020-3AEA-1069-A2DD-08002B30309D}"))
        startStandardProgram(platform::SystemProgram::ControlPanel);
    else if (platform::hasShellFolder(shellPath))
        platform::openShellFolder(shellPath);
    else
        noticeNoFolder(shellPath);
}

void aiuiAppliccation::openDriveOrNotice(QChar letter)
{
    if (platform::hasDrive(letter))
        platform::openDrive(letter);
    else
        noticeNoDrive(letter);
}

void aiuiAppliccation::startStandardProgram(platform::SystemProgram which)
{
    if (platform::systemProgramCommand(which).isEmpty())
        noticeNoProgram(which);
    else
        platform::startSystemProgram(which);
}

// The program launchers report true whether or not a program could be
// started (the command counts as carried out, so no search follows); when
// none is installed the user is told so.
bool aiuiAppliccation::OpenTxt()
{
    startStandardProgram(platform::SystemProgram::TextEditor);
    return true;
}

bool aiuiAppliccation::OpenCalculator()
{
    startStandardProgram(platform::SystemProgram::Calculator);
    return true;
}

bool aiuiAppliccation::OpenControl()
{
    startStandardProgram(platform::SystemProgram::ControlPanel);
    return true;
}

bool aiuiAppliccation::OpenWord()
{
    startStandardProgram(platform::SystemProgram::WordProcessor);
    return true;
}

bool aiuiAppliccation::OpenExcel()
{
    startStandardProgram(platform::SystemProgram::Spreadsheet);
    return true;
}

// The chat programs are found through their installed desktop entries,
// under the rule for text from outside (the answer names them); a program
// that is not installed, or whose entry may not start so, makes the
// launcher report false.
static bool startChatProgram(const QStringList &names, const char *what)
{
    const platform::OpenOutcome r = platform::openApplication(names);
    if (r == platform::OpenOutcome::NotFound)
        qDebug() << "launch:" << what << "is not installed";
    return r == platform::OpenOutcome::Opened;
}

bool aiuiAppliccation::openQQ()
{
    return startChatProgram({QStringLiteral("qq")}, "QQ");
}

bool aiuiAppliccation::openWechat()
{
    return startChatProgram({QStringLiteral("wechat"), QStringLiteral("微信")}, "WeChat");
}
