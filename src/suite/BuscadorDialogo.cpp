/*
 * Builds the lookup window and runs its searches. cargar has to come first: it reads the rows
 * without a search, and that is how leer learns the column names a later search binds its pattern
 * to. From then on a pause in typing, Enter or a move down into the table leads to buscarAhora,
 * which calls leer when the trimmed text differs from the last one searched. elegir turns the
 * selected or current row into the key value and any further values, then accepts the dialog.
 * m_ultimaBusqueda links the steps, as eventFilter uses it to decide whether Enter searches or
 * chooses.
 */
#include "suite/BuscadorDialogo.h"

#include "platform/ado/Ado.h"
#include "platform/dialogs/MessageService.h"
#include "suite/ModeloBuscador.h"
#include "suite/SuiteLog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace suite {

namespace {

// The wait starts again at each change of the text: three letters typed 100 ms apart cause one
// search, 300 ms after the last.
constexpr int kPausaBusquedaMs = 300;

QString textoClave(const QVariant& v) { return (!v.isValid() || v.isNull()) ? QString() : v.toString(); }

bool esEnter(const QKeyEvent* k) { return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter; }

} // namespace

// No rows are read here, so a failing SELECT shows up in cargar and not while the window is being
// built.
BuscadorDialogo::BuscadorDialogo(ado::Connection& conexion, ConsultaBuscador consulta, QWidget* parent)
    : QDialog(parent)
    , m_conexion(conexion)
    , m_consulta(std::move(consulta))
{
    setObjectName(QStringLiteral("BuscadorDialogo"));
    setWindowTitle(m_consulta.titulo);
    setModal(true);
    resize(680, 440);

    m_buscar = new QLineEdit(this);
    m_buscar->setObjectName(QStringLiteral("txtBuscar"));
    m_buscar->setPlaceholderText(QStringLiteral("Buscar..."));
    m_buscar->setClearButtonEnabled(true);
    m_buscar->setVisible(m_consulta.busquedaActiva);
    m_buscar->installEventFilter(this);

    m_modelo = new ModeloBuscador(this);
    m_tabla = new QTableView(this);
    m_tabla->setObjectName(QStringLiteral("grdResultados"));
    m_tabla->setModel(m_modelo);
    m_tabla->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tabla->setSelectionMode(m_consulta.seleccionMultiple ? QAbstractItemView::MultiSelection
                                                          : QAbstractItemView::SingleSelection);
    m_tabla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tabla->setAlternatingRowColors(true);
    // Tab leaves the table for the next control instead of walking through its cells.
    m_tabla->setTabKeyNavigation(false);
    m_tabla->verticalHeader()->setVisible(false);
    m_tabla->horizontalHeader()->setStretchLastSection(true);
    m_tabla->installEventFilter(this);
    connect(m_tabla, &QAbstractItemView::doubleClicked, this, [this] { elegir(); });
    // Connected after setModel, which is what gives the table its selection model. The signal
    // lists cells, not rows: selecting a row of five columns brings five indexes with the same row
    // number, hence the test for one already noted.
    connect(m_tabla->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& nuevas, const QItemSelection& quitadas) {
                for (const QModelIndex& i : quitadas.indexes()) { m_ordenElegidas.removeAll(i.row()); }
                for (const QModelIndex& i : nuevas.indexes()) {
                    if (!m_ordenElegidas.contains(i.row())) { m_ordenElegidas << i.row(); }
                }
            });

    m_mas = new QLabel(this);
    m_mas->setObjectName(QStringLiteral("lblMas"));
    m_mas->setWordWrap(true);
    m_mas->hide();
    m_estado = new QLabel(this);
    m_estado->setObjectName(QStringLiteral("lblEstado"));

    auto* botones = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    botones->setObjectName(QStringLiteral("botones"));
    botones->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&Aceptar"));
    botones->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("&Cancelar"));
    // Enter is handled per control; no button takes it.
    for (QAbstractButton* b : botones->buttons()) {
        if (auto* pb = qobject_cast<QPushButton*>(b)) { pb->setAutoDefault(false); pb->setDefault(false); }
    }
    connect(botones, &QDialogButtonBox::accepted, this, [this] { elegir(); });
    connect(botones, &QDialogButtonBox::rejected, this, &QDialog::reject);

    m_espera.setSingleShot(true);
    m_espera.setInterval(kPausaBusquedaMs);
    connect(&m_espera, &QTimer::timeout, this, [this] { buscarAhora(); });
    connect(m_buscar, &QLineEdit::textChanged, this, [this] {
        // Text set by cargar itself must not start the timer, since cargar runs that search
        // directly.
        if (m_cargado) { m_espera.start(); }
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_buscar);
    layout->addWidget(m_tabla, 1);
    layout->addWidget(m_mas);
    layout->addWidget(m_estado);
    layout->addWidget(botones);
}

