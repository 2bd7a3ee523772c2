#pragma once
#include <QString>
#include <QWidget>

#include <memory>

class IniFileInf;
class Ui_cmdconone;

// A row's notice to the command editor: "addcon" when its box becomes
// checked, "delcon" when it becomes unchecked, with the row's whole entry.
typedef void (*RowActionCallback)(QString action, QString entry);

// One row of the command list: the header (column titles), a command row
// (round check box, word, type name, target) or an empty filler. The editor
// makes each new row one of the three at once; a row keeps its kind.
class cmdconone : public QWidget
{
    Q_OBJECT
public:
    explicit cmdconone(QWidget *parent = nullptr);
    ~cmdconone() override;

    // The header row.
    void cmdconshowadd();
    // An empty filler row.
    void cmdconshowKong();
    // A command row for `entry` (word||code||target); `number` is not used.
    void CmdSetCallbackFunc(RowActionCallback callback, QString entry, int number);
    // The word a command row shows ("京东", the form's text, on other rows).
    QString getTitlestring();
    // Command rows only: checks the box for a nonzero state, else unchecks it.
    void on_page6_cb_stateset(int state);
    // Command rows only: flips the box; the argument is not used.
    void on_page6_cb_unstateset(int state);

    bool isCommandRow() const;
    QString entry() const { return entrystr; }

protected:
    void paintEvent(QPaintEvent *event) override;

private slots:
    void on_page6_cb_stateChanged(int state);

private:
    QString entrystr;
    RowActionCallback callbackfunc = nullptr;
    IniFileInf *inifile;

    std::unique_ptr<Ui_cmdconone> ui;
};
