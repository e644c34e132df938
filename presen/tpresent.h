#pragma once
// The splash window: shown at the first idle moment, hidden by its own tick.
#include <QWidget>

class KImage;
class KLabel;
class KTimer;

class Tpresent : public QWidget {
    Q_OBJECT
public:
    explicit Tpresent(QWidget* parent = nullptr);
    void Timer1Timer();

    KImage* Image1;
    KLabel* Label1;
    KLabel* Label2;
    KTimer* Timer1;
};
