#include "app/mainmenu.h"
#include "core/inifileinf.h"
#include "core/langtexts.h"
#include "windows/mouseshowdialogex.h"

// A change the user made that the disk did not take (it is full, or the
// settings folder cannot be written) is said once; the old settings stay in
// force at the next start.
void showChangeNotKeptNotice(Widget *hub)
{
    if (!hub->msgdialog() || !hub->settings())
        return;
    const uitext::LangTexts text{
        QStringLiteral("更改未能保存：磁盘已满\n或设置文件夹无法写入"),
        QStringLiteral("變更未能儲存：磁碟已滿\n或設定資料夾無法寫入"),
        QStringLiteral("変更を保存できませんでした。\n空き容量と権限を確認してください"),
        QStringLiteral("Your change could not be saved:\nthe disk is full or not writable.")};
    hub->settings()->readGlobaldata();
    hub->msgdialog()->setCallbackFunc(nullptr);
    hub->msgdialog()->Menushowcontentnobutton(text.pick(hub->settings()->get_langid()));
    hub->msgdialog()->show();
}
