#pragma once

// The program-wide connection (suite::Conexion) open on a fresh SQLite database
// built from db/schema.sql, with a clean session and scripted message boxes: the
// fixture of the tests from the start-up layer up, and its pieces for the
// fixtures that need them one by one.
#include "platform/ado/Ado.h"
#include "support/ImprimirQString.h"

#include <QString>
#include <QVariant>

#include <gtest/gtest.h>

namespace prueba {

// Clean session, released suite objects, default regional settings, no queued
// answers, recorded boxes or message observer.
void reiniciarTodo();
// A new SQLite file built from db/schema.sql, with the statements of extra run on
// it through the database layer (a failing one fails the test).
QString nuevaBaseDatos(const QString& extra = {});
// Opens suite::Conexion() on the file, as the start-up does, on the engine the tests run on
// (servidor empty) or on the one the server value names ("sqlite": the embedded engine).
void conectar(const QString& archivo, const QString& usuario = QStringLiteral("demo"), const QString& servidor = {});
// A fresh folder that lives as long as the test process.
QString carpetaNueva();
// The text of a file, Windows-1252 decoded.
QString leerArchivo(const QString& ruta);
QByteArray leerBytes(const QString& ruta);
void escribirBytes(const QString& ruta, const QByteArray& bytes);

} // namespace prueba

class PruebaBaseDatos : public ::testing::Test {
protected:
    // filas: the rows the database starts with, in SQLite's own SQL, written
    // before the connection opens.
    explicit PruebaBaseDatos(QString filas = {}) : m_filas(std::move(filas)) {}
    void SetUp() override;
    void TearDown() override;

    // The file of the database.
    QString archivo() const { return m_archivo; }
    ado::Connection& ado();
    // Runs a batch through the database layer and fails the test on the first engine error.
    void ejecutar(const QString& sql);
    // Runs SQLite's own SQL as it stands (triggers, engine-specific setup).
    void ejecutarNativo(const QString& sql);
    QVariant escalar(const QString& sql);
    long contar(const QString& tabla, const QString& condicion = QStringLiteral("1=1"));

    QString m_archivo;

private:
    QString m_filas;
};
