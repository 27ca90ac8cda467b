#pragma once

// The print tables AUX_MV_CPTE and AUX_MV_CPTEQR: the row writer every kind of row goes
// through, and the statements on a station's rows as a whole.

#include <QList>
#include <QString>
#include <QVariant>

#include <utility>

namespace printing {

class CorridaImpresion;

// One row of a print table as its writer builds it, column by column: the INSERT names the
// columns in the order they were first given, with every value bound (a null QVariant is
// NULL). Giving a column again replaces its value in place.
class FilaAuxiliar {
public:
    FilaAuxiliar& agregar(const QString& columna, const QVariant& valor);
    bool tiene(const QString& columna) const;
    // The value given for a column; a null QVariant when it was not given.
    QVariant valor(const QString& columna) const;
    bool vacia() const { return m_campos.isEmpty(); }

    QString sentencia(const QString& tabla = QStringLiteral("AUX_MV_CPTE")) const;
    QVariantList valores() const;

private:
    QList<std::pair<QString, QVariant>> m_campos;
};

// Writes the row into AUX_MV_CPTE; a failure is noted under que. Counts the row written.
bool InsertarFila(CorridaImpresion& corrida, const FilaAuxiliar& fila, const QString& que);

// Deletes the station's rows of AUX_MV_CPTE (and of AUX_MV_CPTEQR with qr).
void BorrarFilasEstacion(CorridaImpresion& corrida, bool qr);

} // namespace printing
