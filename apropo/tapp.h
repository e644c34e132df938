// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The about window, shown modally from the popup menu.
#include <QDialog>

class KimImage;
class KimLabel;
class QPushButton;

class TApp : public QDialog
{
    Q_OBJECT
public:
    explicit TApp(QWidget* parent = nullptr);
    void BitBtn1Click();
    // Only OK (or Enter) closes the window: Escape and the window manager do not.
    void reject() override {}

    KimImage* Image1;
    KimLabel* Label1;
    KimLabel* Label2;
    KimLabel* Label5;
    QPushButton* BitBtn1;
};
