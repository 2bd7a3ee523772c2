#pragma once
#include <QString>
#include <QWidget>

#include <memory>

class IniFileInf;
class Ui_otherset;
class mouseshowDialogEx;

// Page 2 of the settings window (the page F21 opens): update offers,
// auto-start, the web-search engine, the installed version and the device
// serial. Every change goes to option.ini at once; the texts follow the
// interface language at every paint.
class otherset : public QWidget
{
    Q_OBJECT
public:
    explicit otherset(QWidget *parent = nullptr);
    ~otherset() override;

    // The connected device's serial, written by the hub; empty without one.
    // Shown at the next paint.
    const QString &deviceserial() const { return m_deviceserial; }
    void setDeviceserial(const QString &serial) { m_deviceserial = serial; }

    IniFileInf *inifile;
    int searchnetindex = 0;   // the engine index last taken from the settings
    // Tells the user when the auto-start entry could not be changed.
    mouseshowDialogEx *msgdialog;

protected:
    void paintEvent(QPaintEvent *event) override;

private slots:
    void on_ch_boot_stateChanged(int state);
    void on_ch_Update_stateChanged(int state);
    void on_searchnet_currentIndexChanged(int index);
    void on_voicesconfig_currentIndexChanged(int index);

private:
    void selectEngine(int index);

    bool constructing = true;   // auto-start failures are logged, not shown
    QString m_deviceserial;

    std::unique_ptr<Ui_otherset> ui;
};
