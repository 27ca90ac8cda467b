// Counting the records, the page list and the paging controls, loading a page,
// and the running numbers and widths of its rows.

#include "grid/QmDbGrid.h"

#include "grid/GridLog.h"
#include "grid/GrillaFlex.h"
#include "grid/QmDbGridInterno.h"
#include "platform/base/Regional.h"
#include "platform/dialogs/MessageService.h"
#include "suite/Instancias.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>

#include <cmath>

namespace grid {

namespace {

// Counts the rows of the query, fills the page box and loads the selected page into the grid.
// CargarPaginas counts when the total is 0, rebuilds the box and calls MostrarPaginaActual; the
// change of the box's index leads through cboPagSelect_Click to CargarGrid, and the paging buttons
// take the same path. m_llenandoPaginas and m_cambioInterno hold that reaction back while the box
// is being filled or the page is already shown. Window events are processed during the count, so
// m_contando keeps a second one from starting.
const QColor kFondoAsc(217, 246, 210);
const QColor kFondoDesc(238, 214, 238);

// The number at the start of a text (Val): "12abc" -> 12, "" -> 0.
long numeroInicial(const QString& texto)
{
    // A sign is not a digit, so "-5" gives 0, and so does a number too large for long, since
    // toLong returns 0 when it fails.
    const QString t = texto.trimmed();
    qsizetype n = 0;
    while (n < t.size() && t[n].isDigit()) { ++n; }
    return n == 0 ? 0 : t.left(n).toLong();
}

QString textoCelda(const QVariant& v)
{
    if (!v.isValid() || v.isNull()) { return {}; }
    switch (v.metaType().id()) {
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("Verdadero") : QStringLiteral("Falso");
    case QMetaType::Double: case QMetaType::Float: {
        // Fifteen significant digits hide the binary remainder: 0.1 + 0.2 shows as 0.3. A text
        // with an exponent keeps its point.
        QString s = QString::number(v.toDouble(), 'g', 15);
        if (!s.contains(u'e')) { s.replace(u'.', base::Regional::current().decimalSeparator); }
        return s;
    }
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        // A time of exactly midnight is taken as a date without a time, so just the date is shown.
        return dt.time() == QTime(0, 0) ? base::Regional::shortDate(dt.date()) : base::Regional::shortDateTime(dt);
    }
    case QMetaType::QDate: return base::Regional::shortDate(v.toDate());
    case QMetaType::QByteArray: return {};
    default: {
        // The id of base::Currency is not a constant that a case label could name, so its type is
        // compared here.
        if (v.metaType() == QMetaType::fromType<base::Currency>()) { return v.value<base::Currency>().toSqlText().replace(u'.', base::Regional::current().decimalSeparator); }
        return v.toString();
    }
    }
}

// While a count runs, lets the window answer every so often (only the cancel
// button takes input); tells whether the user asked to cancel.
class EsperaConteo : public QObject {
public:
    // Keeps a reference to the flag, not a copy, so cancelada sees a change made while events are
    // processed; the flag has to outlive this object.
    EsperaConteo(QWidget* boton, const bool& cancelar) : m_boton(boton), m_cancelar(cancelar) { m_reloj.start(); }
    ~EsperaConteo() override
    {
        if (m_filtrando) { qApp->removeEventFilter(this); }
    }
    bool cancelada()
    {
        // Events are processed at most once every 50 ms, so frequent polling costs little. The
        // filter goes in at the first such pause; a count that ends sooner never installs it.
        if (m_reloj.elapsed() >= 50) {
            m_reloj.restart();
            if (!m_filtrando) {
                qApp->installEventFilter(this);
                m_filtrando = true;
            }
            QCoreApplication::processEvents();
        }
        return m_cancelar;
    }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        // Returning true from an application-wide filter drops the event. Close is in the list so
        // that a request to close the window does not take effect in the middle of the count;
        // types not listed, painting among them, pass.
        switch (evento->type()) {
        case QEvent::MouseButtonPress: case QEvent::MouseButtonRelease: case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress: case QEvent::KeyRelease: case QEvent::Wheel: case QEvent::Shortcut:
        case QEvent::ShortcutOverride: case QEvent::Close:
            return !(m_boton && objeto == m_boton.data());
        default: return false;
        }
    }

private:
    // Becomes null if the button is destroyed, so the filter does not compare against a dead
    // object.
    QPointer<QWidget> m_boton;
    const bool& m_cancelar;
    QElapsedTimer m_reloj;
    bool m_filtrando = false;
};