// Everything that can fail in the database happens before the members change, so after an
// exception the table still shows the previous rows and m_campos still fits them.
void BuscadorDialogo::leer(const QString& busqueda)
{
    // On the first load m_campos is empty and there is nothing to compare the text with, so the
    // rows come unfiltered.
    const bool conBusqueda = !busqueda.isEmpty() && !m_campos.isEmpty();
    const QString sql = SqlBusqueda(m_consulta, m_campos, conBusqueda);
    QVariantList parametros;
    if (conBusqueda) {
        const QString patron = PatronBusqueda(busqueda);
        // SqlBusqueda puts one parameter per column in the statement, so the list needs the same
        // pattern m_campos.size() times.
        for (qsizetype i = 0; i < m_campos.size(); ++i) { parametros << patron; }
    }
    qCDebug(lcSuite).noquote() << "programa: búsqueda" << sql;
    ado::Recordset rs = m_conexion.OpenRecordset(sql, parametros);
    QStringList campos = rs.FieldNames();
    QVector<QVariantList> filas;
    // Reads one row beyond the limit to learn whether more exist: with a limit of 500, a 501st row
    // sets m_hayMas and is then cut off.
    while (!rs.Eof() && filas.size() <= m_consulta.maximoFilas) {
        QVariantList fila;
        fila.reserve(rs.FieldCount());
        for (int i = 0; i < rs.FieldCount(); ++i) { fila << rs.Fields(i).Value(); }
        filas << fila;
        rs.MoveNext();
    }
    rs.Close();
    m_hayMas = filas.size() > m_consulta.maximoFilas;
    if (m_hayMas) { filas.resize(m_consulta.maximoFilas); }
    m_campos = campos;
    // The noted numbers point at rows of the previous load and would pick the wrong ones in the
    // new data.
    m_ordenElegidas.clear();
    m_modelo->setDatos(campos, m_consulta.encabezados, std::move(filas));
    m_ultimaBusqueda = busqueda;

    m_mas->setText(QStringLiteral("Se muestran las primeras %1 filas; hay más. Escriba en la búsqueda para acotarlas.")
                       .arg(m_consulta.maximoFilas));
    m_mas->setVisible(m_hayMas);
    const int n = m_modelo->rowCount();
    m_estado->setText(n == 1 ? QStringLiteral("1 fila") : QStringLiteral("%1 filas").arg(n) + (m_hayMas ? QStringLiteral(" o más") : QString()));
    if (n > 0) {
        // Making a row current also selects it in multiple selection, so that mode clears the
        // selection again. The row stays current, and elegir falls back on it when nothing is
        // selected.
        m_tabla->setCurrentIndex(m_modelo->index(0, 0));
        if (!m_consulta.seleccionMultiple) { m_tabla->selectRow(0); }
        else { m_tabla->selectionModel()->clearSelection(); m_ordenElegidas.clear(); }
    }
    m_tabla->resizeColumnsToContents();
}

