#pragma once
// A transparent label that sizes itself to its text and reports left clicks.
#include <QLabel>

class KLabel : public QLabel {
    Q_OBJECT
public:
    KLabel(QWidget* parent, QPoint position, const QString& texte, const QFont& police, const QColor& couleur);
    void setCaption(const QString& texte);
    QString caption() const { return text(); }

signals:
    void clic();

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
};

// Centres a control across its window: left := (window width - width) / 2.
void centrer(QWidget* controle);
