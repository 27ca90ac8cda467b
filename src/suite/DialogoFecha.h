#pragma once

#include <QDate>
#include <QDialog>

class QCalendarWidget;

namespace suite {

// The date picker: a calendar (calFecha) with Aceptar and Cancelar (botones);
// a double click or Enter on a day accepts it. UI thread only.
class DialogoFecha : public QDialog {
    Q_OBJECT
public:
    explicit DialogoFecha(const QDate& inicial, QWidget* parent = nullptr);
    QDate fecha() const;
    void setFecha(const QDate& fecha);

private:
    QCalendarWidget* m_calendario;
};

} // namespace suite
