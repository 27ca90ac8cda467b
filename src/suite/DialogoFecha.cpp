/*
 * Lets the user pick one day from a Spanish calendar whose weeks start on Monday. The calendar
 * widget itself holds the chosen date, so fecha and setFecha just read and write its selection.
 */
#include "suite/DialogoFecha.h"

#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace suite {

DialogoFecha::DialogoFecha(const QDate& inicial, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("DialogoFecha"));
    setWindowTitle(QStringLiteral("Elegir fecha"));
    setModal(true);

    m_calendario = new QCalendarWidget(this);
    m_calendario->setObjectName(QStringLiteral("calFecha"));
    m_calendario->setLocale(QLocale(QLocale::Spanish));
    m_calendario->setFirstDayOfWeek(Qt::Monday);
    m_calendario->setGridVisible(true);
    // An invalid starting date falls back to today, so callers may pass an empty QDate.
    m_calendario->setSelectedDate(inicial.isValid() ? inicial : QDate::currentDate());
    // A single click only moves the selection and leaves the dialog open.
    connect(m_calendario, &QCalendarWidget::activated, this, &QDialog::accept);

    auto* botones = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    botones->setObjectName(QStringLiteral("botones"));
    botones->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&Aceptar"));
    botones->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("&Cancelar"));
    connect(botones, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botones, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_calendario);
    layout->addWidget(botones);
    m_calendario->setFocus();
}

// Returns the selection even after a cancel; the result of exec tells whether it counts.
QDate DialogoFecha::fecha() const { return m_calendario->selectedDate(); }

void DialogoFecha::setFecha(const QDate& fecha) { m_calendario->setSelectedDate(fecha); }

} // namespace suite
