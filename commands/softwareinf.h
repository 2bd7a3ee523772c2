#pragma once
#include <QSet>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

class IniFileInf;
class QGridLayout;
class Ui_softwareinf;
namespace platform {
struct InstalledProgram;
}

// The catalogue of installed programs: one row per program the scan found,
// and the adaptation button that scans again. Building the page runs the
// scan, which rewrites software_b.txt before the voice commands load it.
class softwareinf : public QWidget
{
    Q_OBJECT
public:
    explicit softwareinf(QWidget *parent = nullptr);
    ~softwareinf() override;

    // The scan (softwareinf_scan.cpp): always readsoftdata, initSoftWare,
    // savesoftdata.
    void readsoftdata();
    void initSoftWare();
    void dealwithreg(const platform::InstalledProgram &program);
    void savesoftdata();

    void RelfshPlayout(QGridLayout *grid);
    void addpLayout(QGridLayout *grid, QString softpath, QString record);
    void DelLayoutTemp();

    // The pop-up's report of an adaptation that found `count` programs.
    static QString adaptMessage(int count);

    QStringList entrylines;
    QStringList foundnames;
    QStringList foundpaths;
    int rowcount = 0;
    IniFileInf *inifile = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void on_pushButton_clicked();
    void on_btn_ok_5_clicked();
    void on_btn_ok_6_clicked();
    void on_btn_ok_7_clicked();

private:
    QSet<QString> foundset;   // foundnames, for the duplicate test
    bool rowsBuilt = false;

    std::unique_ptr<Ui_softwareinf> ui;
};