// A cell of a column the select list converts, as SQL Server shows it: the text
// the conversion wrote (never read back as a date), the number with the
// conversion's decimals.
QString textoConvertido(const ado::Field& campo, const FormaColumna& forma)
{
    if (campo.IsNull()) { return {}; }
    if (forma.tipo == FormaColumna::Texto) { return campo.StoredValue().toString(); }
    const QVariant v = campo.Value();
    // Beyond what an amount holds (four decimals, its range), the number as the engine gave it.
    if (forma.decimales > 4 || std::fabs(v.toDouble()) >= 1e14) { return base::Regional::numberText(v.toDouble(), forma.decimales); }
    // With two decimals 12.5 shows as "12.50", or as "12,50" where the separator is a comma.
    return base::Currency::fromVariant(v).rounded(forma.decimales).toFixed(forma.decimales)
        .replace(u'.', base::Regional::current().decimalSeparator);
}

} // namespace

// ---------------------------------------------------------------------------
// Counting and pages

ServicioGrilla::Conteo QmDbGrid::contarRegistros(const Sql& sentencia)
{
    // The key statement is built just when the dialect and the order allow paging by key;
    // otherwise Contar receives an empty one.
    const Sql claves = sqldialect::pagesByKey(dialecto(), m_orderBy) ? SentenciaClaves(m_sql, m_filtroBusqueda, m_primaryKey) : Sql();
    EsperaConteo espera(CmdCancel, m_cancelarCarga);
    // The callback refers to the local espera, so it is valid for the duration of this call;
    // leaving the method destroys espera and takes its event filter out.
    return servicio().Contar(sentencia, claves, m_paginacion, firmaConsulta(), [&espera] { return espera.cancelada(); });
}

// Changes with the statement, the filter, the key or the order, which decide the sequence of the
// rows. The page size is not part of it.
QString QmDbGrid::firmaConsulta() const { return PaginacionGrilla::Firma(m_sql, m_filtroBusqueda, m_primaryKey, m_orderBy); }

