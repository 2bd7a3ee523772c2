#pragma once
#include <QString>
#include <QWidget>

#include <memory>

class Ui_softwarecon;

// One row of the software catalogue: the program's icon and name.
class softwarecon : public QWidget
{
    Q_OBJECT
public:
    explicit softwarecon(QWidget *parent = nullptr);
    ~softwarecon() override;

    // Shows one program from its SoftPath (name|icon|location|executable);
    // `record`, a JSON object text, may carry a description ("content").
    void setcontent(QString softpath, QString record);
    // Shows the system's icon for the file `path`.
    void seticon(QString path);

private:
    std::unique_ptr<Ui_softwarecon> ui;
};
