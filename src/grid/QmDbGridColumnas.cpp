// The column list, the text search and the column choice with its saved row.

#include "grid/QmDbGrid.h"

#include "grid/FrmCampos.h"
#include "grid/GridLog.h"
#include "grid/GrillaFlex.h"
#include "grid/QmDbGridInterno.h"
#include "platform/base/Regional.h"
#include "platform/dialogs/InputBox.h"
#include "platform/dialogs/MessageService.h"
#include "platform/sqldialect/Identifiers.h"
#include "startup/Sesion.h"
#include "suite/Instancias.h"

#include <QComboBox>
#include <QLineEdit>

namespace grid {

namespace {

// Reads the query's columns, builds the select lists of the user's column choice, and turns a
// typed text into marks on the page shown or into a filter. CargarCampos fills m_columnasConsulta;
// the search, the choice dialog and the reading of a saved choice then check names against it
// through columnaConocida. A choice ends up in two lists: m_camposSel goes into the SELECT,
// m_listaCamposSel goes to the dialog and the saved row. A search over all pages hands over to
// CargarPaginas, a new choice to CargarGrid.
const QColor kMarcaBusqueda(192, 232, 232);

// The parameter text without its secrets: every "@name=value;" item whose name
// speaks of a password is left out.
QString sinSecretos(const QString& parametros)
{
    // The test looks at the text before the first '=', in lower case, so a value containing one of
    // the words does not drop its item: "@a=1;@Clave=x;@b=clave" gives "@a=1;@b=clave".
    QStringList partes;
    for (const QString& item : parametros.split(u';')) {
        const QString nombre = item.section(u'=', 0, 0).trimmed().toLower();
        if (nombre.contains(QLatin1String("password")) || nombre.contains(QLatin1String("clave"))
            || nombre.contains(QLatin1String("pwd"))) {
            continue;
        }
        partes << item;
    }
    return partes.join(u';');
}

} // namespace

// ---------------------------------------------------------------------------
// Column list

void QmDbGrid::CargarCampos()
{
    dialogs::ErrorSteps pasos(QStringLiteral("CargarCampos"), [this](const base::ErrObject& e) { return informarError(e); });
    m_listaCampos.clear();
    CboFiltroCampo->clear();
    CboFiltroCampo->addItem(kTodos);
    // Taken from m_camposSel, which this method leaves alone; the lists rebuilt below depend on
    // whether a choice is in force.
    const bool conEleccion = !m_camposSel.trimmed().isEmpty();
    m_campos.clear();
    const QString sondeo = ConsultaSondeo(m_sql);
    ado::Recordset rs;
    std::vector<ColumnaConsulta> columnas;
    pasos([&] { suite::Conexion().AbrirRecordset(sondeo, rs); });
    pasos([&] {
        for (int i = 0; i < rs.FieldCount(); ++i) {
            const ado::Field f = rs.Fields(i);
            columnas.push_back({f.Name(), int(f.Type())});
        }
    });
    // Closed ahead of the early return, so leaving after an error does not keep the recordset
    // open.
    suite::Conexion().CerrarRecordset(rs);
    // On this return m_columnasConsulta still holds the columns of the previous read, while the
    // text lists are already empty and the filter box offers just kTodos.
    if (pasos.left() && columnas.empty()) { return; }
    m_columnasConsulta = QList<ColumnaConsulta>(columnas.begin(), columnas.end());
    const ListasCampos r = grid::CargarCampos(columnas, sondeo, m_formatDate, m_primaryKey, conEleccion, m_listaCamposSel);
    m_campos = r.campos;
    m_listaCampos = r.listaCampos;
    m_ordinalesFecha += r.ordinalesFecha;
    CboFiltroCampo->clear();
    CboFiltroCampo->addItems(r.filtro);
}

bool QmDbGrid::columnaConocida(const QString& nombre) const { return tipoColumna(nombre) >= 0; }

// Gives the type read with the column list, 0 for a name found just in the page shown, and -1 for
// an unknown one. columnaConocida relies on the sign; the date handling compares with
// adDBTimeStamp, so a name known from the page alone is accepted but not treated as a date.
int QmDbGrid::tipoColumna(const QString& nombre) const
{
    for (const ColumnaConsulta& c : m_columnasConsulta) {
        if (c.nombre.compare(nombre, Qt::CaseInsensitive) == 0) { return c.tipo; }
    }
    for (const QString& c : m_camposPagina) {
        if (c.compare(nombre, Qt::CaseInsensitive) == 0) { return 0; }
    }
    return -1;
}

// ---------------------------------------------------------------------------
// Search

void QmDbGrid::BuscarTexto()
{
    QString texto = txtBuscar->text().trimmed();
    if (texto.isEmpty()) {
        texto = dialogs::InputBox(QStringLiteral("Campo seleccionado: ") + CboFiltroCampo->currentText()
                             + QStringLiteral("\r\nIngrese el texto que desea buscar para el campo seleccionado: "));
    }
    // With m_find at 1 the search marks cells of the rows already loaded: no statement is run and
    // the filter stays as it was.
    if (m_find == 1) {
        GrillaFlex* g = MSFlexGrid1;
        if (!texto.isEmpty()) {
            int desde = 1;
            int hasta = g->Cols() - 1;
            if (CboFiltroCampo->currentText() != kTodos) {
                // An empty range until the heading is found: with 5 grid columns hasta is 4 and
                // desde 5, so the loop below does nothing if the chosen column is not on the page.
                desde = hasta + 1;
                for (int c = 1; c < g->Cols(); ++c) {
                    if (g->TextMatrix(0, c).compare(CboFiltroCampo->currentText(), Qt::CaseInsensitive) == 0) {
                        desde = hasta = c;
                        break;
                    }
                }
            }
            for (int f = 1; f < g->Rows(); ++f) {
                for (int c = desde; c <= hasta; ++c) {
                    if (g->TextMatrix(f, c).contains(texto, Qt::CaseInsensitive)) {
                        // The colour goes to the current cell, so the selection has to move to
                        // each match and ends on the last one.
                        g->setRow(f);
                        g->setCol(c);
                        g->setCellBackColor(kMarcaBusqueda);
                    }
                }
            }
        }
        txtBuscar->clear();
        return;
    }
    // An empty text adds no condition, yet the pages are still counted and loaded again below with
    // the filter already in force.
    if (!texto.trimmed().isEmpty()) {
        QList<ColumnaBusqueda> columnas;
        const bool todos = CboFiltroCampo->currentText() == kTodos;
        if (!todos) {
            const QString nombre = CboFiltroCampo->currentText();
            if (!columnaConocida(nombre)) { return; }
            const bool fecha = tipoColumna(nombre) == ado::adDBTimeStamp;
            // Returning here leaves the filter, the total and the typed text untouched, so the
            // user can correct the date.
            if (fecha && !base::Regional::isDate(texto)) {
                dialogs::MsgBox(QStringLiteral("Debe Ingresar un Formato de Fecha Válido."), dialogs::vbInformation, kAviso);
                return;
            }
            columnas << ColumnaBusqueda{EquiCampo(sqldialect::quoteIdentifier(nombre), false), fecha};
        } else {
            // Column 0 holds the running numbers. Headings that match no known column are passed
            // over, because each name taken here becomes part of the statement.
            for (int c = 1; c < MSFlexGrid1->Cols(); ++c) {
                const QString h = MSFlexGrid1->TextMatrix(0, c);
                if (!columnaConocida(h)) { continue; }
                columnas << ColumnaBusqueda{EquiCampo(sqldialect::quoteIdentifier(h), false),
                                            tipoColumna(h) == ado::adDBTimeStamp};
            }
        }
        const Sql termino = TerminoBusqueda(columnas, texto, todos);
        if (!termino.vacio()) {
            // Searches add up: looking for "ana" and then for "lima" keeps the rows that meet both
            // terms. CargarPaginas and CargarGrid clear the filter when nothing is found.
            m_filtroBusqueda = m_filtroBusqueda.enBlanco() ? termino : m_filtroBusqueda + QStringLiteral(" and ") + termino;
        }
    }
    // A total of 0 makes CargarPaginas count again, needed because the filter may have changed.
    // The cancel flag is lowered too, since one left from an earlier load would make it return
    // without loading.
    m_paginacion.setTotal(0);
    m_cancelarCarga = false;
    CargarPaginas();
    txtBuscar->clear();
}

// ---------------------------------------------------------------------------
// Column choice

QString QmDbGrid::ClaveFormulario()
{
    // The parameters are part of the key, so the same program started with other parameters keeps
    // its own choice, while a new password does not lose the saved one.
    return startup::NombreEjecutable() + sinSecretos(startup::LineaComandos());
}

// Names "Nombre" and "Fecha" (a date), key "ID" and format 103 give m_listaCamposSel
// "[Nombre],[Fecha], ID" and m_camposSel "[Nombre], CONVERT(NVARCHAR,[Fecha],103) AS [Fecha], ID".
// The key is appended last here, so callers must not pass it among the names.
void QmDbGrid::armarEleccion(const QStringList& nombres)
{
    m_listaCamposSel.clear();
    m_camposSel.clear();
    for (const QString& n : nombres) {
        const QString q = sqldialect::quoteIdentifier(n);
        if (tipoColumna(n) == ado::adDBTimeStamp) {
            m_listaCamposSel += (m_listaCamposSel.isEmpty() ? QString() : QStringLiteral(",")) + q;
            // The alias repeats the column's own name, so the heading of a converted date still
            // matches columnaConocida.
            m_camposSel += (m_camposSel.isEmpty() ? QStringLiteral(" ") : QStringLiteral(", "))
                + QStringLiteral("CONVERT(NVARCHAR,%1,%2) AS %1").arg(q).arg(m_formatDate);
        } else {
            m_listaCamposSel += (m_listaCamposSel.isEmpty() ? QString() : QStringLiteral(", ")) + q;
            m_camposSel += (m_camposSel.isEmpty() ? QString() : QStringLiteral(", ")) + q;
        }
    }
    const QString clave = m_primaryKey.isEmpty() ? QStringLiteral("ID") : m_primaryKey;
    m_listaCamposSel += (m_listaCamposSel.isEmpty() ? QString() : QStringLiteral(", ")) + clave;
    m_camposSel += (m_camposSel.isEmpty() ? QString() : QStringLiteral(", ")) + clave;
}

void QmDbGrid::cmdColumnas_Click()
{
    FrmCampos dialogo(this);
    // Every column but the key, then the key, which the dialog keeps out of its list.
    const QString claveLista = m_primaryKey.isEmpty() ? QStringLiteral("ID") : m_primaryKey;
    QString todas;
    // The key is dropped in its bare and its quoted form: "[Nombre], [ID], [Ciudad]" with key ID
    // becomes "[Nombre]|[Ciudad]|", and "ID|" is added after the loop.
    for (const QString& item : QString(m_listaCampos).replace(QLatin1String(", "), QLatin1String(",")).split(u',', Qt::SkipEmptyParts)) {
        const QString t = item.trimmed();
        if (t.compare(claveLista, Qt::CaseInsensitive) == 0 || t.compare(sqldialect::quoteIdentifier(claveLista), Qt::CaseInsensitive) == 0) {
            continue;
        }
        todas += t + u'|';
    }
    dialogo.gCampos = todas + claveLista + u'|';
    dialogo.gOrdinalSel = m_ordinalSel;
    dialogo.gCamposSel = m_listaCamposSel;
    dialogo.Cargar();
    dialogo.exec();
    // A cancelled dialog changes nothing: the lists, the saved row and the page shown stay.
    if (dialogo.cancelar) { return; }
    // Only names of the query's columns are taken from the dialog.
    const QString clave = m_primaryKey.isEmpty() ? QStringLiteral("ID") : m_primaryKey;
    QStringList nombres;
    QString resto = dialogo.gCamposSel;
    const QStringList items = resto.split(u',', Qt::SkipEmptyParts);
    // Stops before the last item, the place where armarEleccion writes the key; it will append the
    // key again.
    for (int i = 0; i + 1 < items.size(); ++i) {
        QString n = items[i].trimmed();
        // Undoes the quoting: "[a]]b]" becomes "a]b", the form in which columnaConocida compares
        // names.
        if (n.startsWith(u'[') && n.endsWith(u']')) { n = n.mid(1, n.size() - 2).replace(QLatin1String("]]"), QLatin1String("]")); }
        if (columnaConocida(n) && n.compare(clave, Qt::CaseInsensitive) != 0) { nombres << n; }
    }
    if (nombres.isEmpty()) {
        // Nothing ticked: every column, as before any choice.
        m_camposSel.clear();
        m_listaCamposSel.clear();
    } else {
        armarEleccion(nombres);
    }
    m_ordinalSel = dialogo.gOrdinalSel;
    m_campos = dialogo.gCamposOrden;
    // Runs once the choice is set, because CargarCampos builds its lists according to m_camposSel.
    CargarCampos();
    if (m_columnas) { GrabaCampos(); }
    // At 0 ActualizarControles colours no heading; m_columnaOrden is a position, and the new
    // choice can shift the columns.
    m_ordenSent = 0;
    CargarGrid();
}

// Needs the column names from CargarCampos: saved names that match no known column are discarded.
// A failed read is logged without a message to the user, and the choice in force stays.
void QmDbGrid::LeerCampos()
{
    try {
        // Only names of the query's own columns are taken back.
        QStringList nombres;
        for (const QString& n : servicio().LeerEleccion(ClaveFormulario(), suite::Conexion().Usuario())) {
            if (columnaConocida(n)) { nombres << n; }
        }
        if (!nombres.isEmpty()) { armarEleccion(nombres); }
    } catch (const std::exception& e) {
        qCWarning(lcGrid).noquote() << "grilla: no se leyó la elección de columnas:" << e.what();
    }
}

void QmDbGrid::GrabaCampos()
{
    QStringList items;
    // Saves the plain names, without the date conversions; LeerCampos rebuilds those through
    // armarEleccion with the m_formatDate of that moment.
    for (const QString& item : m_listaCamposSel.split(u',', Qt::SkipEmptyParts)) { items << item.trimmed(); }
    dialogs::ErrorSteps pasos(QStringLiteral("GrabaCampos"), [this](const base::ErrObject& e) { return informarError(e); });
    pasos([&] { servicio().GrabarEleccion(ClaveFormulario(), suite::Conexion().Usuario(), items); });
}

} // namespace grid