void QmDbGrid::CargarPaginas()
{
    // The count processes window events, so a handler could call this method again halfway
    // through; that inner call returns here.
    if (m_contando) { return; }
    dialogs::ErrorSteps pasos(QStringLiteral("CargarPaginas"), [this](const base::ErrObject& e) { return informarError(e); });
    long paginas = 0;
    bool cancelado = false;
    bool mostrada = false;
    pasos([&] {
        Pbar->setRange(0, 100);
        QCoreApplication::processEvents();
        Pbar->setValue(30);
        CmdCancel->setVisible(true);
    });
    // A flag still raised stops the load, which is why BuscarTexto and the page size handlers
    // lower it before calling.
    if (m_cancelarCarga) { return; }
    // A total above 0 is reused, so a caller that changed the query or the filter must set it to 0
    // first, as BuscarTexto does.
    if (m_paginacion.Total() == 0) {
        m_paginacion.OlvidarClaves();
        pasos([&] {
            const QString lista = AplicarEquivalencias(m_equivalencias, ListaSeleccion(m_campos, m_camposSel)).replace(u'|', u',');
            const Sql sentencia = SentenciaConteo(m_sql, m_filtroBusqueda, lista);
            m_sqlCompleta = sentencia;
            if (m_paginacion.Actual() <= 1 && m_paginacion.TamanoPagina() > 0 && m_filtroBusqueda.vacio()) {
                // The first page of the query does not wait for the count: it is shown, then the rows
                // are counted. (A search, whose first page may take as long as the count, waits.)
                m_llenandoPaginas = true;
                // With the box empty, CargarGrid takes the page from m_paginacion instead of a
                // number left from the previous list.
                cboPagSelect->setCurrentIndex(-1);
                try {
                    CargarGrid();
                } catch (...) {
                    m_llenandoPaginas = false;
                    throw;
                }
                m_llenandoPaginas = false;
                mostrada = true;
                // Lets the page just loaded be painted before the count starts.
                QCoreApplication::processEvents();
            }
            QApplication::setOverrideCursor(Qt::WaitCursor);
            // Raised around the count alone. The catch lowers it and restores the cursor before
            // passing the error on; otherwise later calls would return at the first line and the
            // wait cursor would stay.
            m_contando = true;
            try {
                const ServicioGrilla::Conteo conteo = contarRegistros(sentencia);
                m_paginacion.setTotal(conteo.filas);
                cancelado = conteo.cancelado;
            } catch (...) {
                m_contando = false;
                QApplication::restoreOverrideCursor();
                throw;
            }
            m_contando = false;
            QApplication::restoreOverrideCursor();
        });
        if (pasos.left()) { return; }
        // After a cancelled count the first page, if it was loaded, stays on screen, and the page
        // box is not rebuilt.
        if (cancelado) {
            CmdCancel->setVisible(false);
            Pbar->setValue(0);
            StatusBar1->showMessage(QStringLiteral("Carga cancelada."), 3000);
            return;
        }
        // Nothing found: the filter is dropped so that the next load does not repeat it, and the
        // headings come from the column list, since a search may get here without having loaded a
        // page.
        if (m_paginacion.Total() == 0) {
            m_filtroBusqueda = Sql();
            QStringList nombres;
            for (const ColumnaConsulta& c : m_columnasConsulta) { nombres << c.nombre; }
            mostrarVacia(nombres);
        }
    }
    pasos([&] {
        Pbar->setValue(70);
        m_llenandoPaginas = true;
        cboPagSelect->setCurrentIndex(-1);
        paginas = m_paginacion.Paginas();
        // The box gets at least one entry, even when there are no pages. The index is cleared
        // before and after the model is reset, so no old selection survives.
        m_modeloPaginas->setPaginas(qMax(1L, paginas));
        cboPagSelect->setCurrentIndex(-1);
        m_llenandoPaginas = false;
    });
    // Repeated outside the step, because an error inside it would skip the line that lowers the
    // flag, and the page box would stop reacting.
    m_llenandoPaginas = false;
    pasos([&] {
        Pbar->setValue(90);
        m_paginacion.AjustarAlConteo();
        QCoreApplication::processEvents();
        Pbar->setValue(100);
    });
    if (pasos.left()) { return; }
    // Nothing found: the grid keeps showing the empty result, not the rows of the query without the search.
    const bool vacia = m_paginacion.Total() == 0;
    const bool cambio = m_cambioInterno;
    // MostrarPaginaActual moves the index from -1 to the current page, and cboPagSelect_Click
    // would then load it. For an empty result, or a page 1 already loaded above, that second load
    // is held back; after a search with results it goes ahead.
    if (vacia || (mostrada && m_paginacion.Actual() == 1)) { m_cambioInterno = true; }
    MostrarPaginaActual();
    // Puts back the earlier value rather than false, because ActualizarControles may have raised
    // the flag before a nested call to this method.
    m_cambioInterno = cambio;
    // The single empty row of an empty result is numbered too.
    if (vacia) { AsignarOrdinal(); }
    QCoreApplication::processEvents();
    CmdCancel->setVisible(false);
}

