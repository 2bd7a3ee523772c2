#pragma once
#include <QModelIndex>
#include <QPoint>
#include <QTimer>
#include <QWidget>

#include <memory>

class IniFileInf;
class QPushButton;
class Ui_SettingMenu;
class cmdset;
class helpset;
class mouseset;
class otherset;
class softwareinf;

// The settings window: a frameless 760 x 495 tool window with three
// navigation buttons, the stack of the five settings pages (SettingsPage 0 to
// 4), a skin chooser, the interface-language list, help and close buttons. The
// hub creates it once and shows and hides it; it also opens itself on the
// language page when the result window's settings link asks for it.
class SettingMenu : public QWidget
{
    Q_OBJECT
public:
    explicit SettingMenu(QWidget *parent = nullptr);
    ~SettingMenu() override;

    // Restyles the navigation for the current interface language, lets the
    // help page look its host up again and shows `page` of the stack (a value
    // outside 0 to 4 leaves the shown page). Neither shows the window nor
    // changes currentpage.
    void changesettingmenu(int page);
    // Applies a skin (0 to 4) without storing it; other values change nothing.
    void Menuchangeskin(int skin);
    // Builds the five pages and stacks them in page order.
    void ModeInit();
    // The page the stack shows.
    int shownPage() const;

    // The five pages, built by ModeInit and kept for the whole run: the
    // hub refills the language page and writes the device serial into the
    // other-settings page.
    mouseset *mousesetpage() const { return m_mousesetpage; }
    cmdset *cmdsetpage() const { return m_cmdsetpage; }
    otherset *othersetpage() const { return m_othersetpage; }
    helpset *helpsetpage() const { return m_helpsetpage; }
    softwareinf *softwareinfpage() const { return m_softwareinfpage; }

    // The page last chosen by this window's own navigation (0 to 3).
    int currentpage = 1;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private slots:
    void on_b_subiaoset_clicked();
    void on_b_cmdset_clicked();
    void on_b_otherset_clicked();
    void on_exit_btn_clicked();
    void on_help_btn_clicked();
    void on_btn_chang1_clicked();
    void on_btn_chang2_clicked();
    void on_btn_chang4_clicked();
    void on_btn_chang5_clicked();
    void on_change_btn_clicked();
    void on_changlang_btn_clicked();
    void checkhostwordkey();
    void on_btn_chang3_clicked();
    void on_listWidget_clicked(QModelIndex index);

private:
    void hidePopups();
    void chooseSkin(int skin);
    QPushButton *styleTemplate(int langid, int role) const;

    bool pressed = false;
    QPoint dragOffset;
    IniFileInf *settings = nullptr;
    mouseset *m_mousesetpage = nullptr;
    cmdset *m_cmdsetpage = nullptr;
    otherset *m_othersetpage = nullptr;
    helpset *m_helpsetpage = nullptr;
    softwareinf *m_softwareinfpage = nullptr;

    std::unique_ptr<Ui_SettingMenu> ui;
};
