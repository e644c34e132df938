#pragma once
// The about window, shown modally from the popup menu.
#include <QDialog>

class KImage;
class KLabel;
class QPushButton;

class TApp : public QDialog {
    Q_OBJECT
public:
    explicit TApp(QWidget* parent = nullptr);
    void BitBtn1Click();

    KImage* Image1;
    KLabel* Label1;
    KLabel* Label2;
    KLabel* Label5;
    QPushButton* BitBtn1;
};