// A page past the last is ignored, while a negative one raises error 380. Page 0 gets through and
// is left to Normalizar in MostrarPaginaActual. Box entries start at index 0, so page 3 is index
// 2.
void QmDbGrid::CargarPagina(long Cual)
{
    if (Cual > m_paginacion.Ultima()) { return; }
    if (Cual < 0) {
        throw base::RuntimeError(380, QStringLiteral("Valor de propiedad no válido."), QStringLiteral("QmDbGrid"));
    }
    m_paginacion.setActual(Cual);
    lblPaginas->setText(QStringLiteral("        Página        %1 de %2").arg(m_paginacion.Actual()).arg(m_paginacion.Ultima()));
    cboPagSelect->setCurrentIndex(int(m_paginacion.Actual()) - 1);
    MostrarPaginaActual();
}

// Loads no rows itself: it brings the label and the box in line with m_paginacion, and a change of
// the box's index is what leads to CargarGrid.
void QmDbGrid::MostrarPaginaActual()
{
    m_paginacion.Normalizar();
    lblPaginas->setText(QStringLiteral("        Página        %1 de %2").arg(m_paginacion.Actual()).arg(m_paginacion.Ultima()));
    cboPagSelect->setCurrentIndex(int(m_paginacion.Actual()) - 1);
}

void QmDbGrid::cboPagSelect_Click(int indice)
{
    // An index of -1 comes from emptying the box and selects no page.
    if (m_llenandoPaginas || indice < 0) { return; }
    m_paginacion.setActual(numeroInicial(cboPagSelect->currentText()));
    MostrarPaginaActual();
    // MostrarPaginaActual sets the index this handler was called for, so it normally changes
    // nothing; the load follows here, unless the caller has marked the change as internal.
    if (!m_cambioInterno) { CargarGrid(); }
}

// Like the other three paging buttons, acts when m_paginacion reports a move; the rows follow from
// the index change made in MostrarPaginaActual.
void QmDbGrid::cmdPrimero_Click()
{
    if (m_paginacion.Primera()) { MostrarPaginaActual(); }
}

void QmDbGrid::cmdAnterior_Click()
{
    if (m_paginacion.Anterior()) { MostrarPaginaActual(); }
}

void QmDbGrid::cmdSiguiente_Click()
{
    if (m_paginacion.Siguiente()) { MostrarPaginaActual(); }
}

void QmDbGrid::cmdUltimo_Click()
{
    if (m_paginacion.UltimaPagina()) { MostrarPaginaActual(); }
}

void QmDbGrid::CboRegistros_Click(int indice)
{
    bool ok = false;
    const long n = CboRegistros->itemText(indice).toLong(&ok);
    // An entry that is not a number leaves the page size as it was, but the pages are still loaded
    // again.
    if (ok) { m_paginacion.setTamanoPagina(n); }
    m_cancelarCarga = false;
    CargarPaginas();
}

void QmDbGrid::CboRegistros_Enter()
{
    QString aviso;
    // The typed size passes through TamanoTecleado, which returns the size to use and may fill a
    // notice for the user; "25 filas" arrives there as 25.
    const long n = PaginacionGrilla::TamanoTecleado(numeroInicial(CboRegistros->currentText()), &aviso);
    if (!aviso.isEmpty()) { dialogs::MsgBox(aviso, dialogs::vbInformation, kAviso); }
    m_paginacion.setTamanoPagina(n);
    m_cancelarCarga = false;
    CargarPaginas();
    MSFlexGrid1->setFocus();
}

// ---------------------------------------------------------------------------
// Loading a page

