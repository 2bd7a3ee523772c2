#pragma once
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

class IniFileInf;
class QGridLayout;
class Ui_cmdset;
class cmdconone;
class mouseshowDialogEx;

// The settings page of the user's own voice commands: the add panel on the
// left (word, type, target, Add), the list on the right (a header row, one
// row per command, fillers; All, Reverse and Delete, each with a grey twin
// that covers it while it has nothing to act on). The page keeps the
// commands in memory and rewrites cmdkey.ini after every change; the voice
// commands read the file anew for every take.
class cmdset : public QWidget
{
    Q_OBJECT
public:
    explicit cmdset(QWidget *parent = nullptr);
    ~cmdset() override;

    // The word field's placeholder for the current interface language.
    void changeinputtext();
    // Reads cmdkey.ini again (nothing is written) and rebuilds the rows.
    void reloadllist();

    // The row trampolines: forward to the single page.
    static void DeleteData(QString action, QString entry);
    static void DeltetCmd2receiveData(QString answer);
    void DeleteDataFunc(QString action, QString entry);
    void DeltetCmd2receiveDataFunc(QString answer);

    // The rows in grid order (header, commands, fillers).
    QList<cmdconone *> rows() const;

    // At most this many command rows are built; a longer (hand-made) list
    // keeps its other entries in the file and in memory.
    static constexpr int kMaxRows = 200;

    QString hotkeystr;
    QStringList cmdlist;
    QStringList checkedlist;
    int functype = 0;
    int rowcount = 0;
    QGridLayout *cmdgrid = nullptr;
    mouseshowDialogEx *msgdialog = nullptr;
    IniFileInf *inifile = nullptr;

protected:
    void paintEvent(QPaintEvent *event) override;

private slots:
    void on_AddContent_clicked();
    void on_DelContent_clicked();
    void on_ChangeContent_clicked();
    void on_ChangeRevContent_clicked();
    void on_radio_one_clicked();
    void on_radio_two_clicked();
    void on_radio_three_clicked();
    void on_Btn_User_clicked();
    void slotNameFilter(QString s);

private:
    // cmdkey.ini (the file's own helpers do the reading and writing).
    void readHotkeydata();
    void hotwordkeystrtolst();
    void hotwordkkeylsttostr();
    void saveHotkeydata();
    // Reading steps shared by construction and reload: read, split, drop
    // empty entries.
    void readList();

    void addpLayout(const QString &entry);
    void addKong();
    void fillRows();
    void DelLayoutTemp();
    void showNotice(const QString &text);
    bool isDuplicateWord(const QString &word);

    std::unique_ptr<Ui_cmdset> ui;
};

extern cmdset *_cmdset_win;
