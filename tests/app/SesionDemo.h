#pragma once

#include "startup/Inicio.h"
#include "startup/Sesion.h"
#include "suite/Instancias.h"
#include "support/PruebaBaseDatos.h"
#include "support/TestDb.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// The windows of both programs opened in the test's own process on a copy of the
// demo company: a program folder and a private temporary folder of the test's
// own, the parameter text of that copy, and the program's connection on demand.
namespace sesiondemo {

class Sesion : public ::testing::Test {
protected:
    void SetUp() override
    {
        prueba::reiniciarTodo();
        startup::setCarpetaDelPrograma(programa.path());
        suite::ArchivoIni().setCarpetaPrograma(programa.path());
        startup::setFinPrograma([](int) {});
        qputenv("XDG_RUNTIME_DIR", temporal.path().toUtf8());
        QFile::setPermissions(temporal.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("TEMP", temporal.path().toUtf8());
        base = testdb::demoCompanyCopy({QStringLiteral("--year"), QStringLiteral("2025")});
        startup::setLineaComandos(testdb::parametrosPrograma(base));
    }
    void TearDown() override
    {
        qunsetenv("TEMP");
        startup::setFinPrograma({});
        startup::setCarpetaDelPrograma(QString());
        prueba::reiniciarTodo();
    }

    // The program's connection, for the windows that expect the start-up behind them.
    void conectar()
    {
        prueba::conectar(base);
        startup::sesion().CantidadDecimales = QStringLiteral("2");
        startup::sesion().UnidadNegocioUsuario = QStringLiteral("   1");
    }

    QVariant valor(const QString& sql) { return testdb::scalar(suite::Conexion().ConexionAdo(), sql); }

    QTemporaryDir programa;
    QTemporaryDir temporal;
    QString base;
};

} // namespace sesiondemo
