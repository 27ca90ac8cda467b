#pragma once

// Fixtures of the lookup, numbering and account-rule tests: the program-wide
// connection open on a fresh database, a program folder of its own, a clean
// session and module state, scripted message boxes and lookup dialogs, and the
// statements the routines log.
#include "support/PruebaBaseDatos.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <memory>

namespace prueba {

// What a scripted lookup dialog listed.
struct ConsultaVista {
    bool abierta = false;
    QStringList campos;
    QVector<QVariantList> filas;
    // The values of one column, as text.
    QStringList columna(const QString& campo) const;
};

// Scripts the next lookup dialog: records its rows, then chooses the first row
// whose column `campo` holds `valor` (trailing blanks ignored), or cancels when
// `campo` is empty or no row holds it.
std::shared_ptr<ConsultaVista> alAbrirConsulta(const QString& campo = {}, const QString& valor = {});

// The statements the lookup routines log ("programa: ..."), from now on.
class SentenciasRegistradas {
public:
    SentenciasRegistradas();
    ~SentenciasRegistradas();
    QStringList textos() const;
};

} // namespace prueba

// A test with a database (PruebaBaseDatos), the program folder a new empty folder
// and the lookup definitions file named in it (not written).
class PruebaConsultas : public PruebaBaseDatos {
protected:
    void SetUp() override;
    void TearDown() override;

    // The setting, written as GrabaDfg leaves it.
    void ajuste(const QString& clave, const QString& valor);

    QString m_carpeta;
    QString m_archivoConsultas;
};