void QmDbGrid::CargarGrid()
{
    // Prepares the statement in separate steps and runs it after they are done. Order matters:
    // ArmarOrderBy comes first because m_orderBy goes into both the statement and the signature,
    // and the list has to be complete before it is copied into consulta.
    dialogs::ErrorSteps pasos(QStringLiteral("CargarGrid"), [this](const base::ErrObject& e) { return informarError(e); });
    ConsultaPagina consulta;
    pasos([&] {
        Pbar->setRange(0, 100);
        Pbar->setValue(10);
    });
    pasos([&] {
        ArmarOrderBy();
        Pbar->setValue(20);
    });
    pasos([&] {
        m_condicionSQL = CondicionSql(m_sql, m_filtroBusqueda);
        Pbar->setValue(30);
    });
    QString lista;
    pasos([&] {
        // With a column choice in force the list comes from m_camposSel, otherwise from m_campos.
        // The result is stored back, so the next load starts from it; the equivalences are applied
        // to the local copy alone.
        if (!m_camposSel.isEmpty()) {
            m_camposSel = ListaSeleccion(m_campos, m_camposSel);
            lista = m_camposSel;
        } else {
            m_campos = ListaSeleccion(m_campos, QString());
            lista = m_campos;
        }
    });
    pasos([&] {
        lista = AplicarEquivalencias(m_equivalencias, lista);
        Pbar->setValue(40);
    });
    pasos([&] {
        // The default key is filled in just for a query that can be paged.
        if (m_primaryKey.isEmpty() && !NoPaginable(m_sql)) { m_primaryKey = QStringLiteral("ID"); }
        consulta.sql = m_sql;
        consulta.primaryKey = m_primaryKey;
        consulta.pageSize = m_paginacion.TamanoPagina();
        // An empty page box (while the pages are being counted) stands for the page shown.
        consulta.pagina = numeroInicial(cboPagSelect->currentText());
        // An empty box reads as 0, so the page shown is used instead, and never one below 1.
        if (consulta.pagina < 1) { consulta.pagina = qMax(1L, m_paginacion.Actual()); }
        consulta.find = m_find;
        consulta.filtro = m_filtroBusqueda;
        consulta.orderBy = m_orderBy;
        consulta.lista = QString(lista).replace(u'|', u',');
        consulta.totalRegistros = m_paginacion.Total();
    });
    if (pasos.left()) { return; }

    Pbar->setValue(50);
    m_paginacion.UbicarPagina(consulta, firmaConsulta());
    Sql sentencia = SentenciaPagina(consulta, dialecto());
    ado::Connection& c = suite::Conexion().ConexionAdo();
    ado::Recordset rs;
    try {
        rs = c.OpenRecordset(sentencia.texto, sentencia.valores);
    } catch (const std::exception& e) {
        // A table without the key column cannot be paged: it is shown whole.
        if (!c.errors().isEmpty() && c.errors().Item(0).NativeError == ado::NativeError::InvalidColumn) {
            c.errors().Clear();
            sentencia = Sql(m_sql);
            rs = c.OpenRecordset(m_sql);
        } else {
            throw;
        }
    }
    // Recorded after the fallback, so it holds the statement that really gave the rows.
    m_ultimaSentencia = sentencia;
    Pbar->setValue(60);
    QStringList nombres;
    for (int i = 0; i < rs.FieldCount(); ++i) { nombres << rs.Fields(i).Name(); }
    m_camposPagina = nombres;
    if (rs.Eof()) {
        // Without rows the filter is dropped and the total returns to 0, so the next CargarPaginas
        // counts again.
        m_filtroBusqueda = Sql();
        m_paginacion.setTotal(0);
        mostrarVacia(nombres);
    } else {
        std::vector<QStringList> filas;
        // Reserves by the page size but for no more than 100,000 rows, so a huge size does not
        // claim memory up front; further rows are still added.
        filas.reserve(size_t(qBound(0L, m_paginacion.TamanoPagina(), 100000L)));
        const int n = rs.FieldCount();
        // The pattern is anchored at both ends, so key "ID" finds "id" but not "ClienteID". The
        // result is -1 when the key is not among the fields.
        const int clave = int(nombres.indexOf(QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(consulta.primaryKey)
                                                                     + QStringLiteral("$"), QRegularExpression::CaseInsensitiveOption)));
        QVariant primera;
        QVariant ultima;
        // Columns the grid's own select list converts show as the server wrote them.
        QList<FormaColumna> formas;
        // The fallback statement has no select list of the grid's own, so its columns are shown by
        // textoCelda. Names are looked up in upper case, and one without an entry gets a default
        // FormaColumna.
        const QHash<QString, FormaColumna> convertidas =
            sentencia.texto != m_sql ? FormasConvertidas(consulta.lista) : QHash<QString, FormaColumna>();
        for (const QString& nombre : nombres) { formas << convertidas.value(nombre.toUpper()); }
        while (!rs.Eof()) {
            QStringList fila;
            fila.reserve(n);
            for (int i = 0; i < n; ++i) {
                const ado::Field campo = rs.Fields(i);
                const QVariant v = campo.Value();
                if (i == clave) {
                    // The first key is kept once and the last is overwritten on each row, which
                    // leaves the two ends of the page.
                    if (!primera.isValid()) { primera = v; }
                    ultima = v;
                }
                fila << (formas[i].tipo == FormaColumna::ComoViene ? textoCelda(v) : textoConvertido(campo, formas[i]));
            }
            filas.push_back(std::move(fila));
            rs.MoveNext();
        }
        // The ends are remembered just for a real page: the fallback returns the whole query, so
        // its keys would mark the wrong place.
        if (clave >= 0 && !NoPaginable(m_sql) && sentencia.texto != m_sql) {
            m_paginacion.RecordarPagina(consulta.pagina, primera, ultima);
        }
        // Loading replaces the model's content; the column is read before and limited after, as
        // the new result may have fewer columns.
        const int columna = MSFlexGrid1->Col();
        MSFlexGrid1->modelo()->cargar(nombres, std::move(filas));
        MSFlexGrid1->setCol(qBound(0, columna, MSFlexGrid1->Cols() - 1));
    }
    suite::Conexion().CerrarRecordset(rs);
    Pbar->setValue(70);
    if (!m_anchoColFijo) { AjustarColumnas(); }
    Pbar->setValue(80);
    ActualizarControles();
    Pbar->setValue(90);
    AsignarOrdinal();
    Pbar->setValue(100);
    m_cancelarCarga = false;
    // The signal passes the number by reference, so a directly connected handler can change it.
    // The new value becomes the current page, but the rows just loaded are not read again.
    int pagina = int(m_paginacion.Actual());
    emit PaginaCargada(pagina);
    m_paginacion.setActual(pagina);
    Pbar->setValue(0);
}

