#include "settings/settingmenu.h"
#include "ui_settingmenu.h"

#include "core/settingslink.h"
#include "core/inifileinf.h"
#include "core/langtexts.h"
#include "core/sharedtypes.h"
#include "commands/cmdset.h"
#include "commands/softwareinf.h"
#include "settings/helpset.h"
#include "settings/mouseset.h"
#include "settings/otherset.h"
#include "windows/dockwnd.h"
#include "windows/popupframe.h"

#include <QBitmap>
#include <QDebug>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

// Navigation template roles: 01, 02, 03 the plain looks of b_cmdset,
// b_otherset, b_subiaoset; 11, 12, 13 their selected looks.
enum Role { PlainCommands = 1, PlainOther = 2, PlainLanguages = 3,
            SelectedCommands = 11, SelectedOther = 12, SelectedLanguages = 13 };

QString skinStyle(int skin)
{
    if (skin == 0)
        return QStringLiteral("background-image:url(:/new_interface/set_bg.png)");
    return QStringLiteral("background-image:url(:/new_interface/set_bg%1.png)").arg(skin);
}

// The result window's settings link: true (once) when it has asked for the
// settings window. The request is a non-empty mousesettingstr; reading it
// clears it.
bool takeSettingsRequest()
{
    if (mousesettingstr.isEmpty())
        return false;
    mousesettingstr.clear();
    return true;
}

} // namespace

SettingMenu::SettingMenu(QWidget *parent) : QWidget(parent), ui(new Ui_SettingMenu)
{
    setWindowFlags(Qt::FramelessWindowHint | Qt::MSWindowsFixedSizeDialogHint | Qt::Tool);
    // The one window that takes the focus; it gives it back when it goes.
    popup::returnFocusWhenHidden(this);
    pressed = false;
    ui->setupUi(this);
    ModeInit();

    // The result window's link rings; the request is taken on the next turn
    // of the event loop, well inside the 200 ms the link promises.
    connect(&SettingsLink::instance(), &SettingsLink::rung, this, &SettingMenu::checkhostwordkey,
            Qt::QueuedConnection);

    // Window mask: the corners cut with radius 21.
    QBitmap mask(size());
    mask.fill(Qt::color0);
    {
        QPainter p(&mask);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::color1);
        p.drawRoundedRect(mask.rect(), 21, 21, Qt::AbsoluteSize);
    }
    setMask(mask);

    ui->widget_2->hide();
    ui->listWidget->hide();
    settings = new IniFileInf();
    settings->readGlobaldata();
    ui->label->show();
    Menuchangeskin(settings->get_changeskin());
    changesettingmenu(PageOwnCommands);
}

SettingMenu::~SettingMenu()
{
    delete settings;
}

void SettingMenu::ModeInit()
{
    // Built in this order (each page's construction is part of start-up),
    // stacked in page order.
    m_mousesetpage = new mouseset();
    m_othersetpage = new otherset();
    m_helpsetpage = new helpset();
    m_cmdsetpage = new cmdset();
    // Scans the installed programs and writes software_b.txt, which the
    // voice commands load once this window exists.
    m_softwareinfpage = new softwareinf();

    ui->stackedWidget->addWidget(m_mousesetpage);
    ui->stackedWidget->addWidget(m_cmdsetpage);
    ui->stackedWidget->addWidget(m_othersetpage);
    ui->stackedWidget->addWidget(m_helpsetpage);
    ui->stackedWidget->addWidget(m_softwareinfpage);

    for (QPushButton *t : ui->widget->findChildren<QPushButton *>(QRegularExpression(QStringLiteral("^btn\\d_\\d\\d$"))))
        t->hide();
    ui->listWidget->hide();
}

QPushButton *SettingMenu::styleTemplate(int langid, int role) const
{
    int group = 2;
    switch (uitext::uiLang(langid)) {
    case uitext::UiLang::SimplifiedChinese: group = 0; break;
    case uitext::UiLang::TraditionalChinese: group = 1; break;
    case uitext::UiLang::Japanese: group = 3; break;
    case uitext::UiLang::English: group = 2; break;
    }
    const QString name = QStringLiteral("btn%1_%2").arg(group).arg(role, 2, 10, QLatin1Char('0'));
    return ui->widget->findChild<QPushButton *>(name);
}

void SettingMenu::changesettingmenu(int page)
{
    settings->readGlobaldata();
    const int langid = settings->get_langid();
    m_helpsetpage->changehelpset(langid);

    ui->b_cmdset->setStyleSheet(styleTemplate(langid, PlainCommands)->styleSheet());
    ui->b_otherset->setStyleSheet(styleTemplate(langid, PlainOther)->styleSheet());
    ui->b_subiaoset->setStyleSheet(styleTemplate(langid, PlainLanguages)->styleSheet());
    switch (page) {
    case PageLanguages:
        ui->b_subiaoset->setStyleSheet(styleTemplate(langid, SelectedLanguages)->styleSheet());
        break;
    case PageOwnCommands:
        ui->b_cmdset->setStyleSheet(styleTemplate(langid, SelectedCommands)->styleSheet());
        break;
    case PageOtherSettings:
        ui->b_otherset->setStyleSheet(styleTemplate(langid, SelectedOther)->styleSheet());
        break;
    default:
        break;   // help, the catalogue and anything else: all three plain
    }
    if (page >= 0 && page < ui->stackedWidget->count())
        ui->stackedWidget->setCurrentIndex(page);
}

