// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The warning window: the only window when the screen is too small.
#include <QWidget>

class KimImage;
class QPlainTextEdit;
class QPushButton;

class Tprinstop : public QWidget
{
    Q_OBJECT
public:
    explicit Tprinstop(QWidget* parent = nullptr);
    void Button1Click();

    KimImage* Image1;
    QPlainTextEdit* Memo1;
    QPushButton* Button1;
};

// The eight lines of the warning, spaces included.
extern const char* const k_lignesAvertissement[8];