// The unfiltered read comes first even with an initial text, because the search needs the column
// names it brings. Exceptions from either read go to the caller.
void BuscadorDialogo::cargar()
{
    leer(QString());
    if (!m_consulta.textoInicial.trimmed().isEmpty() && m_consulta.busquedaActiva) {
        m_buscar->setText(m_consulta.textoInicial.trimmed());
        leer(m_consulta.textoInicial.trimmed());
    }
    m_cargado = true;
    if (m_consulta.busquedaActiva) { m_buscar->setFocus(); } else { m_tabla->setFocus(); }
}

void BuscadorDialogo::buscarAhora()
{
    m_espera.stop();
    const QString texto = m_buscar->text().trimmed();
    if (texto == m_ultimaBusqueda) { return; }
    try {
        leer(texto);
    } catch (const std::exception& e) {
        // Noting the failed text keeps the same error from coming back on the next Enter or Down;
        // changing the text allows a new attempt.
        m_ultimaBusqueda = texto;
        dialogs::MsgBox(QStringLiteral("No se pudo buscar: ") + base::errFromException(e).Description, dialogs::vbOKOnly | dialogs::vbCritical,
                   windowTitle());
    }
}

// With multiple choice the rows keep the order in which they were picked: picking rows 4, 1 and 7
// and then dropping 1 gives 4 and 7, and m_valorElegido comes from row 4. With no row at all the
// dialog stays open.
void BuscadorDialogo::elegir()
{
    QList<int> filas;
    if (m_consulta.seleccionMultiple) {
        const QModelIndexList elegidas = m_tabla->selectionModel()->selectedRows();
        for (int f : std::as_const(m_ordenElegidas)) {
            for (const QModelIndex& i : elegidas) {
                if (i.row() == f && !filas.contains(f)) { filas << f; }
            }
        }
    }
    if (filas.isEmpty() && m_tabla->currentIndex().isValid()) { filas << m_tabla->currentIndex().row(); }
    if (filas.isEmpty()) { return; }

    // An empty campoClave means the first column; a name missing from the result also falls back
    // to it, with a warning in the log.
    int clave = m_consulta.campoClave.isEmpty() ? 0 : m_modelo->columna(m_consulta.campoClave);
    if (clave < 0) {
        qCWarning(lcSuite).noquote() << "la búsqueda no tiene la columna clave" << m_consulta.campoClave;
        clave = 0;
    }
    m_valorElegido = textoClave(m_modelo->valor(filas.first(), clave));
    if (m_consulta.seleccionMultiple) {
        QStringList valores;
        for (int f : filas) { valores << textoClave(m_modelo->valor(f, clave)); }
        m_valoresElegidos = valores;
    } else if (!m_consulta.columnasExtra.isEmpty()) {
        QStringList valores;
        for (const QString& c : m_consulta.columnasExtra) {
            valores << textoClave(m_modelo->valor(filas.first(), m_modelo->columna(c)));
        }
        m_valoresElegidos = valores;
    }
    accept();
}

// Returning true ends the key here, before the control or the dialog sees it. Other keys go on to
// QDialog.
bool BuscadorDialogo::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() != QEvent::KeyPress) { return QDialog::eventFilter(objeto, evento); }
    const auto* k = static_cast<QKeyEvent*>(evento);
    if (objeto == m_buscar) {
        if (esEnter(k)) {
            // The first Enter after a change searches and the next one chooses, so a row of the
            // old result is not taken by mistake.
            if (m_espera.isActive() || m_buscar->text().trimmed() != m_ultimaBusqueda) { buscarAhora(); }
            else { elegir(); }
            return true;
        }
        if (k->key() == Qt::Key_Down || k->key() == Qt::Key_PageDown) {
            // Searches before the focus moves, so the user lands on rows that match the text in
            // the box.
            buscarAhora();
            m_tabla->setFocus();
            return true;
        }
    } else if (objeto == m_tabla && esEnter(k)) {
        elegir();
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

} // namespace suite
