/*
 * Builds the SELECT behind a lookup search, runs it in the suite's searcher and hands the chosen
 * row back through the caller's strings. SubConsultaLike drives the sequence: options, the
 * condition merged with the view's definition, the statement from ArmarConsultaLike, then the
 * notice, the search window and the reading of the choice. The options come first because the row
 * cap and the matching mode go into the statement. The plan travels in a ConsultaLikePreparada,
 * where an empty Sql means there is nothing to run. Texto is passed by reference all the way down,
 * and building the statement may clear or rewrite it.
 */
#include "lookups/ConsultaLike.h"

#include "lookups/ArchivoConsultas.h"
#include "lookups/Comunes.h"
#include "lookups/EstadoConsultas.h"
#include "lookups/LookupsLog.h"
#include "platform/base/Vb.h"
#include "platform/dialogs/MessageService.h"
#include "startup/Configuracion.h"
#include "startup/InformeErrores.h"
#include "startup/Sesion.h"
#include "suite/Instancias.h"

#include <QFileInfo>

namespace lookups {

using namespace comun;

namespace {

const QString kRutina = QStringLiteral("SubConsultaLike");
const QString kTituloAviso = QStringLiteral("Aviso al Operador");

QString avisoSinCampos(const QString& consulta)
{
    return QStringLiteral("No hay seleccionados campos personalizados para la consulta de ") + consulta;
}

bool enBlanco(const QString& s) { return base::Trim(s).isEmpty(); }

QString cfg(const char* clave)
{
    QString aux;
    return startup::Cfg(QString::fromLatin1(clave), aux);
}

// The statement forms of a search. The search text enters as the inside of a
// quoted literal (quotes doubled); its "%" keep their LIKE meaning.
class Sentencias {
public:
    // The text is trimmed once here, so both patterns work on the same text: "  ab " searches for
    // '%ab%' or 'ab%'.
    Sentencias(long tope, const QString& texto)
        : m_top(QStringLiteral("SELECT TOP ") + QString::number(tope) + QLatin1Char(' ')), m_texto(base::Trim(texto))
    {
    }

    // The wildcards are added before quoting, so the whole pattern becomes one literal: O'Brien
    // gives '%O''Brien%'.
    QString patronContiene() const { return Literal(QLatin1Char('%') + m_texto + QLatin1Char('%')); }
    QString patronEmpieza() const { return Literal(m_texto + QLatin1Char('%')); }

