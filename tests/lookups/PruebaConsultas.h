#pragma once

// Fixtures of the lookup, numbering and account-rule tests: the program-wide
// connection open on a fresh database, a program folder of its own, a clean
// session, scripted message boxes and lookup dialogs, and the statements the
// routines log.
#include "platform/ado/Ado.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace prueba {

// Clean session and module state, released suite objects, no queued answers or recorded boxes.
void reiniciarTodo();
// A new empty folder that lives as long as the test process.
QString carpetaNueva();
// A new SQLite file from db/schema.sql with extra run on it; suite::Conexion() opened on it.
QString conectarBaseNueva(const QString& extra = {});
void conectar(const QString& archivo);
QByteArray leerBytes(const QString& ruta);
void escribirBytes(const QString& ruta, const QByteArray& bytes);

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

// A test with a database: suite::Conexion() open on a fresh file, the program
// folder a new empty folder and the lookup definitions file named in it (not
// written).
class PruebaConsultas : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    ado::Connection& ado();
    void ejecutar(const QString& sql);
    QVariant escalar(const QString& sql);
    // The setting, written as GrabaDfg leaves it.
    void ajuste(const QString& clave, const QString& valor);

    QString m_carpeta;
    QString m_archivoConsultas;
};
