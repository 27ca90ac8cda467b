#pragma once

#include <QList>
#include <QString>

#include <cstdint>

namespace startup {

// One range filter of a window with lower- and upper-bound boxes per column.
struct FiltroCampo {
    QString Desde;            // lower bound as typed (may be blank)
    QString Hasta;            // upper bound as typed (may be blank)
    QString Campo;            // the column as it is to appear in SQL
    std::int16_t Tipo = 0;    // ADO data type of the column, or TipoEnteroConvertido
    std::int16_t Marca = 0;   // set by the window that fills the list; not read here
    std::int32_t Dato = 0;    // likewise
};

// A text column that the filter converts to a whole number ("Convert(int,col)").
constexpr std::int16_t TipoEnteroConvertido = 1000;

// Checks every range and turns the filters into " Where " and their conditions
// joined by " AND " (empty when no filter has a bound). At the first bad range
// it stops: Mensaje receives the reason followed by the column, and Where the
// conditions of the filters before it, without " Where ". RecortarEspacios
// compares text columns without their blanks; DoblarComillas writes text bounds
// between doubled apostrophes, for a WHERE text that will itself sit inside a
// quoted SQL string. The column names come from the program, never from a user.
void ArmarWhereRangos(const QList<FiltroCampo>& Filtros, QString& Where, QString& Mensaje, bool RecortarEspacios,
                      bool DoblarComillas);

} // namespace startup