int SettingMenu::shownPage() const
{
    return ui->stackedWidget->currentIndex();
}

void SettingMenu::hidePopups()
{
    ui->widget_2->hide();
    ui->listWidget->hide();
}

void SettingMenu::on_b_subiaoset_clicked()
{
    hidePopups();
    changesettingmenu(PageLanguages);
    currentpage = PageLanguages;
}

void SettingMenu::on_b_cmdset_clicked()
{
    hidePopups();
    changesettingmenu(PageOwnCommands);
    m_cmdsetpage->changeinputtext();
    currentpage = PageOwnCommands;
}

void SettingMenu::on_b_otherset_clicked()
{
    ui->widget_2->hide();
    changesettingmenu(PageOtherSettings);
    ui->listWidget->hide();
    currentpage = PageOtherSettings;
}

void SettingMenu::on_help_btn_clicked()
{
    hidePopups();
    changesettingmenu(PageHelp);
    currentpage = PageHelp;
}

void SettingMenu::on_exit_btn_clicked()
{
    // Only hides: the pages keep their state, nothing is saved or stopped.
    hidePopups();
    hide();
}

void SettingMenu::on_change_btn_clicked()
{
    ui->widget_2->show();
    ui->listWidget->hide();
}

void SettingMenu::on_changlang_btn_clicked()
{
    ui->listWidget->show();
    ui->widget_2->hide();
}

void SettingMenu::Menuchangeskin(int skin)
{
    if (skin < 0 || skin > 4)
        return;   // the form's background stays
    ui->stackedWidget->setStyleSheet(skinStyle(skin));
}

void SettingMenu::chooseSkin(int skin)
{
    QRadioButton *buttons[] = {ui->btn_chang1, ui->btn_chang2, ui->btn_chang3, ui->btn_chang4, ui->btn_chang5};
    for (int k = 0; k < 5; ++k)
        buttons[k]->setChecked(k == skin);
    ui->stackedWidget->setStyleSheet(skinStyle(skin));
    hidePopups();
    settings->readGlobaldata();
    settings->set_changeskin(skin);
}

void SettingMenu::on_btn_chang1_clicked() { chooseSkin(0); }
void SettingMenu::on_btn_chang2_clicked() { chooseSkin(1); }
void SettingMenu::on_btn_chang3_clicked() { chooseSkin(2); }
void SettingMenu::on_btn_chang4_clicked() { chooseSkin(3); }
void SettingMenu::on_btn_chang5_clicked() { chooseSkin(4); }

void SettingMenu::on_listWidget_clicked(QModelIndex index)
{
    Q_UNUSED(index);
    settings->readGlobaldata();
    settings->set_langid(ui->listWidget->currentRow());
    changesettingmenu(currentpage);
    ui->widget_2->hide();
    settings->readGlobaldata();
    m_mousesetpage->changemenu(settings->get_countrycode());
    m_cmdsetpage->changeinputtext();
    m_cmdsetpage->reloadllist();
    on_b_subiaoset_clicked();
}

void SettingMenu::checkhostwordkey()
{
    if (!takeSettingsRequest())
        return;
    qDebug() << "show set menu";
    on_b_subiaoset_clicked();
    show();
}

void SettingMenu::mousePressEvent(QMouseEvent *event)
{
    pressed = true;
    dragOffset = event->globalPos() - pos();
    QWidget::mousePressEvent(event);
}

void SettingMenu::mouseMoveEvent(QMouseEvent *event)
{
    if (pressed)
        move(event->globalPos() - dragOffset);
    QWidget::mouseMoveEvent(event);
}

void SettingMenu::mouseReleaseEvent(QMouseEvent *event)
{
    pressed = false;
    QWidget::mouseReleaseEvent(event);
}

void SettingMenu::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    const int w = width(), h = height();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);

    QPainterPath body;
    body.setFillRule(Qt::WindingFill);
    body.addRect(10, 10, w - 20, h - 20);
    painter.fillPath(body, QBrush(Qt::white));

    // The shadow: ten one-pixel outlines fading outwards. Outline i starts at
    // 9 - i, one pixel further out than its size would centre it; outline 5
    // has square corners.
    static const int alpha[10] = {150, 120, 80, 50, 40, 30, 20, 10, 5, 5};
    QColor color(92, 93, 95);
    for (int i = 0; i < 10; ++i) {
        QPainterPath path;
        path.setFillRule(Qt::WindingFill);
        const QRectF r(9 - i, 9 - i, w - 20 + 2 * i, h - 20 + 2 * i);
        if (i == 5)
            path.addRect(r);
        else
            path.addRoundedRect(r, 2.0, 2.0, Qt::AbsoluteSize);
        color.setAlpha(alpha[i]);
        painter.setPen(QPen(color, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
    }
}
