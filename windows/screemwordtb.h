#pragma once
#include "core/sharedtypes.h"

#include <QString>
#include <QTimer>
#include <QWidget>

#include <memory>

class Ui_ScreemWordTB;

// The small translation button shown at the mouse pointer after the user
// selected text on the screen. It stands there for 2 s; a click hands the
// selected text back through the callback, no click lets it go. It never takes
// the keyboard focus from the window the text was selected in.
class ScreemWordTB : public QWidget
{
    Q_OBJECT
public:
    explicit ScreemWordTB(QWidget *parent = nullptr);
    ~ScreemWordTB() override;

    void setCallbackFunc(TextCallback fn) { callback = fn; }
    // Stands at the pointer with the text for 2000 ms (again from the start
    // when already shown).
    void screenshow(QString text);

    static constexpr int kStandMs = 2000;

    QString screenText;
    TextCallback callback = nullptr;
    QTimer hideTimer;

private slots:
    void on_btn_exit_3_clicked();
    void ClickButton_Exit();

private:
    std::unique_ptr<Ui_ScreemWordTB> ui;
};
