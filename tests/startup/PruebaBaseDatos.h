#pragma once

#include "platform/ado/Ado.h"

#include <QString>
#include <QVariant>

#include <gtest/gtest.h>

#include <ostream>

QT_BEGIN_NAMESPACE
// Texts in failure messages as text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

// A fixture whose program-wide connection (suite::Conexion) is open on a fresh
// SQLite database built from db/schema.sql, with a clean session and scripted
// message boxes.
class PruebaBaseDatos : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The file of the database.
    QString archivo() const { return m_archivo; }
    ado::Connection& ado();
    // Runs a batch and fails the test on the first engine error.
    void ejecutar(const QString& sql);
    QVariant escalar(const QString& sql);
    long contar(const QString& tabla, const QString& condicion = QStringLiteral("1=1"));

    QString m_archivo;
};

namespace prueba {

// Clean session, released suite objects, no scripted answers or recorded boxes.
void reiniciarTodo();
// A new SQLite file built from db/schema.sql, with the statements of extra run on it.
QString nuevaBaseDatos(const QString& extra = {});
// Opens suite::Conexion() on the file, as the start-up does for the embedded engine.
void conectar(const QString& archivo, const QString& usuario = QStringLiteral("demo"));
// A fresh folder that lives as long as the test process.
QString carpetaNueva();
// The text of a file, Windows-1252 decoded.
QString leerArchivo(const QString& ruta);
QByteArray leerBytes(const QString& ruta);

} // namespace prueba