    // Rows whose search column matches the pattern, and the condition.
    QString busqueda(const QString& campos, const QString& desde, const QString& predicado, const QString& condicion,
                     const QString& enlace = {}) const
    {
        // enlace goes between the table hint and WHERE because a join belongs to the FROM clause.
        // A blank condition must add nothing, or the statement would end in a bare AND.
        return m_top + campos + QStringLiteral(" FROM ") + desde + QStringLiteral(" with(nolock)") + enlace
            + QStringLiteral(" WHERE ") + predicado + (enBlanco(condicion) ? QString() : QStringLiteral(" AND ") + condicion);
    }
    QString contiene(const QString& campos, const QString& desde, const QString& busca, const QString& condicion,
                     const QString& enlace = {}) const
    {
        return busqueda(campos, desde, busca + QStringLiteral(" LIKE ") + patronContiene(), condicion, enlace);
    }
    QString empieza(const QString& campos, const QString& desde, const QString& busca, const QString& condicion,
                    const QString& enlace = {}) const
    {
        return busqueda(campos, desde, busca + QStringLiteral(" LIKE ") + patronEmpieza(), condicion, enlace);
    }
    // Every row, under the condition.
    QString listado(const QString& campos, const QString& desde, const QString& condicion, const QString& enlace = {}) const
    {
        // With no search predicate the condition opens the WHERE clause itself, which is why
        // conditions are handed around without the keyword.
        return m_top + campos + QStringLiteral(" FROM ") + desde + QStringLiteral(" with(nolock)") + enlace
            + (enBlanco(condicion) ? QString() : QStringLiteral(" WHERE ") + condicion);
    }

private:
    QString m_top;
    QString m_texto;
};

// The column list and first column of a view's definition ("*" and empty without one).
std::pair<QString, QString> camposDe(const QString& vista)
{
    // campos goes in empty, so a view without a definition comes back as "*"; the branches of
    // ArmarConsultaLike test for that value.
    QString campos;
    QString primera;
    CamposConsultaArticulos(vista, campos, primera);
    return {campos, primera};
}

ConsultaLikePreparada aviso(const QString& texto, int estilo)
{
    // Sql stays empty, so SubConsultaLike stops after the message unless the caller adds a
    // statement to the result.
    ConsultaLikePreparada p;
    p.Aviso = texto;
    p.EstiloAviso = estilo;
    return p;
}

// Without a text the view is listed; with one, SoloActivos searches IdArticulo and otherwise the
// first column of the definition is searched. UsaConsultaLike chooses between matching anywhere
// and matching the start.
ConsultaLikePreparada articulos(const QString& Vista, QString& Texto, bool SoloActivos, QString condicion,
                                const OpcionesConsultaLike& op)
{
    if (op.ExigeClaveArticulos && enBlanco(Texto)) {
        return aviso(QStringLiteral("Atención, por la gran cantidad de Artículos existentes al consultar se debe ingresar al "
                                    "menos parte de la clave..."),
                     dialogs::vbOKOnly | dialogs::vbQuestion);
    }
    ConsultaLikePreparada p;
    p.CampoClave = QStringLiteral("IDARTICULO");
    p.ConColumnas = true;
    p.LeerEleccion = true;
    const auto conLista = [](const QString& c) { return c.contains(QLatin1String("idlista"), Qt::CaseInsensitive); };
    // The join is needed only when the condition names idlista. It is qualified with Vista, the
    // same name the FROM clause uses, so it fits both the article view and STK_MA_ARTICULOS.
    const QString enlace = conLista(condicion)
        ? QStringLiteral(" LEFT OUTER JOIN V_MA_Precios ON ") + Vista + QStringLiteral(".IdArticulo = V_MA_Precios.IdArticulo")
        : QString();
    if (!Texto.isEmpty() && SoloActivos) { condicion = QStringLiteral("SUSPENDIDO = 0"); }
    auto [campos, primera] = camposDe(Vista);
    if (op.ConImagen) {
        // The image column is qualified when the list already names STK_MA_ARTICULOS, and left
        // bare otherwise. The leading comma relies on campos not being empty; camposDe gives at
        // least "*" for a view without a definition.
        campos += campos.contains(QLatin1String("STK_MA_ARTICULOS"), Qt::CaseInsensitive)
            ? QStringLiteral(",STK_MA_ARTICULOS.RutaImagen ")
            : QStringLiteral(",RutaImagen ");
    }
    if (conLista(condicion)) {
        // The price comes from the joined price list.
        for (const char* precio : {"STK_MA_ARTICULOS.PRECIO", "V_MA_ARTICULOS.PRECIO"}) {
            // The list may carry the price under either table name, so both are tried. Only the
            // columns shown change; primera still names the search column as the definition has
            // it.
            campos = base::Trim(campos.replace(QLatin1String(precio), QStringLiteral("V_MA_PRECIOS.PRECIO"), Qt::CaseInsensitive));
        }
    }
    if (Texto.isEmpty()) {
        p.Sql = Sentencias(op.Tope, Texto).listado(campos, Vista, condicion, enlace);
    } else if (SoloActivos) {
        const Sentencias s(op.Tope, Texto);
        p.Sql = op.UsaConsultaLike ? s.contiene(campos, Vista, QStringLiteral("IdArticulo"), condicion, enlace)
                                   : s.empieza(campos, Vista, QStringLiteral("IdArticulo"), condicion, enlace);
    } else if (op.UsaConsultaLike) {
        // Each blank becomes a wildcard, so the words may stand apart but must keep their order:
        // "acero 10" searches '%acero%10%'. The caller's Texto is changed as well.
        Texto.replace(QLatin1Char(' '), QLatin1Char('%'));
        p.Sql = Sentencias(op.Tope, Texto).contiene(campos, Vista, primera, condicion, enlace);
    } else {
        p.Sql = Sentencias(op.Tope, Texto).empieza(campos, Vista, primera, condicion, enlace);
    }
    return p;
}

// The key is three columns joined into Id, which SubConsultaLike later cuts apart by position, so
// the order Cliente, Codigo, Sucursal must match there.
ConsultaLikePreparada destinatarios(const QString& Texto, const QString& condicion)
{
    ConsultaLikePreparada p;
    p.CampoClave = QStringLiteral("ID");
    p.ConColumnas = true;
    p.LeerEleccion = true;
    p.Destinatario = true;
    p.Sql = QStringLiteral("SELECT Nombre, Domicilio, Cliente + Codigo + Sucursal AS Id FROM ma_destinatarios");
    if (!Texto.isEmpty()) {
        // Only the pattern of this Sentencias is used, so its cap of 0 never reaches the
        // statement, which has no TOP.
        p.Sql += QStringLiteral(" WHERE Nombre LIKE ") + Sentencias(0, Texto).patronContiene()
            + (enBlanco(condicion) ? QString() : QStringLiteral(" AND ") + condicion);
    } else if (!enBlanco(condicion)) {
        p.Sql += QStringLiteral(" WHERE ") + condicion;
    }
    return p;
}

} // namespace

OpcionesConsultaLike LeerOpcionesConsultaLike()
{
    OpcionesConsultaLike op;
    const double tope = base::Val(cfg("TopConsArt"));
    // Val reads a blank or non-numeric text as 0, which selects the default of 1000 rows; "250"
    // gives TOP 250.
    op.Tope = tope == 0 ? 1000 : long(base::RoundHalfEven(tope));
    op.ConImagen = Igual(base::Trim(cfg("ConsultaArticuloConImagen")), "SI");
    op.UsaConsultaLike = Igual(base::Trim(cfg("UsaConsultaLIKE")), "SI");
    const startup::Sesion& s = startup::sesion();
    op.ExigeClaveArticulos = s.ExigeClaveConsultaLikeArticulos;
    op.TituloClientes = s.TituloClientes;
    op.TituloProveedores = s.TituloProveedores;
    return op;
}

// Joins the caller's condition with the one stored in the view's definition. Without a definitions
// file or a record, the caller's condition comes back unchanged.
QString CondicionConDefinicion(const QString& VistaDefinicion, const QString& Condicion)
{
    const QString archivo = ArchivoDefiniciones();
    if (archivo.trimmed().isEmpty() || !QFileInfo(archivo).isFile()) { return Condicion; }
    auto registro = BuscarDefinicion(VistaDefinicion);
    if (!registro) {
        // A first miss may be a cattle-lot view whose record has not been written yet, so it is
        // created and looked up again. For other views the call does nothing and the second lookup
        // misses too.
        CrearConsultasTropa(VistaDefinicion);
        registro = BuscarDefinicion(VistaDefinicion);
    }
    if (!registro) { return Condicion; }
    // The stored field is filled to a fixed width, so it is cleaned first; otherwise the filler
    // could pass for a condition.
    const QString propia = LimpiarCampoConsulta(registro->Condicion);
    if (enBlanco(Condicion)) { return propia; }
    // "IdLista = 1" with a stored "Activo = 1" gives "IdLista = 1 and Activo = 1".
    return propia.isEmpty() ? Condicion : Condicion + QStringLiteral(" and ") + propia;
}

// Chooses the statement by view name, the first match deciding, and opens no window itself. Each
// branch sets the key column the searcher is to return and takes the columns from the view's
// definition.
ConsultaLikePreparada ArmarConsultaLike(const QString& Vista, QString& Texto, bool SoloActivos, const QString& Condicion,
                                        const OpcionesConsultaLike& op)
{
    // A field that still shows the customers' or suppliers' title counts as having no text. This
    // must happen before s is built, because s keeps its own copy of the text.
    if (Texto.compare(op.TituloClientes, Qt::CaseInsensitive) == 0) { Texto.clear(); }
    if (Texto.compare(op.TituloProveedores, Qt::CaseInsensitive) == 0) { Texto.clear(); }
    const QString vista = base::Trim(Vista);
    // definicion only selects the branch. STK_MA_ARTICULOS shares the article branch but is still
    // queried under its own name, through Vista.
    const QString definicion = Igual(vista, "STK_MA_ARTICULOS") ? QStringLiteral("V_MA_ARTICULOS") : vista;
    const Sentencias s(op.Tope, Texto);
    QString condicion = Condicion;
    const int critico = dialogs::vbOKOnly | dialogs::vbCritical;

    ConsultaLikePreparada p;
    p.LeerEleccion = true;
    // Contains-search on a column, or the plain listing without a text.
    auto buscar = [&](const QString& campos, const QString& desde, const QString& busca) {
        // condicion is captured by reference, so a filter that a branch adds before calling buscar
        // is included.
        p.Sql = Texto.isEmpty() ? s.listado(campos, desde, condicion) : s.contiene(campos, desde, busca, condicion);
    };

    if (Igual(definicion, "VT_CLIENTES") || Igual(definicion, "VT_CLIENTESvs")) {
        // The filter on Dada_De_Baja is added to whatever condition came in, so a caller's
        // condition does not switch it off.
        condicion = enBlanco(condicion) ? QStringLiteral("Dada_De_Baja = 0") : condicion + QStringLiteral(" and Dada_De_Baja = 0");
        p.CampoClave = QStringLiteral("CODIGO");
        // Both customer views use the definition of VT_CLIENTES, while the search below reads from
        // Vista.
        const auto [campos, primera] = camposDe(QStringLiteral("VT_CLIENTES"));
        if (campos == QLatin1String("*")) {
            ConsultaLikePreparada a = aviso(avisoSinCampos(QStringLiteral("Clientes")), critico);
            a.CampoClave = p.CampoClave;
            // Unlike the other notices, this one carries a statement: after the message,
            // VT_CLIENTES is listed with all its columns and no condition.
            a.Sql = s.listado(QStringLiteral("*"), QStringLiteral("VT_CLIENTES"), QString());
            return a;
        }
        if (Texto.isEmpty()) {
            p.Sql = s.listado(campos, Vista, condicion);
        } else {
            const QString patron = s.patronContiene();
            // The parentheses keep the two matches together. AND binds tighter than OR, so without
            // them the condition would apply only to the NUMERO_DOCUMENTO match.
            p.Sql = s.busqueda(campos, Vista,
                               QLatin1Char('(') + primera + QStringLiteral(" LIKE ") + patron
                                   + QStringLiteral(" OR NUMERO_DOCUMENTO LIKE ") + patron + QLatin1Char(')'),
                               condicion);
        }
        return p;
    }
    if (Igual(definicion, "VT_PROVEEDORES")) {
        // For suppliers the filter is only a default: a condition from the caller or the
        // definition takes its place.
        if (enBlanco(condicion)) { condicion = QStringLiteral("Dada_De_Baja = 0"); }
        p.CampoClave = QStringLiteral("CODIGO");
        const auto [campos, primera] = camposDe(QStringLiteral("VT_PROVEEDORES"));
        if (campos == QLatin1String("*")) { return aviso(avisoSinCampos(QStringLiteral("Proveedores")), critico); }
        buscar(campos, QStringLiteral("VT_PROVEEDORES"), primera);
        return p;
    }
    if (Igual(definicion, "V_MA_ARTICULOS")) { return articulos(Vista, Texto, SoloActivos, condicion, op); }
    if (Igual(definicion, "MA_CONTACTOS")) {
        p.CampoClave = QStringLiteral("idContacto");
        const auto [campos, primera] = camposDe(QStringLiteral("MA_CONTACTOS"));
        if (campos == QLatin1String("*")) { return aviso(avisoSinCampos(QStringLiteral("Contactos")), critico); }
        buscar(campos, QStringLiteral("MA_CONTACTOS"), primera);
        return p;
    }
    if (Igual(definicion, "MA_CUENTAS")) {
        p.CampoClave = QStringLiteral("CODIGO");
        const auto [campos, primera] = camposDe(Vista);
        if (campos == QLatin1String("*")) { return aviso(avisoSinCampos(QStringLiteral("Cuentas")), critico); }
        buscar(campos, Vista, primera);
        return p;
    }
    if (Igual(definicion, "VT_MAPINFO_CALLES")) {
        p.CampoClave = QStringLiteral("STREET");
        auto [campos, primera] = camposDe(Vista);
        // Streets can be searched without a definition: STREET is then the column shown and, as
        // primera is empty, also the one searched.
        if (campos == QLatin1String("*") || campos.isEmpty()) { campos = QStringLiteral(" STREET "); }
        buscar(campos, Vista, primera.isEmpty() ? QStringLiteral(" STREET ") : primera);
        return p;
    }
    if (Igual(definicion, "MAPINFO_LOCALIDADES")) {
        p.CampoClave = QStringLiteral("LOCALIDAD");
        auto [campos, primera] = camposDe(Vista);
        // Without a definition three columns are shown, but only LOCALIDAD is searched.
        if (campos == QLatin1String("*") || campos.isEmpty()) { campos = QStringLiteral(" LOCALIDAD,PARTIDO,Cod_postal"); }
        buscar(campos, Vista, primera.isEmpty() ? QStringLiteral(" LOCALIDAD ") : primera);
        return p;
    }
    if (Igual(definicion, "MA_DESTINATARIOS")) { return destinatarios(Texto, condicion); }
    if (Igual(definicion, "V_MA_EMAIL")) {
        p.CampoClave = QStringLiteral("EVENTO");
        auto [campos, primera] = camposDe(QStringLiteral("V_MA_EMAIL"));
        // The fallback Evento is also the key column, so the chosen row can still be identified.
        if (campos == QLatin1String("*")) { campos = QStringLiteral("Evento"); }
        buscar(campos, QStringLiteral("V_MA_EMAIL"), primera.isEmpty() ? QStringLiteral("Evento") : primera);
        return p;
    }
    if (Igual(definicion, "V_MV_TROPA")) {
        p.CampoClave = QStringLiteral("DTE");
        const auto [campos, primera] = camposDe(QStringLiteral("V_MV_TROPA"));
        if (campos == QLatin1String("*")) { return aviso(avisoSinCampos(QStringLiteral("Tropas")), critico); }
        // The search runs on DTe, the key, whichever column the definition lists first.
        buscar(campos, Vista, QStringLiteral("DTe"));
        return p;
    }
    const auto [campos, primera] = camposDe(Vista);
    if (campos == QLatin1String("*")) { return aviso(avisoSinCampos(vista), critico); }
    // For any other view the first column of its definition is both the key returned and the
    // column searched, so the order of the stored field list matters.
    p.CampoClave = primera;
    buscar(campos, Vista, primera);
    return p;
}

// Each stage is a separate step, so an error is reported and the routine may go on with the next
// one. The variables therefore start with values that are usable if their step fails.
void SubConsultaLike(const QString& Vista, QString& Texto, QString& Codigo, long Reservado, bool SoloActivos,
                     const QString& Condicion, QString& Sucursal, QString& Adicional, QString& Cliente)
{
    Q_UNUSED(Reservado)
    dialogs::ErrorSteps paso(kRutina, [](const base::ErrObject& e) { return startup::InformarError(e, std::nullopt, kRutina); });
    OpcionesConsultaLike op;
    paso([&] {
        op = LeerOpcionesConsultaLike();
        // The cap is also stored in the shared lookup state, outside this call.
        estado().TopeConsulta = op.Tope;
    });
    const QString definicion = Igual(base::Trim(Vista), "STK_MA_ARTICULOS") ? QStringLiteral("V_MA_ARTICULOS") : Vista;
    // If merging the definition fails, the search goes on with the caller's own condition.
    QString condicion = Condicion;
    paso([&] { condicion = CondicionConDefinicion(definicion, condicion); });
    // If building the statement fails, Sql is still empty and the routine ends below without
    // opening the searcher.
    ConsultaLikePreparada p;
    paso([&] { p = ArmarConsultaLike(Vista, Texto, SoloActivos, condicion, op); });
    if (paso.left()) { return; }
    // The message comes before the test on Sql because a plan may hold a notice, a statement or
    // both.
    if (!p.Aviso.isEmpty()) { dialogs::MsgBox(p.Aviso, p.EstiloAviso, kTituloAviso); }
    if (p.Sql.isEmpty()) { return; }

    suite::Buscador& consultas = suite::Consultas();
    // Set only once Mostrar has returned. A failed step need not end the routine, and without this
    // flag a choice would be read from a search that did not complete.
    bool mostrada = false;
    paso([&] {
        qCDebug(lcLookups).noquote() << "programa: búsqueda:" << p.Sql;
        // The searcher is reached through suite::Consultas() and not created here, so its key
        // column is set anew before each search.
        consultas.setCampoClave(p.CampoClave);
        consultas.Mostrar(p.Sql, p.ConColumnas ? &consultas.Columnas() : nullptr, QString(), QString(), QString(),
                          QString(), 0, QString());
        mostrada = true;
    });
    if (paso.left() || !mostrada || !p.LeerEleccion) { return; }
    paso([&] {
        const QString elegido = base::Trim(consultas.ValorElegido());
        if (!p.Destinatario) {
            // An empty choice empties Codigo. The return ends only this step.
            Codigo = elegido;
            return;
        }
        if (elegido.isEmpty()) {
            // With no recipient chosen only Codigo is cleared; Cliente, Sucursal and Adicional
            // keep what the caller passed.
            Codigo.clear();
            return;
        }
        // The joined key is cut at fixed, one-based positions: 1 to 4 Cliente, 5 to 20 Codigo, 21
        // to 26 Sucursal. This holds only while the first two columns arrive blank-filled to 4 and
        // 16 characters: "0012", then "A7" with 14 blanks, then "3" gives "0012", "A7" and "3".
        Cliente = base::Trim(base::Mid(elegido, 1, 4));
        Codigo = base::Trim(base::Mid(elegido, 5, 16));
        Sucursal = base::Trim(base::Mid(elegido, 21, 6));
        Adicional.clear();
    });
}

} // namespace lookups
