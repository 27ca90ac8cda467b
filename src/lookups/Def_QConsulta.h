#pragma once

#include <QString>

namespace lookups {

// What the table lookup catalogue knows of a table or view: its description,
// code and extra columns, and the name the lookup reads ("TA_COMPROBANTES" and
// "V_TA_Cpte" are read as "VT_TA_Cpte"). enCatalogo is false for a name the
// catalogue does not know: nothing is then set.
struct FilaCatalogo {
    bool enCatalogo = false;
    QString Tabla;
    QString CampoDescripcion;
    QString CampoCodigo;
    QString CampoExtra;
};

// The catalogue row of a name (compared without regard to letter case, first
// match in catalogue order).
FilaCatalogo BuscarEnCatalogo(const QString& Tabla);

// The derived code column: "ID" followed by the name without its first `quitar`
// characters, less a final "s"/"S" unless sinQuitarS. The derived part keeps the
// caller's letter case ("v_ta_bancos" gives IDbanco).
QString CodigoDerivado(const QString& Tabla, int quitar, bool sinQuitarS = false);

// Whether the lookup engine serves the table lookups: the definitions file
// "consultas.qmx" is in the program folder and the program is none of the three
// siblings that keep their own lookups.
bool MotorConsultasEnUso();

// The F5 lookup over a table or view. Sets the description, code and extra
// columns from the catalogue (a name it does not know keeps the caller's values),
// then, when the lookup engine is in use or Forzar asks for it, shows the lookup
// dialog and hands the chosen code back in CampoCodigo (empty when nothing was
// chosen). Otherwise CampoCodigo keeps the code column's name. Condicion is the
// caller's tail of the query (a WHERE or ORDER BY clause). Errors reach the caller.
void ConsultarTabla(QString& Tabla, QString& CampoDescripcion, QString& CampoCodigo, QString& CampoExtra, bool Forzar,
                    QString& Condicion);

} // namespace lookups
