#pragma once

#include "support/PruebaBaseDatos.h"

#include <QString>
#include <QStringList>

// A fresh database with the program's connection open on it, two amount decimals, the
// regional decimal comma and day-first dates, and a small chart of cost centres:
//   cost centres ADMI (a heading), AD01, VE01, VE02, DE01, LO01;
//   tables FLET (LO01 60, VE01 40; applied without asking), GRAL (AD01 50, DE01 50; asking
//   not stored), TERC (AD01, VE01 33.3333, DE01 33.3334; asked);
//   accounts 5101 (table FLET), 5102 (own rows AD01 60, VE01 40; asked), 5103 (by business
//   unit: '   1' VE01 100, '   2' VE02 80 + AD01 20, else VE01 50 + VE02 50; not asked),
//   5104 (uses cost centres, nothing stored), 5105 and 1101 (no cost centres), 5106 (own rows
//   of a third each; not asked);
//   register type VTAS of the voucher type FC.
class PruebaCCosto : public PruebaBaseDatos {
protected:
    void SetUp() override;
    void TearDown() override;

    // The rows of MV_ASIENTOSCCOSTO ordered by CUENTA, SECUENCIA and CCOSTO, each as the
    // listed columns joined by "|".
    QStringList distribucion(const QString& columnas = QStringLiteral("CUENTA,SECUENCIA,CCOSTO,PORCENTAJE,IMPORTE"));
};

namespace pruebaccosto {

// An INSERT of an entry line into MV_ASIENTOS, the way an entry's statements write it.
QString lineaAsiento(const QString& cuenta, const QString& debeHaber, const QString& importe, int secuencia,
                     const QString& numeroAsiento = QStringLiteral("125"));

} // namespace pruebaccosto
