#include "commands/softwareinf.h"
#include "commands/softwarecon.h"
#include "core/inifileinf.h"
#include "ui_softwareinf.h"

#include <QCoreApplication>
#include <QDebug>
#include <QGridLayout>

softwareinf::softwareinf(QWidget *parent) : QWidget(parent), ui(new Ui_softwareinf)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint);
    ui->stackedWidget->hide();

    readsoftdata();
    initSoftWare();
    savesoftdata();

    // The rows (a widget and an icon per program) are built when the page
    // is first shown: nothing at start-up shows it.
    ui->scrollAreaWidgetContents->setLayout(new QGridLayout());

    inifile = new IniFileInf();
    inifile->readGlobaldata();
}

softwareinf::~softwareinf()
{
    delete inifile;
}

void softwareinf::showEvent(QShowEvent *event)
{
    if (!rowsBuilt)
        DelLayoutTemp();
    QWidget::showEvent(event);
}

void softwareinf::RelfshPlayout(QGridLayout *grid)
{
    rowsBuilt = true;
    rowcount = 0;
    for (const QString &softpath : qAsConst(foundpaths))
        addpLayout(grid, softpath, QString());
}

void softwareinf::addpLayout(QGridLayout *grid, QString softpath, QString record)
{
    softwarecon *row = new softwarecon();
    row->setMinimumSize(530, 50);
    row->setcontent(softpath, record);
    grid->addWidget(row, rowcount, 0);
    ++rowcount;
}

void softwareinf::DelLayoutTemp()
{
    QGridLayout *grid = qobject_cast<QGridLayout *>(ui->scrollAreaWidgetContents->layout());
    while (QLayoutItem *item = grid->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    RelfshPlayout(grid);
}

QString softwareinf::adaptMessage(int count)
{
    return QStringLiteral("Lintaro automatically adapt ") + QString::number(count) + QStringLiteral("\n")
           + QStringLiteral(" applications.");
}

void softwareinf::on_pushButton_clicked()
{
    qDebug() << "on_pushButton_clicked";
    ui->pushButton->setEnabled(false);
    ui->stackedWidget->setCurrentIndex(0);
    ui->stackedWidget->show();
    QCoreApplication::processEvents();

    readsoftdata();
    initSoftWare();
    savesoftdata();
    DelLayoutTemp();

    inifile->readGlobaldata();
    const QString message = adaptMessage(rowcount);
    if (inifile->get_softwareflag() > 0) {
        ui->l_title1->setText(message);
        ui->stackedWidget->setCurrentIndex(1);
    } else {
        ui->l_title2->setText(message);
        ui->stackedWidget->setCurrentIndex(2);
    }
    ui->pushButton->setEnabled(true);
}

void softwareinf::on_btn_ok_5_clicked()
{
    ui->stackedWidget->hide();
}

void softwareinf::on_btn_ok_6_clicked()
{
    inifile->readGlobaldata();
    inifile->set_softwareflag(2);
    ui->stackedWidget->hide();
}

void softwareinf::on_btn_ok_7_clicked()
{
    ui->stackedWidget->hide();
}
