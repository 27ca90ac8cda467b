/*
 * Turns a table or view name into the columns its lookup shows, and runs that lookup.
 * BuscarEnCatalogo walks a fixed list of rules from exact names down to prefixes and derives some
 * code columns from the name itself. ConsultarTabla copies the row found over the caller's
 * arguments, builds a SELECT from them and shows it in the dialog of suite::Consultas(), called in
 * one of two forms depending on MotorConsultasEnUso. CampoCodigo changes its role on the way: a
 * column name going in, the chosen value after the dialog.
 */
#include "lookups/Def_QConsulta.h"

#include "lookups/LookupsLog.h"
#include "platform/base/CarpetaPrograma.h"
#include "startup/Sesion.h"
#include "suite/Instancias.h"

#include <initializer_list>

namespace lookups {

namespace {

bool igual(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

bool empiezaCon(const QString& a, const char* prefijo) { return a.startsWith(QLatin1String(prefijo), Qt::CaseInsensitive); }

bool esUnoDe(const QString& a, std::initializer_list<const char*> nombres)
{
    for (const char* n : nombres) {
        if (igual(a, n)) { return true; }
    }
    return false;
}

FilaCatalogo fila(const QString& tabla, const QString& descripcion, const QString& codigo, const QString& extra)
{
    return FilaCatalogo{true, tabla, descripcion, codigo, extra};
}

// For rows made of plain literals; a row with a derived code column uses the QString overload, so
// all its arguments must be QString.
FilaCatalogo fila(const QString& tabla, const char* descripcion, const char* codigo, const char* extra)
{
    return fila(tabla, QString::fromLatin1(descripcion), QString::fromLatin1(codigo), QString::fromLatin1(extra));
}

// Group A: views whose code is derived from their name, five characters off.
const std::initializer_list<const char*> kGrupoA = {
    "V_TA_Cajas", "V_TA_Bancos", "V_TA_MotivoVta", "V_TA_MotivoCpra", "V_TA_Deposito", "V_TA_Tecnicos",
    "V_TA_Tareas", "V_TA_Unidad", "V_TA_TipoArticulo", "V_TA_Rubros", "V_TA_MotivoStock", "V_TA_CPRA_VTA",
    "V_TA_CATEGORIA", "V_TA_DESTINO", "V_TA_ORIGEN",
};

// Group B: the personnel tables, five characters off.
const std::initializer_list<const char*> kGrupoB = {
    "P_TA_NIVELESTUDIO", "P_TA_CONOCIMIENTOS", "P_TA_Categorizacion", "P_TA_CentroMedico", "P_TA_FormasDePago",
    "P_MA_Empresas", "P_TA_ZONARESIDENCIA", "P_TA_ObraSocial", "P_TA_MotivoEgreso", "P_TA_Grupos",
    "P_TA_EstadoBusqueda", "P_TA_Areas", "P_TA_IDIOMAS", "P_TA_TITULOs", "P_TA_ESTADOPOSTULANTE", "P_TA_Parentesco",
    "P_TA_EstadoCivil",
};

// Group C: tables, three characters off.
const std::initializer_list<const char*> kGrupoC = {
    "TA_Categoria", "TA_Deposito", "TA_MotivoStock", "TA_TipoArticulo", "TA_Rubros",
};

} // namespace

QString CodigoDerivado(const QString& Tabla, int quitar, bool sinQuitarS)
{
    // V_TA_Bancos with 5 characters off leaves Bancos, becomes IDBancos and ends as IDBanco.
    QString codigo = QStringLiteral("ID") + Tabla.mid(quitar);
    // At most one letter goes, and only at the very end: P_TA_FormasDePago gives IDFormasDePago,
    // its inner s untouched.
    if (!sinQuitarS && (codigo.endsWith(QLatin1Char('s')) || codigo.endsWith(QLatin1Char('S')))) { codigo.chop(1); }
    return codigo;
}

// The first match returns, so a new exact name must stand above the prefix rules: TA_USUARIOS
// placed below the TA_ rule would get DESCRIPCION and CODIGO instead of NOMBRE.
FilaCatalogo BuscarEnCatalogo(const QString& Tabla)
{
    const QString& t = Tabla;
    // The only rule that swaps the table; the others hand the name back in the caller's spelling.
    if (esUnoDe(t, {"TA_COMPROBANTES", "V_TA_Cpte"})) { return fila(QStringLiteral("VT_TA_Cpte"), "Descripcion", "Codigo", ""); }
    if (igual(t, "V_TA_PERCEPCION")) { return fila(t, "DESCRIPCION", "IDPERCEPCION", ""); }
    if (igual(t, "V_TA_RETENCIONES")) { return fila(t, "DESCRIPCION", "IDRETENCION", ""); }
    if (igual(t, "V_TA_UNIDADNEGOCIO")) { return fila(t, "DESCRIPCION", "CODIGO", ""); }
    if (igual(t, "V_ta_PoliticaPrecios")) { return fila(t, "Descripcion", "codigo", ""); }
    if (igual(t, "V_TA_CATEGORIAARTICULO")) { return fila(t, "DESCRIPCION", "idcategoria", ""); }
    if (esUnoDe(t, kGrupoA)) {
        QString codigo = CodigoDerivado(t, 5);
        // These three codes do not follow the derivation, which would give IDCaja, IDTipoArticulo
        // and IDCPRA_VTA.
        if (igual(t, "V_TA_Cajas")) { codigo = QStringLiteral("IDCajas"); }
        if (igual(t, "V_TA_TipoArticulo")) { codigo = QStringLiteral("IDTIPO"); }
        if (igual(t, "V_TA_CPRA_VTA")) { codigo = QStringLiteral("IDCOND_CPRA_VTA"); }
        return fila(t, igual(t, "V_TA_Tecnicos") ? QStringLiteral("NOMBRE") : QStringLiteral("DESCRIPCION"), codigo, QString());
    }
    if (esUnoDe(t, kGrupoB)) {
        // P_TA_Areas keeps its final s and gives IDAreas, while P_TA_Grupos gives IDGrupo.
        return fila(t, igual(t, "P_MA_Empresas") ? QStringLiteral("NombreEmpresa") : QStringLiteral("Descripcion"),
                    CodigoDerivado(t, 5, igual(t, "P_TA_Areas")), QString());
    }
    if (igual(t, "P_SINDICATOS")) { return fila(t, "Descripcion", "IdSindicato", ""); }
    if (igual(t, "P_TA_Funciones")) { return fila(t, QStringLiteral("DESCRIPCION"), CodigoDerivado(t, 5, true), QString()); }
    if (esUnoDe(t, kGrupoC)) {
        // These names start with TA_ instead of V_TA_, hence three characters: TA_Rubros gives
        // IDRubro.
        const QString codigo = igual(t, "TA_TipoArticulo") ? QStringLiteral("IDTIPO") : CodigoDerivado(t, 3);
        return fila(t, QStringLiteral("DESCRIPCION"), codigo, QString());
    }
    if (igual(t, "P_MA_Clientes")) { return fila(t, "RAZON_SOCIAL", "IDCLIENTE", ""); }
    if (igual(t, "TA_Cpte")) { return fila(t, "DESCRIPCION", "CODIGO", "DESCRIPCION"); }
    if (igual(t, "V_TA_VENDEDORES")) { return fila(t, "NOMBRE", "idvendedor", "NOMBRE"); }
    // Five characters off here and three for MA_ARTICULOS below lead to the same column,
    // IDARTICULO.
    if (igual(t, "V_MA_ARTICULOS")) {
        return fila(t, QStringLiteral("DESCRIPCION"), CodigoDerivado(t, 5), QStringLiteral("DESCRIPCION"));
    }
    if (igual(t, "V_MV_COTIZAR")) { return fila(t, "COT_OBSERVACIONES", "IDARTICULO", "COT_OBSERVACIONES"); }
    if (igual(t, "MA_ARTICULOS")) {
        return fila(t, QStringLiteral("DESCRIPCION"), CodigoDerivado(t, 3), QStringLiteral("DESCRIPCION"));
    }
    if (igual(t, "MA_MODELOS")) { return fila(t, "NOMBRE", "NOMBRE", "NOMBRE"); }
    if (igual(t, "MA_CHOFERES")) { return fila(t, "APELLIDO", "CODIGO", "NOMBRES"); }
    if (igual(t, "MA_DESTINATARIOS")) { return fila(t, "NOMBRE", "CODIGO", "NOMBRE"); }
    // The description is a list of five columns that goes into the SELECT as it stands, so PATENTE
    // is read twice: in the list and as the code.
    if (igual(t, "MA_VEHICULOS")) { return fila(t, "PATENTE,TIPO_VEHICULO,MARCA,MODELO,TIPO", "PATENTE", "MODELO"); }
    if (igual(t, "MV_EJERCICIOS")) { return fila(t, "DESCRIPCION", "PERIODO", "DESCRIPCION"); }
    if (igual(t, "TA_USUARIOS")) { return fila(t, "NOMBRE", "NOMBRE", ""); }
    if (empiezaCon(t, "TA_")) { return fila(t, "DESCRIPCION", "CODIGO", "DESCRIPCION"); }
    if (empiezaCon(t, "MA_")) {
        // Six letters decide, whatever follows them: any name starting with MA_PRO that no rule
        // above caught gets Razon_Social. MA_CLI differs from that group only in its extra column.
        const QString seis = t.left(6).toUpper();
        if (seis == QLatin1String("MA_PRO") || seis == QLatin1String("MA_VEN") || seis == QLatin1String("MA_TRA")
            || seis == QLatin1String("MA_CON") || seis == QLatin1String("MA_AGE")) {
            return fila(t, "Razon_Social", "Codigo", "Razon_Social");
        }
        if (seis == QLatin1String("MA_CLI")) { return fila(t, "Razon_Social", "Codigo", "Codigo_sucursal"); }
        return fila(t, "Descripcion", "Codigo", "Descripcion");
    }
    // A name in SQL Server brackets starts with "[", so the MA_ rule above does not catch it.
    if (empiezaCon(t, "[MA") && t.left(6).toUpper() == QLatin1String("[MA_CA")) { return fila(t, "nombre", "Codigo", "nombre"); }
    if (empiezaCon(t, "MV_") && t.left(6).toUpper() == QLatin1String("MV_PRO")) { return fila(t, "ASUNTO", "ID", "ASUNTO"); }
    return FilaCatalogo{false, t, {}, {}, {}};
}

bool MotorConsultasEnUso()
{
    const QString carpeta = suite::Utilidades().RutaConBarra(startup::CarpetaDelPrograma());
    // Without the definitions file the answer is false for every program, so the name is looked at
    // only afterwards.
    if (base::CarpetaPrograma::Buscar(carpeta + QStringLiteral("consultas.qmx")).isEmpty()) { return false; }
    const QString programa = startup::NombreEjecutable();
    for (const char* hermano : {"morvel", "zok", "zerevud"}) {
        if (igual(programa, hermano)) { return false; }
    }
    return true;
}

void ConsultarTabla(QString& Tabla, QString& CampoDescripcion, QString& CampoCodigo, QString& CampoExtra, bool Forzar,
                    QString& Condicion)
{
    const FilaCatalogo f = BuscarEnCatalogo(Tabla);
    if (f.enCatalogo) {
        Tabla = f.Tabla;
        CampoDescripcion = f.CampoDescripcion;
        CampoCodigo = f.CampoCodigo;
        CampoExtra = f.CampoExtra;
    }

    suite::Buscador& consultas = suite::Consultas();
    // With the engine, the dialog gets the table name first, and the condition and the SELECT as
    // separate arguments; the forced form below passes the finished SELECT in the place of the
    // name.
    if (MotorConsultasEnUso()) {
        // No catalogue rule matches these two names, so their key column is fixed here over
        // whatever the caller passed.
        if (igual(Tabla, "VT_CLIENTES") || igual(Tabla, "VT_PROVEEDORES")) { CampoCodigo = QStringLiteral("CODIGO"); }
        // Condicion follows after one blank and must bring its own keyword: TA_USUARIOS with
        // "ORDER BY NOMBRE" gives "select NOMBRE,NOMBRE from TA_USUARIOS ORDER BY NOMBRE".
        const QString consulta = QStringLiteral("select ") + CampoDescripcion + QLatin1Char(',') + CampoCodigo
            + QStringLiteral(" from ") + Tabla + QLatin1Char(' ') + Condicion;
        qCDebug(lcLookups).noquote() << "programa: consulta de tabla:" << consulta;
        // The key column has to be set before the dialog opens, because ValorElegido is read right
        // after it closes.
        consultas.setCampoClave(CampoCodigo);
        consultas.Mostrar(Tabla, nullptr, QString(), QString(), Condicion, consulta, 0, QString());
        // From here on CampoCodigo holds a value; for a name outside the catalogue the caller must
        // set the column again before another call.
        CampoCodigo = consultas.ValorElegido();
        return;
    }
    // With neither the engine nor Forzar, the call has only translated the names into the caller's
    // arguments.
    if (!Forzar) { return; }
    // A blank description would leave nothing before the comma; with the star the query reads
    // every column and then the code.
    if (CampoDescripcion.trimmed().isEmpty()) { CampoDescripcion = QStringLiteral(" * "); }
    consultas.setCampoClave(CampoCodigo);
    const QString consulta = QStringLiteral("select ") + CampoDescripcion + QLatin1Char(',') + CampoCodigo
        + QStringLiteral(" from ") + Tabla + QLatin1Char(' ') + Condicion;
    qCDebug(lcLookups).noquote() << "programa: consulta de tabla:" << consulta;
    consultas.Mostrar(consulta, nullptr, QString(), QString(), QString(), QString(), 0, QString());
    CampoCodigo = consultas.ValorElegido();
}

} // namespace lookups