void QmDbGrid::mostrarVacia(const QStringList& nombres)
{
    // One row without texts, so the grid keeps its headings and a blank line that AsignarOrdinal
    // can number.
    MSFlexGrid1->modelo()->cargar(nombres, std::vector<QStringList>(1, QStringList()));
}

void QmDbGrid::ActualizarControles()
{
    // With no page size set yet, the first entry of the box is applied as if clicked. That runs
    // CargarPaginas from inside the current load, so m_cambioInterno is raised meanwhile and
    // lowered on error too.
    if (CboRegistros->currentText().isEmpty() && m_paginacion.TamanoPagina() == 0) {
        m_cambioInterno = true;
        CboRegistros->setCurrentIndex(0);
        try {
            CboRegistros_Click(0);
        } catch (...) {
            m_cambioInterno = false;
            throw;
        }
        m_cambioInterno = false;
    } else {
        CboRegistros->setEditText(QString::number(m_paginacion.TamanoPagina()));
    }
    if (cboPagSelect->currentText().isEmpty()) {
        // With Actual 7 and Ultima 5 the index is 4; with no pages it is -1 and the box is left
        // alone.
        const long i = qMin(m_paginacion.Actual(), m_paginacion.Ultima()) - 1;
        if (i >= 0) { cboPagSelect->setCurrentIndex(int(i)); }
    }
    if (CboFiltroCampo->currentText().isEmpty() && CboFiltroCampo->count() > 0) { CboFiltroCampo->setCurrentIndex(0); }
    if (m_columnaOrden < MSFlexGrid1->Cols()) {
        const int fila = MSFlexGrid1->Row();
        const int columna = MSFlexGrid1->Col();
        // The colour applies to the current cell, so the selection moves to the heading and then
        // back, limited to the rows and columns that exist.
        MSFlexGrid1->setRow(0);
        MSFlexGrid1->setCol(m_columnaOrden);
        if (m_ordenSent == 1) {
            MSFlexGrid1->setCellBackColor(kFondoAsc);
        } else if (m_ordenSent == 2) {
            MSFlexGrid1->setCellBackColor(kFondoDesc);
        }
        MSFlexGrid1->setRow(qMin(fila, MSFlexGrid1->Rows() - 1));
        MSFlexGrid1->setCol(qMin(columna, MSFlexGrid1->Cols() - 1));
    }
    for (int c = 1; c < MSFlexGrid1->Cols(); ++c) {
        if (MSFlexGrid1->ColWidth(c) == 0) {
            // A column still without width gets room for twice its heading: "Nombre" is measured
            // as twelve X.
            MSFlexGrid1->setColWidth(c, MSFlexGrid1->TextWidth(QString(2 * MSFlexGrid1->TextMatrix(0, c).size(), u'X')));
        }
    }
}

