#pragma once
#include <QTimer>
#include <QWidget>

class IniFileInf;
class QStackedWidget;
class cmdset;
class mouseset;
class otherset;
class softwareinf;

// The settings window. This is its frame: the page stack, page switching and
// the poll of the result window's request; the pages fill in with their own
// changes.
class SettingMenu : public QWidget
{
    Q_OBJECT
public:
    explicit SettingMenu(QWidget *parent = nullptr);

    // Switches to a SettingsPage; does not show the window.
    void changesettingmenu(int page);
    int shownPage() const;

    int currentpage = 1;
    mouseset *mousesetpage = nullptr;
    otherset *othersetpage = nullptr;
    cmdset *cmdsetpage = nullptr;
    softwareinf *softwareinfpage = nullptr;

private slots:
    void checkhostwordkey();

private:
    QStackedWidget *stackedWidget = nullptr;
    IniFileInf *settings = nullptr;
    QTimer polltimer;
};
