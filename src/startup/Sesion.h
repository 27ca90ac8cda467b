#pragma once

#include "platform/base/Currency.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <cstdint>
#include <functional>

namespace startup {

// One column and its value, as a ready SQL literal, of the statement being built.
struct CampoValor {
    QString Campo;
    QString Valor;
};

// The session globals of the start-up and common services: what start-up reads
// from the parameter text, the connection and the settings table, and what the
// windows of every subsystem read back. One instance for the whole run (sesion());
// tests start from a clean one with reiniciarSesion(). UI thread only.
struct Sesion {
    // --- start-up and connections ---
    QString CarpetaPrograma;          // program folder, ending in '/'
    QString ArchivoAyuda;             // help file of the program
    QString Estacion;                 // "MACHINE|USER", at most 50 characters
    double EstiloBarras = 0;          // toolbar style of the station's INI section
    QString ParametroAdicional;
    QString ParametroMenu;
    QString UsuarioLogeado;
    QString Caja;
    std::int16_t TimeOutComandos = 0; // seconds
    // "DSN=db; UID=user; PWD=password": handed to the report printer only; holds the
    // password, so it is never logged, shown or stored.
    QString CadenaDSN;
    std::uint32_t ColorFondo = 0;     // Windows order 0x00BBGGRR
    std::uint32_t ColorLetra = 0;

    // --- loaded settings ---
    QString TablaConfiguracion;
    QString ArchivoDocTareas;
    bool MostrarStockEnConsultas = false;
    bool ExigeClaveConsultaLikeArticulos = false;
    bool UsaConsultaLike = false;
    bool Confidencialidad = false;
    bool UsaMultiplesMonedas = false;
    bool UsaFacturaProforma = false;
    bool UsaCentrosCosto = false;
    bool UsaStockUnidadKg = false;
    bool BloqueoActivo = false;
    bool UtilizarFechaDia = false;
    bool AsignacionAutomaticaLoteIngreso = false;
    bool AsignacionAutomaticaLoteIngresoOP = false;
    bool RazonSocialPorUnidadNegocio = false;
    bool ValidaCodigoBarra = false;
    bool V_ModificaCPrecio = false;
    bool C_ModificaCPrecio = false;
    bool EsMaderera = false;
    bool PideClave_StockNeg = false;
    bool PideClave_MarkUpBase = false;
    bool PideClave_LimiteCredito = false;
    bool ModuloOrdenDeTrabajo = false;
    QString TituloClientes;
    QString TituloProveedores;
    QString UnidadMedidaM3;
    QString UnidadMedidaBL;
    QString UnidadMedidaKG;
    QString MAD_TIRAS;
    QString MAD_P2;
    QString MAD_ML;
    QString MAD_M2;
    QString MAD_HOJAS;
    QString MAD_ML_P2;
    QString MAD_M2_P2;
    QString MAD_ML_M2;
    QString CuentaCtroDist;
    QString CantidadDecimales;
    std::int16_t PeriodoActual = 0;
    base::Currency MaxDto;
    base::Currency MaxDtoProforma;
    std::int16_t CondIvaEmpresa = 0;
    QString Top_Default;
    QString UnidadNegocioUsuario;

    // --- access log ---
    std::int32_t IdControlAcceso = 0;

    // --- statement builders ---
    QList<CampoValor> CamposValores;

    // --- form set-up ---
    int Estilo = 0;

    // --- cost-centre distribution: counter of distribution rows (-1: no numbering) ---
    std::int16_t SecuenciaCCosto = 0;
};

Sesion& sesion();
// Back to the state of a program that has just started (tests).
void reiniciarSesion();

// The text the program was started with (everything after the program's name);
// main() sets it, InicializarConexion reads it when it is given no text.
QString LineaComandos();
void setLineaComandos(const QString& texto);

// The program's folder as the routines build their paths (where its INI file and
// lookup definitions live): the user's folder of CarpetaPrograma, whose reads fall
// back on the installation's (base::CarpetaPrograma::Buscar). Tests point it elsewhere
// (all of CarpetaPrograma's folders at once).
QString CarpetaDelPrograma();
void setCarpetaDelPrograma(const QString& carpeta);

// The program's executable name without folder or extension ("lupario").
QString NombreEjecutable();
void setNombreEjecutable(const QString& nombre);

// The clock of the logs and file names; tests fix it.
QDateTime Ahora();
void setReloj(std::function<QDateTime()> reloj);

} // namespace startup