// ---------------------------------------------------------------------------
// Ordinals and widths

void QmDbGrid::AsignarOrdinal()
{
    GrillaFlex* g = MSFlexGrid1;
    // Numbers continue across pages: with 20 rows before this page, its first row is 21.
    const qint64 base = m_paginacion.FilasAnteriores();
    bool alterna = false;
    const QColor cara = palette().color(QPalette::Button);
    QStringList numeros;
    numeros.reserve(g->Rows());
    int ultimaPintada = 0;
    for (int i = 1; i < g->Rows(); ++i) {
        numeros << QString::number(i + base);
        if (pColorIntercalado) {
            // Paints the second row and then each second one, so a page of 5 rows has rows 2 and 4
            // coloured and ultimaPintada ends at 4.
            if (alterna) {
                g->modelo()->setFondoFila(i, cara);
                ultimaPintada = i;
                alterna = false;
            } else {
                alterna = true;
            }
        }
    }
    g->modelo()->setColumnaFija(numeros);
    if (ultimaPintada > 0) {
        g->modelo()->avisarFilas();
        g->setRow(ultimaPintada);
        g->setCol(g->Cols() - 1);
    }
    const int filas = g->Rows() > 0 ? g->Rows() : 1;
    // Room for one character more than the highest number: 11 grid rows, heading included, after
    // 20 earlier rows give 31, so three X.
    g->setColWidth(0, g->TextWidth(QString(QString::number(filas + base).size() + 1, u'X')));
    // Row 0 is the heading, so the selection moves to the first data row when there is one.
    if (g->Row() == 0 && g->Rows() > 1) { g->setRow(1); }
    if (g->isVisible() && g->isEnabled()) { g->setFocus(); }
}

void QmDbGrid::AjustarColumnas()
{
    GrillaFlex* g = MSFlexGrid1;
    for (int c = 1; c < g->Cols(); ++c) {
        qsizetype largo = g->TextMatrix(0, c).size();
        // The longest text is chosen by its number of characters and measured as that many X, not
        // by the real width of its letters.
        for (int f = 0; f < g->Rows(); ++f) { largo = qMax(largo, g->TextMatrix(f, c).size()); }
        const int w = g->TextWidth(QString(largo, u'X'));
        // The adjustment changes sign at 20 characters: 19 add 500 to the measured width, 20 take
        // 600 from it.
        g->setColWidth(c, largo < 20 ? w + 500 : w - 600);
    }
}

} // namespace grid
