#pragma once

#include "suite/AyudaControles.h"
#include "suite/Buscador.h"
#include "suite/ConexionBaseDatos.h"
#include "suite/FuncionesComunes.h"
#include "suite/InformacionSistema.h"
#include "suite/LectorIni.h"

namespace suite {

// The program-wide service objects, each created on first use. UI thread only.
// They end with the application object (its destructor releases them), so a
// program that leaves without LiberarInstancias still closes its connections
// while Qt's SQL layer lives.
ConexionBaseDatos& Conexion();                // the main database
ConexionBaseDatos& ConexionEstadisticas();    // the statistics database
FuncionesComunes& Utilidades();
InformacionSistema& Sistema();
Buscador& Consultas();
AyudaControles& AyudaFormularios();
LectorIni& ArchivoIni();

// Drops the main connection object (closing it); the next Conexion() makes a
// new, unconnected one.
void LiberarConexion();
// Releases every instance at shutdown (connections closed); later uses create new ones.
void LiberarInstancias();

} // namespace suite
