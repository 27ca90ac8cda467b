#pragma once

#include "platform/report/ImpresorReportes.h"

#include <QList>
#include <QString>
#include <QStringList>

// A report printer that prints nothing and records every print call with the state it was
// made in: destination, station printer, the formulas loaded, the five formulas (null: absent)
// and the three sub-reports.
class MotorGrabador : public report::ImpresorReportes {
public:
    struct Llamada {
        QString reporte;
        QStringList orden;
        QString seleccion;
        QString cadena;
        QStringList formulas;      // the five positions; a null text is an absent one
        QStringList subreportes;
        int destino = 0;
        QString impresora;         // name|device|port
        bool pedirImpresora = false;
        QStringList cargadas;      // the list last given to CargarFormulas, as given
    };

    void CargarFormulas(const QStringList& formulas, int reservado = 0) override
    {
        report::ImpresorReportes::CargarFormulas(formulas, reservado);
        cargadas = formulas;
        ++cargas;
    }

    void Imprimir(const QString& reporte, const QStringList& orden, const QString& seleccion, const QString& cadena,
                  const QString& f1, const QString& f2, const QString& f3, const QString& f4, const QString& f5,
                  const QString& s1, const QString& s2, const QString& s3) override
    {
        llamadas.append(Llamada{reporte, orden, seleccion, cadena, QStringList{f1, f2, f3, f4, f5}, QStringList{s1, s2, s3},
                                Destino(), ImpresoraNombre() + QLatin1Char('|') + ImpresoraDispositivo() + QLatin1Char('|') +
                                               ImpresoraPuerto(),
                                PedirImpresora(), cargadas});
    }

    QList<Llamada> llamadas;
    QStringList cargadas;
    int cargas = 0;
};
